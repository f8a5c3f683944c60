/*
 * Answers questions about a Spider table and applies moves to it. The rule functions take the
 * table as const, while a move changes rows and cards in place and returns an undo entry, which
 * the caller has to put on the undo list. A refused move leaves the table alone and returns null.
 * Turning up an uncovered card edits the newest entry on that list, so it belongs after the move's
 * entry has been added. Undo reads the A records front to back and finds cards by id, so their
 * order has to be the order in which cards go back.
 */
#include "rules/SpiderRules.h"

#include <algorithm>

#include "rules/LineUpOrder.h"

namespace {
constexpr int kColumns = PosInfo_Spider::kColumns;

// Does no range check: callers either loop below kColumns or test isColumn first.
const CardRowInfo& columnOf(const PosInfo_Spider& table, int column)
{
    return *table.m_CFieldCell[static_cast<std::size_t>(column)];
}

bool isColumn(int column)
{
    return column >= 0 && column < kColumns;
}

// The face is passed separately from the card, so a record can hold the face from before or after
// a move whatever the card shows at that moment.
engine::RefPtr<CardMoveInfo_Spider> record(const CardInfo_Spider* card, _posData kind, int row, int index, bool open)
{
    const auto place = PosData::createWithPosData(kind, row, index);
    return CardMoveInfo_Spider::createWithCardMoveInfo(card, place.get(), open);
}

// Takes the card out of whichever row holds it; null when no row does.
engine::RefPtr<CardInfo_Spider> takeCard(PosInfo_Spider& table, int cardId)
{
    const auto takeFrom = [cardId](CardRowInfo& row) -> engine::RefPtr<CardInfo_Spider> {
        const auto found = std::find_if(
            row.m_pCards.begin(), row.m_pCards.end(), [cardId](const auto& card) { return card->m_cardId == cardId; });
        if (found == row.m_pCards.end()) {
            return nullptr;
        }
        // Copies the reference before the erase, which destroys the row's own and invalidates the
        // iterator.
        auto card = *found;
        row.m_pCards.erase(found);
        return card;
    };
    for (auto& column : table.m_CFieldCell) {
        if (auto card = takeFrom(*column)) {
            return card;
        }
    }
    // Field, home, then stock is the same order locate searches in, so both find the same card for
    // an id.
    for (auto* rows : {&table.m_aHomeCell, &table.m_aDeckCell}) {
        for (auto& row : *rows) {
            if (auto card = takeFrom(*row)) {
                return card;
            }
        }
    }
    return nullptr;
}

// Reads the card's place from the table, so it has to run after the card has been put back.
SpiderMoves::UndoStep stepFor(const PosInfo_Spider& table, int cardId, bool open)
{
    const SpiderPlace place = SpiderRules::locate(table, cardId);
    return {cardId, place.kind, place.row, place.index, open};
}
} // namespace

// Only the lead's face is tested here; the loop then compares neighbours down to the last card. A
// face-up last card passes without a comparison, as a run of one.
bool SpiderRules::canPickUp(const CardRowInfo& column, int place)
{
    const CardInfo_Spider* lead = column.getCardInfo(place);
    if (lead == nullptr || !lead->m_bOpen) {
        return false;
    }
    for (int upper = place; upper + 1 < column.count(); ++upper) {
        if (!column.getCardInfo(upper)->isNextCard_Color(column.getCardInfo(upper + 1))) {
            return false;
        }
    }
    return true;
}

bool SpiderRules::columnTakes(const CardRowInfo& column, const CardInfo_Spider& lead)
{
    const CardInfo_Spider* last = column.lastCardInfo();
    return last == nullptr || last->isNextCard(&lead);
}

// Checks only that a card lies at the place, not that it leads a movable run; moveRun makes that
// check itself.
int SpiderRules::tapTarget(const PosInfo_Spider& table, int fromColumn, int place)
{
    if (!isColumn(fromColumn)) {
        return -1;
    }
    const CardInfo_Spider* lead = columnOf(table, fromColumn).getCardInfo(place);
    if (lead == nullptr) {
        return -1;
    }
    // Starting at step 1 and stopping before kColumns leaves out the column the run comes from.
    // With ten columns, a tap in column 8 tries 9, 0, 1 and so on up to 7.
    for (int step = 1; step < kColumns; ++step) {
        const int column = (fromColumn + step) % kColumns;
        const CardInfo_Spider* last = columnOf(table, column).lastCardInfo();
        if (last != nullptr && last->isNextCard_Color(lead)) {
            return column;
        }
    }
    // A second full pass, so a same-suit target far away still wins over an empty column or
    // another suit close by. Within this pass an empty column has no lower rank than a card: the
    // first column that takes the lead is chosen.
    for (int step = 1; step < kColumns; ++step) {
        const int column = (fromColumn + step) % kColumns;
        if (columnTakes(columnOf(table, column), *lead)) {
            return column;
        }
    }
    return -1;
}

