/*
 * Carries out Klondike moves on the table and takes them back. applyMove hands a move to one
 * helper, which checks its places, changes the slots and writes paired records, a for where a card
 * was and b for where it went. applyUndo walks such pairs backwards through applyUndoRecord, whose
 * branches rely on what the helpers wrote: a y of -1 for the end of the stock or waste, an empty
 * card for a recycle, a closed face for a turned card. Whether a move is allowed by the rules of
 * play is not checked.
 */
#include "rules/SolitaireMoves.h"

#include <algorithm>

#include "rules/SolitaireRules.h"

namespace {
using Records = SolitaireMoveResult::Records;
using Card = engine::RefPtr<CardInfo_Solitaire>;

engine::RefPtr<CardMoveInfo_Solitaire> record(const CardInfo_Solitaire* card, int x, int y, bool front, _cellType cell)
{
    return CardMoveInfo_Solitaire::createWithCardMoveInfo(card, x, y, front, cell);
}

// A separate object is needed because field and home slots are emptied in place with
// setCardInfoZero; a shared one would lose its card along with the slot it came from.
Card copyOf(const CardInfo_Solitaire& card)
{
    return CardInfo_Solitaire::createWithCardInfo(card.m_suit, card.m_number);
}

bool isFieldPlace(int column, int row)
{
    return column >= 0 && column < PosInfo_Solitaire::kColumns && row >= 0 && row < PosInfo_Solitaire::kRows;
}

bool isHomePlace(int pile, int level)
{
    return pile >= 0 && pile < PosInfo_Solitaire::kHomePiles && level >= 0 && level < PosInfo_Solitaire::kHomeLevels;
}

bool holdsCard(const PosInfo_Solitaire& table, int column, int row)
{
    return isFieldPlace(column, row) && table.m_CFieldCell[column][row]->isCardInfo();
}

// The first empty row of `column` when a run of `count` cards still fits there, else -1.
int targetRow(const PosInfo_Solitaire& table, int column, int count)
{
    if (column < 0 || column >= PosInfo_Solitaire::kColumns) {
        return -1;
    }
    const int row = SolitaireRules::columnCount(table, column);
    // With 5 cards in the column, a run of 3 would fill rows 5 to 7, so 8 must not exceed kRows.
    return row + count <= PosInfo_Solitaire::kRows ? row : -1;
}

// Only field and home places have a slot to clear. Waste, stock and line-up places pass through
// untouched, which lets lineUp's records be undone without wiping cells that have just been
// restored.
void emptyPlace(PosInfo_Solitaire& table, const CardMoveInfo_Solitaire& place)
{
    if (place.m_eCellType == eCellType_FieldCell && isFieldPlace(place.m_nCellX, place.m_nCellY)) {
        table.m_CFieldCell[place.m_nCellX][place.m_nCellY]->setCardInfoZero();
    } else if (place.m_eCellType == eCellType_HomeCell && isHomePlace(place.m_nCellX, place.m_nCellY)) {
        table.m_CHomeCell[place.m_nCellX][place.m_nCellY]->setCardInfoZero();
    }
}

SolitaireMoveResult drawStock(PosInfo_Solitaire& table, int count)
{
    SolitaireMoveResult result;
    // A short stock gives what it has: asking for 3 with 2 left draws 2 and still counts as
    // applied.
    for (int draw = 0; draw < count && !table.m_aDisDeck.empty(); ++draw) {
        const Card card = table.m_aDisDeck.back();
        result.a.push_back(record(card.get(), -1, -1, false, eCellType_DisDeck));
        result.b.push_back(record(card.get(), -1, -1, true, eCellType_EnDeck));
        table.m_aDisDeck.pop_back();
        // A stock ending in X, Y, Z and drawn three times adds Z, Y, X to the waste, leaving X on
        // top.
        table.m_aEnDeck.push_back(copyOf(*card));
    }
    result.applied = !result.a.empty();
    return result;
}

SolitaireMoveResult recycleWaste(PosInfo_Solitaire& table)
{
    SolitaireMoveResult result;
    if (!table.m_aDisDeck.empty() || table.m_aEnDeck.empty()) {
        return result;
    }
    // The recycle is recorded with one empty card.
    const auto empty = CardInfo_Solitaire::create();
    result.a.push_back(record(empty.get(), -1, -1, false, eCellType_DisDeck));
    result.b.push_back(record(empty.get(), -1, -1, true, eCellType_EnDeck));
    // Starting at the waste's top puts its oldest card on top of the stock: waste A, B, C becomes
    // stock C, B, A, and A is drawn first again.
    for (auto card = table.m_aEnDeck.rbegin(); card != table.m_aEnDeck.rend(); ++card) {
        table.m_aDisDeck.push_back(*card);
    }
    table.m_aEnDeck.clear();
    result.applied = true;
    return result;
}

SolitaireMoveResult toHome(
    PosInfo_Solitaire& table, const Card& card, const engine::RefPtr<CardMoveInfo_Solitaire>& from)
{
    SolitaireMoveResult result;
    // The suit picks the pile and the number the level, so an ace lands at level 0 and a king at
    // level 12. Whether the pile is ready for the card is left to the caller.
    table.m_CHomeCell[card->m_suit][card->m_number]->setInfo(card.get());
    result.a.push_back(from);
    result.b.push_back(record(card.get(), card->m_suit, card->m_number, true, eCellType_HomeCell));
    result.applied = true;
    return result;
}

SolitaireMoveResult wasteToHome(PosInfo_Solitaire& table)
{
    if (table.m_aEnDeck.empty()) {
        return {};
    }
    const Card card = table.m_aEnDeck.back();
    SolitaireMoveResult result = toHome(table, card, record(card.get(), -1, -1, true, eCellType_EnDeck));
    table.m_aEnDeck.pop_back();
    return result;
}

// Takes one card only and expects it to be the last of its column; emptying a cell higher up would
// hide the cards below it from columnCount, which stops at the first gap.
SolitaireMoveResult fieldToHome(PosInfo_Solitaire& table, int column, int row)
{
    if (!holdsCard(table, column, row)) {
        return {};
    }
    const Card card = copyOf(*table.m_CFieldCell[column][row]);
    SolitaireMoveResult result = toHome(table, card, record(card.get(), column, row, true, eCellType_FieldCell));
    table.m_CFieldCell[column][row]->setCardInfoZero();
    return result;
}

SolitaireMoveResult oneToField(
    PosInfo_Solitaire& table, const Card& card, const engine::RefPtr<CardMoveInfo_Solitaire>& from, int column, int row)
{
    SolitaireMoveResult result;
    table.m_CFieldCell[column][row]->setInfo(card.get());
    result.a.push_back(from);
    result.b.push_back(record(card.get(), column, row, true, eCellType_FieldCell));
    result.applied = true;
    return result;
}

SolitaireMoveResult wasteToField(PosInfo_Solitaire& table, int column)
{
    const int row = targetRow(table, column, 1);
    if (table.m_aEnDeck.empty() || row < 0) {
        return {};
    }
    const Card card = copyOf(*table.m_aEnDeck.back());
    SolitaireMoveResult result
        = oneToField(table, card, record(card.get(), -1, -1, true, eCellType_EnDeck), column, row);
    table.m_aEnDeck.pop_back();
    return result;
}

// The level should name the pile's top card, as clearing a lower one would leave a gap that
// homeLimit and cardsNotHome stop at.
SolitaireMoveResult homeToField(PosInfo_Solitaire& table, int pile, int level, int column)
{
    const int row = targetRow(table, column, 1);
    if (!isHomePlace(pile, level) || !table.m_CHomeCell[pile][level]->isCardInfo() || row < 0) {
        return {};
    }
    const Card card = copyOf(*table.m_CHomeCell[pile][level]);
    SolitaireMoveResult result
        = oneToField(table, card, record(card.get(), pile, level, true, eCellType_HomeCell), column, row);
    table.m_CHomeCell[pile][level]->setCardInfoZero();
    return result;
}

SolitaireMoveResult fieldToField(PosInfo_Solitaire& table, int fromColumn, int fromRow, int column)
{
    // A run is not dropped on its own column: its target would be the row after its own end, and
    // its old cells would become a gap.
    if (!holdsCard(table, fromColumn, fromRow) || fromColumn == column) {
        return {};
    }
    const int count = SolitaireRules::columnCount(table, fromColumn) - fromRow;
    const int row = targetRow(table, column, count);
    if (row < 0) {
        return {};
    }
    SolitaireMoveResult result;
    for (int i = 0; i < count; ++i) {
        const Card card = copyOf(*table.m_CFieldCell[fromColumn][fromRow + i]);
        table.m_CFieldCell[column][row + i]->setInfo(card.get());
        result.b.push_back(record(card.get(), column, row + i, true, eCellType_FieldCell));
        result.a.push_back(record(card.get(), fromColumn, fromRow + i, true, eCellType_FieldCell));
        table.m_CFieldCell[fromColumn][fromRow + i]->setCardInfoZero();
    }
    result.applied = true;
    return result;
}

// Nothing on the table changes; the two records name the same cell and differ only in the face,
// closed in a and open in b. Undo recognises the turn by that closed face.
SolitaireMoveResult turnUp(const PosInfo_Solitaire& table, int column)
{
    if (column < 0 || column >= PosInfo_Solitaire::kColumns) {
        return {};
    }
    const int count = SolitaireRules::columnCount(table, column);
    if (count == 0) {
        return {};
    }
    const CardInfo_Solitaire* card = table.m_CFieldCell[column][count - 1].get();
    SolitaireMoveResult result;
    result.a.push_back(record(card, column, count - 1, false, eCellType_FieldCell));
    result.b.push_back(record(card, column, count - 1, true, eCellType_FieldCell));
    result.applied = true;
    return result;
}

SolitaireMoveResult lineUp(PosInfo_Solitaire& table, int column, const std::function<bool(int, int)>& faceUp)
{
    if (column < 0 || column >= PosInfo_Solitaire::kColumns || SolitaireRules::columnCount(table, column) == 0) {
        return {};
    }
    const std::vector<int> order = SolitaireRules::lineUpOrder(table, column);
    std::vector<Card> cards;
    SolitaireMoveResult result;
    // order[newRow] is the old row of the card that ends up at newRow: numbers 3, 11, 7 give the
    // order 1, 2, 0. Without a faceUp callback the cards are recorded as open.
    for (std::size_t newRow = 0; newRow < order.size(); ++newRow) {
        const CardInfo_Solitaire* card = table.m_CFieldCell[column][order[newRow]].get();
        cards.push_back(copyOf(*card));
        const bool face = faceUp ? faceUp(column, order[newRow]) : true;
        result.a.push_back(record(card, column, order[newRow], face, eCellType_FieldCell));
        result.b.push_back(record(card, column, static_cast<int>(newRow), true, eCellType_LineUp));
    }
    // Writing waits until all cards are copied, because source and target rows are the same slots
    // and an early write would destroy a card still to be read.
    for (std::size_t newRow = 0; newRow < cards.size(); ++newRow) {
        table.m_CFieldCell[column][newRow]->setInfo(cards[newRow].get());
    }
    result.applied = true;
    return result;
}
} // namespace

