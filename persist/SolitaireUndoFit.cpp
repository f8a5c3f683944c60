#include "persist/SolitaireUndoFit.h"

#include <algorithm>

#include "model/CardMoveInfo_Solitaire.h"
#include "rules/SolitaireMoves.h"

namespace persist {

namespace {

using Deck = std::vector<engine::RefPtr<CardInfo_Solitaire>>;

int columnCount(const PosInfo_Solitaire& table, int column)
{
    int count = 0;
    while (count < PosInfo_Solitaire::kRows && table.m_CFieldCell[column][count]->isCardInfo()) {
        ++count;
    }
    return count;
}

bool isFieldPlace(int column, int row)
{
    return column >= 0 && column < PosInfo_Solitaire::kColumns && row >= 0 && row < PosInfo_Solitaire::kRows;
}

bool isHomePlace(int pile, int level)
{
    return pile >= 0 && pile < PosInfo_Solitaire::kHomePiles && level >= 0 && level < PosInfo_Solitaire::kHomeLevels;
}

bool holds(const CardInfo_Solitaire& slot, const CardMoveInfo_Solitaire& record)
{
    return slot.m_suit == record.m_suit && slot.m_number == record.m_number;
}

bool isCard(const CardMoveInfo_Solitaire& record)
{
    return CardInfo_Solitaire::isValidCard(record.m_suit, record.m_number);
}

// The field card named by `place` is there and is the last card of its column.
bool isLastFieldCard(const PosInfo_Solitaire& table, const CardMoveInfo_Solitaire& place)
{
    return isFieldPlace(place.m_nCellX, place.m_nCellY)
        && holds(*table.m_CFieldCell[place.m_nCellX][place.m_nCellY], place)
        && columnCount(table, place.m_nCellX) == place.m_nCellY + 1;
}

// The home card named by `place` is there and is the top of its pile.
bool isTopHomeCard(const PosInfo_Solitaire& table, const CardMoveInfo_Solitaire& place)
{
    const int pile = place.m_nCellX;
    const int level = place.m_nCellY;
    return isHomePlace(pile, level) && holds(*table.m_CHomeCell[pile][level], place)
        && (level + 1 == PosInfo_Solitaire::kHomeLevels || !table.m_CHomeCell[pile][level + 1]->isCardInfo());
}

// Where the step put the card must still hold it, with nothing on it.
bool holdsAtTheEnd(const PosInfo_Solitaire& table, const CardMoveInfo_Solitaire& place)
{
    switch (place.m_eCellType) {
    case eCellType_FieldCell:
        return isLastFieldCard(table, place);
    case eCellType_HomeCell:
        return isTopHomeCard(table, place);
    default:
        return false;
    }
}

bool isTopOf(const Deck& deck, const CardMoveInfo_Solitaire& record)
{
    return !deck.empty() && holds(*deck.back(), record);
}

// The record pair undoes onto this table without losing or doubling a card: the card is where
// the step put it, and the place it goes back to is free.
bool recordFits(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces, const CardMoveInfo_Solitaire& a,
    const CardMoveInfo_Solitaire& b)
{
    const Deck& stock = table.m_aDisDeck;
    const Deck& waste = table.m_aEnDeck;
    switch (a.m_eCellType) {
    case eCellType_EnDeck:
        // A waste card that went home or into a column comes back into the waste.
        return isCard(b) && holdsAtTheEnd(table, b);
    case eCellType_DisDeck:
        if (!isCard(b)) {
            // A recycled waste: the stock goes back onto the empty waste.
            return b.m_eCellType == eCellType_EnDeck && a.m_nCellY < 0 && waste.empty() && !stock.empty();
        }
        if (b.m_eCellType == eCellType_EnDeck) {
            // A turned stock card goes back from the top of the waste.
            return a.m_nCellY == -1 && isTopOf(waste, b);
        }
        // The auto-complete took it home from inside the stock.
        return b.m_eCellType == eCellType_HomeCell && a.m_nCellY >= 0 && holdsAtTheEnd(table, b);
    case eCellType_FieldCell: {
        if (!isCard(b) || !isFieldPlace(a.m_nCellX, a.m_nCellY)) {
            return false;
        }
        if (b.m_eCellType == eCellType_LineUp) {
            // The line-up rewrites its whole column, so places are taken over in any order; the
            // check after the entry sees that every card is back once.
            return true;
        }
        if (!a.m_bOpen) {
            // The card the step turned up, last in its column, turns back down.
            return b.m_eCellType == eCellType_FieldCell && b.m_nCellX == a.m_nCellX && b.m_nCellY == a.m_nCellY
                && isLastFieldCard(table, b) && faces[a.m_nCellX][a.m_nCellY];
        }
        if (table.m_CFieldCell[a.m_nCellX][a.m_nCellY]->isCardInfo()) {
            return false;
        }
        return b.m_eCellType == eCellType_EnDeck ? isTopOf(waste, b) : holdsAtTheEnd(table, b);
    }
    case eCellType_HomeCell:
        // A card taken from home into a column goes back onto its own, free place on its pile.
        return isCard(b) && isHomePlace(a.m_nCellX, a.m_nCellY) && a.m_nCellX == b.m_suit && a.m_nCellY == b.m_number
            && !table.m_CHomeCell[a.m_nCellX][a.m_nCellY]->isCardInfo() && b.m_eCellType == eCellType_FieldCell
            && isLastFieldCard(table, b);
    default:
        // The game's undo passes over records of other kinds.
        return true;
    }
}

// The faces the undone record leaves: a card back in the field shows what its record says, a
// place emptied shows nothing.
void followFaces(SolitaireFieldFaces& faces, const CardMoveInfo_Solitaire& a, const CardMoveInfo_Solitaire& b,
    SolitaireUndoStep::Kind kind)
{
    using Kind = SolitaireUndoStep::Kind;
    const bool fieldA = a.m_eCellType == eCellType_FieldCell && isFieldPlace(a.m_nCellX, a.m_nCellY);
    const bool fieldB = b.m_eCellType == eCellType_FieldCell && isFieldPlace(b.m_nCellX, b.m_nCellY);
    if (kind == Kind::FieldFaceDown) {
        faces[a.m_nCellX][a.m_nCellY] = false;
        return;
    }
    if (fieldB && !(fieldA && a.m_nCellX == b.m_nCellX && a.m_nCellY == b.m_nCellY)) {
        faces[b.m_nCellX][b.m_nCellY] = false;
    }
    if (fieldA && (kind == Kind::FieldRestored || kind == Kind::FieldFromWaste)) {
        faces[a.m_nCellX][a.m_nCellY] = true;
    }
}

} // namespace

SolitaireFieldFaces dealtSolitaireFaces(const PosInfo_Solitaire& table)
{
    SolitaireFieldFaces faces{};
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = columnCount(table, column);
        if (count > 0) {
            faces[column][count - 1] = true;
        }
    }
    return faces;
}