int SpiderRules::nextStockRow(const PosInfo_Spider& table)
{
    for (int row = static_cast<int>(table.m_aDeckCell.size()) - 1; row >= 0; --row) {
        if (table.m_aDeckCell[static_cast<std::size_t>(row)]->count() > 0) {
            return row;
        }
    }
    return -1;
}

SpiderStockDeal SpiderRules::stockDeal(const PosInfo_Spider& table, bool emptyColumnDealAllowed)
{
    // Tested before the columns, so a table with no stock and an empty column reports NoStock.
    if (nextStockRow(table) < 0) {
        return SpiderStockDeal::NoStock;
    }
    const bool anyEmpty = std::any_of(
        table.m_CFieldCell.begin(), table.m_CFieldCell.end(), [](const auto& column) { return column->count() == 0; });
    return anyEmpty && !emptyColumnDealAllowed ? SpiderStockDeal::EmptyColumn : SpiderStockDeal::Allowed;
}

int SpiderRules::completedRunColumn(const PosInfo_Spider& table)
{
    for (int column = 0; column < kColumns; ++column) {
        const CardRowInfo& cards = columnOf(table, column);
        const CardInfo_Spider* last = cards.lastCardInfo();
        // Rejects most columns cheaply and keeps the start of the run below from going negative.
        if (last == nullptr || last->m_number != kAce || cards.count() < kRunLength) {
            continue;
        }
        // In a column of 15 cards the run would start at place 2 and cover places 2 to 14. The
        // King needs no test of its own: twelve links of one rank each above an Ace of rank 0 end
        // at rank 12.
        const int king = cards.count() - kRunLength;
        bool chained = true;
        for (int upper = king; upper + 1 < cards.count() && chained; ++upper) {
            chained = cards.getCardInfo(upper)->isNextCard_Color(cards.getCardInfo(upper + 1));
        }
        if (chained) {
            return column;
        }
    }
    return -1;
}

int SpiderRules::homeRowForRun(const PosInfo_Spider& table)
{
    for (std::size_t row = 0; row < table.m_aHomeCell.size(); ++row) {
        if (table.m_aHomeCell[row]->count() == 0) {
            return static_cast<int>(row);
        }
    }
    // Also the answer when the table has no home rows; sendRunHome then refuses row 0 as out of
    // range.
    return 0;
}

int SpiderRules::faceDownBottomColumn(const PosInfo_Spider& table)
{
    for (int column = 0; column < kColumns; ++column) {
        const CardInfo_Spider* last = columnOf(table, column).lastCardInfo();
        if (last != nullptr && !last->m_bOpen) {
            return column;
        }
    }
    return -1;
}

bool SpiderRules::isGameOver(const PosInfo_Spider& table)
{
    // all_of is true for an empty range, so without the first test a table with no home rows would
    // count as finished.
    return !table.m_aHomeCell.empty()
        && std::all_of(
            table.m_aHomeCell.begin(), table.m_aHomeCell.end(), [](const auto& row) { return row->count() > 0; });
}

// Walks from the bottom card up, with inRun true until the first break in the same-suit run. Take
// a face-down card, then 9 and 8 of one suit, then 5 and 4 of another: 4 gets a run gap and 5 a
// grey gap, both white; 8 is grey with a grey gap; 9 is grey with a face-down gap; the face-down
// card is white and keeps gap class 0.
std::vector<SpiderCardLook> SpiderRules::layoutColumn(const CardRowInfo& column)
{
    const int count = column.count();
    std::vector<SpiderCardLook> looks(static_cast<std::size_t>(count));
    const int greyGap = column.m_bFolded ? kGapGreyFolded : kGapGrey;
    bool inRun = true;
    for (int place = count - 1; place >= 0; --place) {
        const CardInfo_Spider* card = column.getCardInfo(place);
        // For the top card this asks for place -1, and the tests below rely on getting null back.
        const CardInfo_Spider* above = column.getCardInfo(place - 1);
        auto& look = looks[static_cast<std::size_t>(place)];
        // Comes before the run test because a face-down card above sets the gap whatever the ranks
        // are. The colour still follows the run, so a face-up card outside it stays grey.
        if (above != nullptr && !above->m_bOpen) {
            look.gapClass = kGapFaceDown;
            look.white = !card->m_bOpen || inRun;
        } else if (inRun) {
            look.white = true;
            if (above != nullptr) {
                if (above->isNextCard_Color(card)) {
                    look.gapClass = kGapRun;
                } else {
                    look.gapClass = greyGap;
                    // This card is still the white lead of the run; the change takes effect from
                    // the next card up.
                    inRun = false;
                }
            }
        } else {
            look.white = !card->m_bOpen;
            if (above != nullptr) {
                look.gapClass = greyGap;
            }
        }
    }
    return looks;
}