SolitaireMoveResult applyMove(
    PosInfo_Solitaire& table, const SolitaireMove& move, const std::function<bool(int, int)>& faceUp)
{
    switch (move.kind) {
    case SolitaireMoveKind::DrawStock:
        return drawStock(table, move.count);
    case SolitaireMoveKind::RecycleWaste:
        return recycleWaste(table);
    case SolitaireMoveKind::WasteToHome:
        return wasteToHome(table);
    case SolitaireMoveKind::FieldToHome:
        return fieldToHome(table, move.fromX, move.fromY);
    case SolitaireMoveKind::WasteToField:
        return wasteToField(table, move.toX);
    case SolitaireMoveKind::HomeToField:
        return homeToField(table, move.fromX, move.fromY, move.toX);
    case SolitaireMoveKind::FieldToField:
        return fieldToField(table, move.fromX, move.fromY, move.toX);
    case SolitaireMoveKind::TurnUp:
        return turnUp(table, move.fromX);
    case SolitaireMoveKind::LineUp:
        return lineUp(table, move.fromX, faceUp);
    }
    return {};
}

SolitaireUndoStep applyUndoRecord(
    PosInfo_Solitaire& table, const CardMoveInfo_Solitaire& a, const CardMoveInfo_Solitaire& b)
{
    using Kind = SolitaireUndoStep::Kind;
    SolitaireUndoStep step;
    step.suit = b.m_suit;
    step.number = b.m_number;
    const Card card = CardInfo_Solitaire::createWithCardInfo(b.m_suit, b.m_number);
    auto& stock = table.m_aDisDeck;
    auto& waste = table.m_aEnDeck;
    switch (a.m_eCellType) {
    case eCellType_EnDeck: {
        int at = static_cast<int>(waste.size());
        // A y within the waste restores the card at that index; -1, as the waste moves write, or
        // an index past the end puts it on top.
        if (a.m_nCellY >= 0 && a.m_nCellY < at) {
            at = a.m_nCellY;
        }
        waste.insert(waste.begin() + at, copyOf(*card));
        emptyPlace(table, b);
        step.kind = Kind::WasteInsert;
        step.index = at;
        break;
    }
    case eCellType_DisDeck:
        // An index of 0 or more puts the card back inside the stock, clamped to the size if the
        // stock is now shorter. drawStock writes -1, meaning the top.
        if (a.m_nCellY >= 0) {
            const int at = std::min(a.m_nCellY, static_cast<int>(stock.size()));
            stock.insert(stock.begin() + at, copyOf(*card));
            step.kind = Kind::StockInsert;
            step.index = at;
        } else if ((!waste.empty() || stock.empty()) && card->isCardInfo()) {
            stock.push_back(copyOf(*card));
            if (!waste.empty()) {
                waste.pop_back();
            }
            step.kind = Kind::StockPush;
            step.index = static_cast<int>(stock.size()) - 1;
        } else if (waste.empty()) {
            // Undoing a recycle: the stock goes back onto the waste in its old order.
            for (auto back = stock.rbegin(); back != stock.rend(); ++back) {
                waste.push_back(*back);
            }
            stock.clear();
            step.kind = Kind::RecycleUndone;
        } else {
            // An empty card while the waste still holds cards is not the state recycleWaste leaves
            // behind, so neither pile is touched.
            step.kind = Kind::StockUnchanged;
        }
        // The waste was dealt with above, so only a card that had gone from the stock straight
        // home leaves a slot to clear.
        if (b.m_eCellType == eCellType_HomeCell) {
            emptyPlace(table, b);
        }
        break;
    case eCellType_FieldCell:
        if (!isFieldPlace(a.m_nCellX, a.m_nCellY)) {
            break;
        }
        table.m_CFieldCell[a.m_nCellX][a.m_nCellY]->setInfo(card.get());
        // A closed record must not clear b: for a turned card b is the same cell, and clearing it
        // would wipe the card written just above.
        if (!a.m_bOpen) {
            step.kind = Kind::FieldFaceDown;
        } else if (b.m_eCellType == eCellType_EnDeck) {
            if (!waste.empty()) {
                waste.pop_back();
            }
            step.kind = Kind::FieldFromWaste;
        } else {
            emptyPlace(table, b);
            step.kind = Kind::FieldRestored;
        }
        break;
    case eCellType_HomeCell:
        if (!isHomePlace(a.m_nCellX, a.m_nCellY)) {
            break;
        }
        table.m_CHomeCell[a.m_nCellX][a.m_nCellY]->setInfo(card.get());
        emptyPlace(table, b);
        step.kind = Kind::HomeRestored;
        break;
    default:
        break;
    }
    return step;
}

std::vector<SolitaireUndoStep> applyUndo(PosInfo_Solitaire& table, const StackGameData& entry)
{
    std::vector<SolitaireUndoStep> steps;
    // Draw records only match the top of the waste in reverse: after drawing Z, Y, X, it is X that
    // has to leave the waste first.
    for (std::size_t i = entry.m_aACardPostionInfo.size(); i-- > 0;) {
        const CardMoveInfo_Solitaire* a = entry.recordA<CardMoveInfo_Solitaire>(i);
        const CardMoveInfo_Solitaire* b = entry.recordB<CardMoveInfo_Solitaire>(i);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        steps.push_back(applyUndoRecord(table, *a, *b));
        if (steps.back().kind == SolitaireUndoStep::Kind::HomeRestored) {
            break;
        }
    }
    return steps;
}