SolitaireFieldFaces savedSolitaireFaces(
    const PosInfo_Solitaire& table, const std::vector<engine::RefPtr<CardInfo_Solitaire>>& faceUpCards)
{
    SolitaireFieldFaces faces = dealtSolitaireFaces(table);
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < columnCount(table, column); ++row) {
            const CardInfo_Solitaire* card = table.m_CFieldCell[column][row].get();
            faces[column][row] = faces[column][row]
                || std::any_of(faceUpCards.begin(), faceUpCards.end(),
                    [card](const auto& faceUp) { return faceUp != nullptr && faceUp->isEqualCardInfo(card); });
        }
    }
    return faces;
}

bool isSolitaireTableSound(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces)
{
    if (!table.isDeckIntact() || table.cardCount() != PosInfo_Solitaire::kHomePiles * PosInfo_Solitaire::kHomeLevels) {
        return false;
    }
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        bool ended = false;
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels; ++level) {
            const CardInfo_Solitaire& slot = *table.m_CHomeCell[pile][level];
            if (!slot.isCardInfo()) {
                ended = true;
            } else if (ended || slot.m_suit != pile || slot.m_number != level) {
                return false;
            }
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = columnCount(table, column);
        for (int row = count; row < PosInfo_Solitaire::kRows; ++row) {
            if (table.m_CFieldCell[column][row]->isCardInfo()) {
                return false;
            }
        }
        // The last card may still lie face down for the moment between a move and its turning up.
        for (int row = 1; row < count; ++row) {
            if (faces[column][row - 1] && !faces[column][row]) {
                return false;
            }
        }
    }
    return true;
}