// Reads m_bFolded for the size of the grey gaps, so the flag has to hold the wanted state before
// the call. The top card has no gap above it and keeps the class it came with.
std::vector<SpiderCardLook> SpiderRules::foldColumn(const CardRowInfo& column, const std::vector<SpiderCardLook>& looks)
{
    std::vector<SpiderCardLook> folded = looks;
    folded.resize(static_cast<std::size_t>(column.count()));
    for (int place = 1; place < column.count(); ++place) {
        const auto above = static_cast<std::size_t>(place - 1);
        int gapClass = kGapRun;
        if (!column.getCardInfo(place - 1)->m_bOpen) {
            // A card above that has no entry in looks counts as white and gives a run gap, so a
            // list shorter than the column is never read past its end.
            gapClass = kGapFaceDown;
        } else if (above < looks.size() && !looks[above].white) {
            gapClass = column.m_bFolded ? kGapGreyFolded : kGapGrey;
        }
        folded[static_cast<std::size_t>(place)].gapClass = gapClass;
    }
    return folded;
}

// Each cap holds the full gap in short columns, where the formula would exceed it. At 19 cards a
// face-down gap is about 5 points, at 24 cards a grey gap is 13 and a folded one 6.5, and at 30
// cards a run gap is about 18.
float SpiderRules::gapFor(int gapClass, int count)
{
    // The shrink rates are 3/11, 11/16 and 8/15 of a point per card, taken in single precision and
    // applied in double, so a long face-down stack ends just under 2 points rather than on it.
    const double n = count;
    double gap = 0.0;
    switch (gapClass) {
    case kGapFaceDown:
        gap = std::min(8.0, 8.0 - (n - 8.0) * static_cast<double>(0.27272728f));
        break;
    case kGapGreyFolded:
        gap = std::min(24.0, (24.0 - (n - 8.0) * static_cast<double>(0.6875f)) * 0.5);
        break;
    case kGapGrey:
        gap = std::min(24.0, 24.0 - (n - 8.0) * static_cast<double>(0.6875f));
        break;
    default:
        gap = std::min(26.0, 26.0 - (n - 15.0) * static_cast<double>(0.53333336f));
        break;
    }
    return static_cast<float>(gap);
}

// Each gap is sized by the whole column's count, so one added card can move the cards already
// there. A column of four with one face-down gap and then two run gaps gives 0, 8, 34 and 60. An
// empty list gives an empty result.
std::vector<float> SpiderRules::columnOffsets(const std::vector<SpiderCardLook>& looks)
{
    const int count = static_cast<int>(looks.size());
    std::vector<float> offsets(looks.size(), 0.0f);
    for (std::size_t place = 1; place < looks.size(); ++place) {
        offsets[place] = offsets[place - 1] + gapFor(looks[place].gapClass, count);
    }
    return offsets;
}

std::vector<int> SpiderRules::lineUpOrder(const CardRowInfo& column)
{
    std::vector<int> numbers;
    for (const auto& card : column.m_pCards) {
        numbers.push_back(card->m_number);
    }
    return kingFirstOrder(numbers);
}

