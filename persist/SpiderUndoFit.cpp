#include "persist/SpiderUndoFit.h"

#include <algorithm>

#include "model/CardMoveInfo_Spider.h"

namespace persist {

namespace {

constexpr int kStockRowCards = 10;
constexpr int kRanks = 13;

struct Place {
    CardRowInfo* row = nullptr;
    bool inColumn = false;
    int column = -1;
    int index = -1;
};

// Where the card of that identity lies in the columns or the home rows.
Place findOnTable(PosInfo_Spider& table, const CardInfo_Spider& card)
{
    const auto search = [&](CardRowInfo& row, bool inColumn, int column) -> Place {
        for (int index = 0; index < row.count(); ++index) {
            if (row.m_pCards[static_cast<std::size_t>(index)]->isEqualCardInfo(&card)) {
                return {&row, inColumn, column, index};
            }
        }
        return {};
    };
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        if (const Place place = search(*table.m_CFieldCell[column], true, column); place.row != nullptr) {
            return place;
        }
    }
    for (const auto& home : table.m_aHomeCell) {
        if (const Place place = search(*home, false, -1); place.row != nullptr) {
            return place;
        }
    }
    return {};
}

bool isColumn(int column)
{
    return column >= 0 && column < PosInfo_Spider::kColumns;
}

bool isCard(const CardInfo_Spider& card)
{
    return CardInfo_Spider::isValidCard(card.m_cardId, card.m_suit, card.m_number);
}

bool isMarker(const StackGameData& entry, std::size_t index, const CardMoveInfo_Spider& record)
{
    return index + 1 == entry.m_aACardPostionInfo.size() && record.m_pPos->m_posKind == ePosData_Field
        && !record.m_pCard->isCardInfo();
}

// The card is in the column the forward record names, at that place less `taken` cards already
// taken off above it.
bool isAtColumnPlace(PosInfo_Spider& table, const CardInfo_Spider& card, const PosData& place, int taken = 0)
{
    const Place found = findOnTable(table, card);
    return place.m_posKind == ePosData_Field && found.inColumn && found.column == place.m_row
        && found.index == place.m_index - taken;
}

void putOnColumn(PosInfo_Spider& table, int column, const CardInfo_Spider& card, bool open)
{
    auto copy = CardInfo_Spider::create();
    copy->setCardInfo(&card);
    copy->m_bOpen = open;
    table.m_CFieldCell[column]->m_pCards.push_back(copy);
}

} // namespace

bool isSpiderTableSound(const PosInfo_Spider& table, int level)
{
    if (!table.isDeckIntact() || table.cardCount() != CardInfo_Spider::kCardCount) {
        return false;
    }
    const auto suitsFit = [level](const CardRowInfo& row) {
        return level == 0 || std::all_of(row.m_pCards.begin(), row.m_pCards.end(), [level](const auto& card) {
            return card->m_suit == CardInfo_Spider::suitForLevel(card->m_cardId, level);
        });
    };
    for (const auto& column : table.m_CFieldCell) {
        if (!suitsFit(*column)) {
            return false;
        }
        for (int place = 1; place < column->count(); ++place) {
            if (column->getCardInfo(place - 1)->m_bOpen && !column->getCardInfo(place)->m_bOpen) {
                return false;
            }
        }
    }
    for (const auto& home : table.m_aHomeCell) {
        if (home->count() == 0) {
            continue;
        }
        if (home->count() != kRanks || !suitsFit(*home)) {
            return false;
        }
        for (int place = 0; place < kRanks; ++place) {
            const CardInfo_Spider& card = *home->getCardInfo(place);
            if (card.m_number != place || card.m_suit != home->getCardInfo(0)->m_suit) {
                return false;
            }
        }
    }
    for (const auto& stock : table.m_aDeckCell) {
        if (stock->count() > kStockRowCards || !suitsFit(*stock)
            || std::any_of(
                stock->m_pCards.begin(), stock->m_pCards.end(), [](const auto& card) { return card->m_bOpen; })) {
            return false;
        }
    }
    return true;
}

