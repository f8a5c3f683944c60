/*
 * Finds moves between columns and turns a chosen one into an entry of card positions. For each
 * column the search takes the whole movable run and compares its top card with the last card of
 * every other column. Same-suit fits are collected before mixed ones, so the front of the list
 * holds the moves that keep a suit together. A hint stores only indexes, so it must be used with
 * the table it was found on, before any card moves.
 */
#include "rules/SpiderHint.h"

#include "model/CardMoveInfo_Spider.h"
#include "rules/SpiderRules.h"

int SpiderHintSearch::runTop(const CardRowInfo& column)
{
    // The white face-up cards of the layout pass are exactly the movable run at the bottom.
    const auto looks = SpiderRules::layoutColumn(column);
    int top = -1;
    // Walks up from the last card and stops at the first closed or non-white one; an empty column
    // or a closed last card leaves -1.
    for (int place = column.count() - 1; place >= 0; --place) {
        if (!column.getCardInfo(place)->m_bOpen || !looks[static_cast<std::size_t>(place)].white) {
            break;
        }
        top = place;
    }
    return top;
}

std::vector<SpiderHint> SpiderHintSearch::findHints(const PosInfo_Spider& table, int level)
{
    std::vector<SpiderHint> hints;
    const auto pass = [&table, &hints](bool sameSuit) {
        for (int from = 0; from < PosInfo_Spider::kColumns; ++from) {
            const CardRowInfo& source = *table.m_CFieldCell[static_cast<std::size_t>(from)];
            const int top = runTop(source);
            if (top < 0) {
                continue;
            }
            const CardInfo_Spider* lead = source.getCardInfo(top);
            for (int to = 0; to < PosInfo_Spider::kColumns; ++to) {
                const CardInfo_Spider* last = table.m_CFieldCell[static_cast<std::size_t>(to)]->lastCardInfo();
                // Empty columns are skipped as targets, so a move into a free column is never
                // suggested.
                if (to == from || last == nullptr) {
                    continue;
                }
                // The second pass leaves out pairs that the first one accepted, so no move is
                // listed twice.
                const bool fits
                    = sameSuit ? last->isNextCard_Color(lead) : last->isNextCard(lead) && !last->isNextCard_Color(lead);
                if (fits) {
                    hints.push_back({from, top, to});
                }
            }
        }
    };
    pass(true);
    // With one suit in play, the mixed pass could add nothing.
    if (level != 1) {
        pass(false);
    }
    return hints;
}

engine::RefPtr<StackGameData> SpiderHintSearch::hintEntry(const PosInfo_Spider& table, const SpiderHint& hint)
{
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> a;
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> b;
    const CardRowInfo& source = *table.m_CFieldCell[static_cast<std::size_t>(hint.fromColumn)];
    // Cards are listed from the end of the column upwards: a run from place 3 in a column of 6
    // gives places 5, 4, 3.
    for (int place = source.count() - 1; place >= hint.fromPlace; --place) {
        const auto where = PosData::createWithPosData(ePosData_Field, hint.fromColumn, place);
        a.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(source.getCardInfo(place), where.get(), true));
    }
    const CardRowInfo& target = *table.m_CFieldCell[static_cast<std::size_t>(hint.toColumn)];
    // The target needs at least one card, or the place would be -1; hints from findHints guarantee
    // that.
    const auto where = PosData::createWithPosData(ePosData_Field, hint.toColumn, target.count() - 1);
    b.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(target.lastCardInfo(), where.get(), true));
    return StackGameData::createWithUndoData(a, b);
}