// Gives the default place, of kind none, when no row holds the id; cardAt answers null for that
// place, so the two can be chained without a test between them.
SpiderPlace SpiderRules::locate(const PosInfo_Spider& table, int cardId)
{
    const auto find = [cardId](const CardRowInfo& row) {
        for (int index = 0; index < row.count(); ++index) {
            if (row.getCardInfo(index)->m_cardId == cardId) {
                return index;
            }
        }
        return -1;
    };
    for (int column = 0; column < kColumns; ++column) {
        if (const int index = find(columnOf(table, column)); index >= 0) {
            return {ePosData_Field, column, index};
        }
    }
    for (std::size_t row = 0; row < table.m_aHomeCell.size(); ++row) {
        if (const int index = find(*table.m_aHomeCell[row]); index >= 0) {
            return {ePosData_Home, static_cast<int>(row), index};
        }
    }
    for (std::size_t row = 0; row < table.m_aDeckCell.size(); ++row) {
        if (const int index = find(*table.m_aDeckCell[row]); index >= 0) {
            return {ePosData_Deck, static_cast<int>(row), index};
        }
    }
    return {};
}

CardInfo_Spider* SpiderRules::cardAt(const PosInfo_Spider& table, const SpiderPlace& place)
{
    // Checks the row only; the index is left to getCardInfo.
    const auto rowIn = [&place](const std::vector<engine::RefPtr<CardRowInfo>>& rows) -> CardInfo_Spider* {
        if (place.row < 0 || place.row >= static_cast<int>(rows.size())) {
            return nullptr;
        }
        return rows[static_cast<std::size_t>(place.row)]->getCardInfo(place.index);
    };
    switch (place.kind) {
    case ePosData_Field:
        return isColumn(place.row) ? columnOf(table, place.row).getCardInfo(place.index) : nullptr;
    case ePosData_Home:
        return rowIn(table.m_aHomeCell);
    case ePosData_Deck:
        return rowIn(table.m_aDeckCell);
    default:
        return nullptr;
    }
}

SpiderMoves::Entry SpiderMoves::moveRun(PosInfo_Spider& table, int fromColumn, int place, int toColumn)
{
    if (!isColumn(fromColumn) || !isColumn(toColumn) || fromColumn == toColumn) {
        return nullptr;
    }
    CardRowInfo& from = *table.m_CFieldCell[static_cast<std::size_t>(fromColumn)];
    CardRowInfo& to = *table.m_CFieldCell[static_cast<std::size_t>(toColumn)];
    // The order matters: canPickUp has proved that a card lies at the place before it is
    // dereferenced for the target test.
    if (!SpiderRules::canPickUp(from, place) || !SpiderRules::columnTakes(to, *from.getCardInfo(place))) {
        return nullptr;
    }
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> a;
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> b;
    // Taken before the loop, because the target grows as the cards are added.
    const int landing = to.count();
    // These iterators stay valid while cards are pushed, since the pushes go to another column;
    // the source is cut only after the loop.
    const auto first = from.m_pCards.begin() + place;
    for (auto card = first; card != from.m_pCards.end(); ++card) {
        const int i = static_cast<int>(card - first);
        // The A records all carry the lead's place, while B counts on. Moving places 5 to 7 onto a
        // column of three gives place 5 three times in A, and places 3, 4 and 5 in B. Undo appends
        // the cards in record order and does not read the place.
        a.push_back(record(card->get(), ePosData_Field, fromColumn, place, (*card)->m_bOpen));
        b.push_back(record(card->get(), ePosData_Field, toColumn, landing + i, (*card)->m_bOpen));
        to.m_pCards.push_back(*card);
    }
    from.m_pCards.erase(first, from.m_pCards.end());
    return StackGameData::createWithUndoData(a, b);
}

SpiderMoves::Entry SpiderMoves::dealStock(PosInfo_Spider& table)
{
    const int stockRow = SpiderRules::nextStockRow(table);
    if (stockRow < 0) {
        return nullptr;
    }
    CardRowInfo& row = *table.m_aDeckCell[static_cast<std::size_t>(stockRow)];
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> a;
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> b;
    for (int j = 0; j < row.count() && j < kColumns; ++j) {
        auto card = row.m_pCards[static_cast<std::size_t>(j)];
        CardRowInfo& column = *table.m_CFieldCell[static_cast<std::size_t>(j)];
        // A keeps the card face down at its stock index, which undo uses to insert it again; B
        // takes the column's count before the push, which is the place where the card lands.
        a.push_back(record(card.get(), ePosData_Deck, stockRow, j, false));
        b.push_back(record(card.get(), ePosData_Field, j, column.count(), true));
        card->m_bOpen = true;
        column.m_pCards.push_back(card);
    }
    row.m_pCards.clear();
    return StackGameData::createWithUndoData(a, b);
}