bool undoSpiderEntry(PosInfo_Spider& table, const StackGameData& entry, int level)
{
    const std::size_t records = entry.m_aACardPostionInfo.size();
    if (records == 0 || entry.m_aBCardPostionInfo.size() != records) {
        return false;
    }
    const auto* last = entry.recordA<CardMoveInfo_Spider>(records - 1);
    // A completed run's cards are on a home row, not where their forward records say.
    const bool completedRun = last != nullptr && isMarker(entry, records - 1, *last);
    int offset = 0;
    for (std::size_t index = 0; index < records; ++index) {
        const auto* a = entry.recordA<CardMoveInfo_Spider>(index);
        const auto* b = entry.recordB<CardMoveInfo_Spider>(index);
        if (a == nullptr || b == nullptr) {
            return false;
        }
        const CardInfo_Spider& card = *a->m_pCard;
        const PosData& from = *a->m_pPos;
        if (completedRun && index + 1 == records) {
            break;
        }
        // A completed run lists its cards king first in A and ace first in B; elsewhere A[j] and
        // B[j] are the same card.
        if (!isCard(card) || (!completedRun && !card.isEqualCardInfo(b->m_pCard.get()))) {
            return false;
        }
        switch (from.m_posKind) {
        case ePosData_Field: {
            const Place found = findOnTable(table, card);
            // The cards of a run leave their column top first, so each one before it in this entry
            // has moved it up one place.
            const bool whereRecorded = completedRun ? (found.row != nullptr && !found.inColumn)
                                                    : isAtColumnPlace(table, card, *b->m_pPos, offset);
            // Each card lands below the one before it, so the column must end just above its place.
            if (!whereRecorded || !isColumn(from.m_row)
                || table.m_CFieldCell[from.m_row]->count() != from.m_index + offset
                || (found.inColumn && found.column == from.m_row)) {
                return false;
            }
            found.row->m_pCards.erase(found.row->m_pCards.begin() + found.index);
            putOnColumn(table, from.m_row, card, a->m_bOpen);
            ++offset;
            break;
        }
        case ePosData_Deck: {
            // A dealt stock card goes back into its stock row at its old place, face down.
            if (!isAtColumnPlace(table, card, *b->m_pPos) || from.m_row < 0
                || from.m_row >= static_cast<int>(table.m_aDeckCell.size()) || from.m_index < 0) {
                return false;
            }
            const Place found = findOnTable(table, card);
            if (found.index + 1 != found.row->count()) {
                return false;
            }
            auto copy = found.row->m_pCards[static_cast<std::size_t>(found.index)];
            found.row->m_pCards.pop_back();
            copy->m_bOpen = false;
            table.m_aDeckCell[static_cast<std::size_t>(from.m_row)]->insertCardInfo(copy, from.m_index);
            ++offset;
            break;
        }
        case ePosData_None: {
            // The card the move turned up, last in its column, turns back down.
            const Place found = findOnTable(table, card);
            if (!found.inColumn || found.index + 1 != found.row->count()
                || !found.row->m_pCards[static_cast<std::size_t>(found.index)]->m_bOpen) {
                return false;
            }
            found.row->m_pCards[static_cast<std::size_t>(found.index)]->m_bOpen = false;
            break;
        }
        case ePosData_ItemSort: {
            // The sorted column goes back to its old order and faces, all its records at once.
            if (!isColumn(from.m_row)) {
                return false;
            }
            CardRowInfo& column = *table.m_CFieldCell[from.m_row];
            std::vector<int> held;
            std::vector<int> recorded;
            for (const auto& cardHeld : column.m_pCards) {
                held.push_back(cardHeld->m_cardId);
            }
            std::vector<engine::RefPtr<CardInfo_Spider>> restored;
            for (std::size_t rest = index; rest < records; ++rest) {
                const auto* sorted = entry.recordA<CardMoveInfo_Spider>(rest);
                if (sorted == nullptr || sorted->m_pPos->m_posKind != ePosData_ItemSort
                    || sorted->m_pPos->m_row != from.m_row || !isCard(*sorted->m_pCard)) {
                    return false;
                }
                recorded.push_back(sorted->m_pCard->m_cardId);
                auto copy = CardInfo_Spider::create();
                copy->setCardInfo(sorted->m_pCard.get());
                copy->m_bOpen = sorted->m_bOpen;
                restored.push_back(copy);
            }
            std::sort(held.begin(), held.end());
            std::sort(recorded.begin(), recorded.end());
            if (held != recorded) {
                return false;
            }
            column.m_pCards = std::move(restored);
            return isSpiderTableSound(table, level);
        }
        default:
            // The game's undo passes over records of other kinds.
            break;
        }
    }
    return isSpiderTableSound(table, level);
}