bool undoSolitaireEntry(PosInfo_Solitaire& table, SolitaireFieldFaces& faces, const StackGameData& entry)
{
    // The records are undone by the game's own rule, each checked against the table first.
    for (std::size_t index = entry.m_aACardPostionInfo.size(); index-- > 0;) {
        const auto* a = entry.recordA<CardMoveInfo_Solitaire>(index);
        const auto* b = entry.recordB<CardMoveInfo_Solitaire>(index);
        if (a == nullptr || b == nullptr || !recordFits(table, faces, *a, *b)) {
            return false;
        }
        const SolitaireUndoStep step = applyUndoRecord(table, *a, *b);
        followFaces(faces, *a, *b, step.kind);
        if (step.kind == SolitaireUndoStep::Kind::HomeRestored) {
            break;
        }
    }
    // Faces of places that are empty now mean nothing; keep them down for the next entry.
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = columnCount(table, column); row < PosInfo_Solitaire::kRows; ++row) {
            faces[column][row] = false;
        }
    }
    return isSolitaireTableSound(table, faces);
}

namespace {

bool sameCard(const CardInfo_Solitaire& one, const CardInfo_Solitaire& other)
{
    return one.m_suit == other.m_suit && one.m_number == other.m_number;
}

bool sameDeck(const Deck& one, const Deck& other)
{
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
        [](const auto& x, const auto& y) { return sameCard(*x, *y); });
}

// Faces are not compared: a continued game shows every last card up, whatever the file says.
bool sameCards(const PosInfo_Solitaire& table, const PosInfo_Solitaire& deal)
{
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels; ++level) {
            if (!sameCard(*table.m_CHomeCell[pile][level], *deal.m_CHomeCell[pile][level])) {
                return false;
            }
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            if (!sameCard(*table.m_CFieldCell[column][row], *deal.m_CFieldCell[column][row])) {
                return false;
            }
        }
    }
    return sameDeck(table.m_aDisDeck, deal.m_aDisDeck) && sameDeck(table.m_aEnDeck, deal.m_aEnDeck);
}

// Undoes the entries before `end`, newest first, on a copy of a sound table: each must fit, and
// the copy must end on the cards of `deal` when one is given.
bool undoesBackTo(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces, const UndoStack& stack,
    std::size_t end, const PosInfo_Solitaire* deal)
{
    const auto copy = PosInfo_Solitaire::create();
    copy->setPosInfo(&table);
    SolitaireFieldFaces copyFaces = faces;
    for (std::size_t index = end; index-- > 0;) {
        if (stack[index] == nullptr || !undoSolitaireEntry(*copy, copyFaces, *stack[index])) {
            return false;
        }
    }
    return deal == nullptr || sameCards(*copy, *deal);
}

} // namespace

bool solitaireUndoFits(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces, const UndoStack& stack,
    const PosInfo_Solitaire* deal)
{
    return isSolitaireTableSound(table, faces) && undoesBackTo(table, faces, stack, stack.size(), deal);
}

std::size_t solitaireUndoEntriesToKeep(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces,
    const UndoStack& stack, const PosInfo_Solitaire* deal)
{
    if (!isSolitaireTableSound(table, faces)) {
        return 0;
    }
    if (undoesBackTo(table, faces, stack, stack.size(), nullptr)) {
        return stack.size();
    }
    if (deal == nullptr) {
        return 0;
    }
    // A stack recorded on another table mostly fails on its newest entry, so each try is short.
    for (std::size_t end = stack.size(); end-- > 1;) {
        if (undoesBackTo(table, faces, stack, end, deal)) {
            return end;
        }
    }
    return 0;
}

} // namespace persist