SpiderMoves::Entry SpiderMoves::sendRunHome(PosInfo_Spider& table, int column, int homeRow)
{
    // completedRunColumn names only the first column with a run, so when two columns hold one, the
    // later is refused until the earlier has gone home.
    if (!isColumn(column) || homeRow < 0 || homeRow >= static_cast<int>(table.m_aHomeCell.size())
        || SpiderRules::completedRunColumn(table) != column) {
        return nullptr;
    }
    CardRowInfo& cards = *table.m_CFieldCell[static_cast<std::size_t>(column)];
    CardRowInfo& home = *table.m_aHomeCell[static_cast<std::size_t>(homeRow)];
    const int king = cards.count() - SpiderRules::kRunLength;
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> a;
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> b;
    // Goes from the Ace up to the King, so the home row ends with the King on top. Nothing is
    // erased inside the loop, which keeps the places valid.
    for (int place = cards.count() - 1; place >= king; --place) {
        auto card = cards.m_pCards[static_cast<std::size_t>(place)];
        card->m_bOpen = true;
        a.push_back(record(card.get(), ePosData_Field, column, king, true));
        b.push_back(record(card.get(), ePosData_Field, column, king, true));
        home.m_pCards.push_back(card);
    }
    cards.m_pCards.erase(cards.m_pCards.begin() + king, cards.m_pCards.end());
    // Undo appends cards in A order, so A has to start with the King for the run to stand
    // correctly in the column again; B stays Ace first.
    std::reverse(a.begin(), a.end());
    const auto empty = CardInfo_Spider::create();
    // Has to come after the reversal: applyUndo recognises the marker only as the last A record.
    a.push_back(record(empty.get(), ePosData_Field, -1, -1, false));
    b.push_back(record(empty.get(), ePosData_Field, -1, -1, false));
    return StackGameData::createWithUndoData(a, b);
}

// Without an entry on the list the card still turns up, but undo will not turn it down again.
bool SpiderMoves::turnUpBottom(PosInfo_Spider& table, int column, UndoList& undo)
{
    if (!isColumn(column)) {
        return false;
    }
    CardInfo_Spider* last = table.m_CFieldCell[static_cast<std::size_t>(column)]->lastCardInfo();
    if (last == nullptr || last->m_bOpen) {
        return false;
    }
    if (!undo.empty()) {
        auto& entry = *undo.back();
        // The front is the right place because undo has to turn this card down before the moved
        // cards come back on top of it. If a 5 leaves a face-down 9, A reads 9 turned, then 5
        // returned. It also leaves a run marker last in its entry.
        entry.m_aACardPostionInfo.insert(
            entry.m_aACardPostionInfo.begin(), CardMoveInfo_Spider::createWithCardMoveInfo(last, nullptr, false));
        entry.m_aBCardPostionInfo.insert(
            entry.m_aBCardPostionInfo.begin(), CardMoveInfo_Spider::createWithCardMoveInfo(last, nullptr, false));
    }
    last->m_bOpen = true;
    return true;
}

SpiderMoves::Entry SpiderMoves::lineUp(PosInfo_Spider& table, int column)
{
    if (!isColumn(column)) {
        return nullptr;
    }
    CardRowInfo& cards = *table.m_CFieldCell[static_cast<std::size_t>(column)];
    if (cards.count() < 2) {
        return nullptr;
    }
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> a;
    std::vector<engine::RefPtr<CardMoveInfo_Spider>> b;
    for (int place = 0; place < cards.count(); ++place) {
        const CardInfo_Spider* card = cards.getCardInfo(place);
        // Written before any card is turned, so A holds the old order and the old faces, which is
        // all undo needs to rebuild the column.
        a.push_back(record(card, ePosData_ItemSort, column, place, card->m_bOpen));
        b.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(card, nullptr, true));
    }
    std::vector<engine::RefPtr<CardInfo_Spider>> sorted;
    // The order lists old places, so the column itself stays untouched until the sorted copy is
    // complete.
    for (const int place : SpiderRules::lineUpOrder(cards)) {
        sorted.push_back(cards.m_pCards[static_cast<std::size_t>(place)]);
        sorted.back()->m_bOpen = true;
    }
    cards.m_pCards = std::move(sorted);
    return StackGameData::createWithUndoData(a, b);
}

// Looks at the kind and the empty card only, not at the row or place of -1.
bool SpiderMoves::isRunMarker(const CardMoveInfo_Spider& record)
{
    return record.m_pPos->m_posKind == ePosData_Field && !record.m_pCard->isCardInfo();
}