namespace {

// Cards and faces alike.
bool sameTable(const PosInfo_Spider& one, const PosInfo_Spider& other)
{
    const auto sameRow = [](const CardRowInfo& x, const CardRowInfo& y) {
        return std::equal(x.m_pCards.begin(), x.m_pCards.end(), y.m_pCards.begin(), y.m_pCards.end(),
            [](const auto& a, const auto& b) { return a->isEqualCardInfo(b.get()) && a->m_bOpen == b->m_bOpen; });
    };
    // Rows past the end of one list count as empty in it.
    const auto sameRows
        = [&](const std::vector<engine::RefPtr<CardRowInfo>>& x, const std::vector<engine::RefPtr<CardRowInfo>>& y) {
              const auto empty = CardRowInfo::create();
              for (std::size_t row = 0; row < std::max(x.size(), y.size()); ++row) {
                  if (!sameRow(row < x.size() ? *x[row] : *empty, row < y.size() ? *y[row] : *empty)) {
                      return false;
                  }
              }
              return true;
          };
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        if (!sameRow(*one.m_CFieldCell[column], *other.m_CFieldCell[column])) {
            return false;
        }
    }
    return sameRows(one.m_aHomeCell, other.m_aHomeCell) && sameRows(one.m_aDeckCell, other.m_aDeckCell);
}

// The entries before `end` undone newest first on a copy of a sound table: each must fit, and the
// copy must end on `deal` when one is given.
bool undoesBackTo(
    const PosInfo_Spider& table, const UndoStack& stack, std::size_t end, const PosInfo_Spider* deal, int level)
{
    const auto copy = PosInfo_Spider::create();
    copy->setPosInfo(&table);
    for (std::size_t index = end; index-- > 0;) {
        if (stack[index] == nullptr || !undoSpiderEntry(*copy, *stack[index], level)) {
            return false;
        }
    }
    return deal == nullptr || sameTable(*copy, *deal);
}

// Undoing the entry leaves the table as it is: a line-up recorded after the table was saved
// undoes onto it by restoring the order it already has.
bool changesNothing(const PosInfo_Spider& table, const StackGameData& entry, int level)
{
    const auto copy = PosInfo_Spider::create();
    copy->setPosInfo(&table);
    return undoSpiderEntry(*copy, entry, level) && sameTable(*copy, table);
}

} // namespace

bool spiderUndoFits(const PosInfo_Spider& table, const UndoStack& stack, const PosInfo_Spider* deal, int level)
{
    return isSpiderTableSound(table, level) && undoesBackTo(table, stack, stack.size(), deal, level);
}

std::size_t spiderUndoEntriesToKeep(
    const PosInfo_Spider& table, const UndoStack& stack, const PosInfo_Spider* deal, int level)
{
    if (!isSpiderTableSound(table, level)) {
        return 0;
    }
    if (undoesBackTo(table, stack, stack.size(), nullptr, level)) {
        return stack.size();
    }
    if (deal == nullptr) {
        return 0;
    }
    // Only the deal at the end shows that a shorter stack belongs to this table: a few steps can
    // fit it by chance.
    for (std::size_t end = stack.size(); end-- > 1;) {
        if (undoesBackTo(table, stack, end, deal, level)) {
            // Steps from beyond the table that happen to change nothing here go with the rest.
            while (end > 0 && changesNothing(table, *stack[end - 1], level)) {
                --end;
            }
            return end;
        }
    }
    return 0;
}

} // namespace persist