// Starts chained so the newest entry is taken back, then goes on only while the entry just
// replayed ended with a run marker. After a move that completed a run, the first pass returns the
// thirteen cards from home and the second takes back the move, giving two inner lists.
std::vector<std::vector<SpiderMoves::UndoStep>> SpiderMoves::applyUndo(PosInfo_Spider& table, UndoList& undo)
{
    std::vector<std::vector<UndoStep>> replay;
    bool chained = true;
    while (chained && !undo.empty()) {
        chained = false;
        // Holds its own reference, because pop_back drops the list's one while the records are
        // still being read.
        const Entry entry = undo.back();
        undo.pop_back();
        std::vector<UndoStep> steps;
        const auto& records = entry->m_aACardPostionInfo;
        for (std::size_t at = 0; at < records.size(); ++at) {
            const auto* move = dynamic_cast<const CardMoveInfo_Spider*>(records[at].get());
            if (move == nullptr) {
                continue;
            }
            const PosData& place = *move->m_pPos;
            const int cardId = move->m_pCard->m_cardId;
            if (place.m_posKind == ePosData_Field) {
                if (at + 1 == records.size() && isRunMarker(*move)) {
                    chained = true;
                    break;
                }
                // A card that is nowhere on the table is skipped, so takeCard below always finds
                // one.
                if (!isColumn(place.m_row) || SpiderRules::locate(table, cardId).kind == ePosData_None) {
                    continue;
                }
                // Removes the card from wherever it lies now, a column or a home row, before it is
                // appended.
                auto card = takeCard(table, cardId);
                card->m_bOpen = move->m_bOpen;
                table.m_CFieldCell[static_cast<std::size_t>(place.m_row)]->m_pCards.push_back(card);
                steps.push_back(stepFor(table, cardId, card->m_bOpen));
            } else if (place.m_posKind == ePosData_Deck) {
                // The upper limit on the row also bounds how far the loop below can grow the
                // stock.
                if (place.m_row < 0 || place.m_row >= PosInfo_Spider::kStockRows
                    || SpiderRules::locate(table, cardId).kind == ePosData_None) {
                    continue;
                }
                while (static_cast<int>(table.m_aDeckCell.size()) <= place.m_row) {
                    table.m_aDeckCell.push_back(CardRowInfo::create());
                }
                auto card = takeCard(table, cardId);
                card->m_bOpen = false;
                // Unlike the column case this uses the stored index. dealStock wrote the records
                // in rising index order, so each card goes in behind the ones before it.
                table.m_aDeckCell[static_cast<std::size_t>(place.m_row)]->insertCardInfo(card, place.m_index);
                steps.push_back(stepFor(table, cardId, false));
            } else if (place.m_posKind == ePosData_None) {
                const SpiderPlace where = SpiderRules::locate(table, cardId);
                if (CardInfo_Spider* card = SpiderRules::cardAt(table, where)) {
                    card->m_bOpen = false;
                    // The card does not move: kind none marks a turn, while row and index still
                    // tell where it lies.
                    steps.push_back({cardId, ePosData_None, where.row, where.index, false});
                }
            } else if (place.m_posKind == ePosData_ItemSort) {
                if (!isColumn(place.m_row)) {
                    break;
                }
                // The records name every card of the column, so emptying it loses nothing.
                std::vector<engine::RefPtr<CardInfo_Spider>> restored;
                // Takes over the rest of the entry, and the break below stops the outer loop from
                // handling these records again. The cards are all taken out before one goes back,
                // so stepFor reports final places; moving them one by one would report the last
                // place for each.
                for (std::size_t rest = at; rest < records.size(); ++rest) {
                    const auto* sorted = dynamic_cast<const CardMoveInfo_Spider*>(records[rest].get());
                    if (sorted == nullptr) {
                        continue;
                    }
                    auto card = takeCard(table, sorted->m_pCard->m_cardId);
                    if (card == nullptr) {
                        continue;
                    }
                    card->m_bOpen = sorted->m_bOpen;
                    restored.push_back(card);
                }
                auto& column = *table.m_CFieldCell[static_cast<std::size_t>(place.m_row)];
                for (auto& card : restored) {
                    column.m_pCards.push_back(card);
                    steps.push_back(stepFor(table, card->m_cardId, card->m_bOpen));
                }
                break;
            }
        }
        // Added even when no record could be replayed, so the result has one list for each entry
        // taken off.
        replay.push_back(std::move(steps));
    }
    return replay;
}
