/*
 * Turns a Klondike table, its faces, its counters and its undo stack into dictionaries of text
 * values, and rebuilds them from such dictionaries. Each place on the table has its own key built
 * from a format and its indexes, so the writing and reading sides must agree on the formats and on
 * the order of the integers in a value. Faces and counters are added by separate calls to a
 * dictionary the table encoder has already filled. A table is decoded without judging its cards,
 * while each undo record is checked and refused with null when it does not hold up.
 */
#include "persist/SolitaireSaveFormat.h"

#include <algorithm>

#include "model/CardMoveInfo_Solitaire.h"
#include "persist/RecordText.h"
#include "persist/UndoFormat.h"

namespace persist {

namespace {

// Suit first, then number: the readers pick the two up by position, so the order is part of the
// file format.
std::string cardText(const CardInfo_Solitaire& card)
{
    return formatIntList({card.m_suit, card.m_number});
}

void writeDeck(engine::PlistDictionary& dictionary, const char* format,
    const std::vector<engine::RefPtr<CardInfo_Solitaire>>& deck)
{
    // Cards past the cap get no key, which matches the reader, since it never looks beyond index
    // 51.
    const std::size_t count = std::min<std::size_t>(deck.size(), kSolitaireDeckCap);
    for (std::size_t index = 0; index < count; ++index) {
        dictionary[keyName(format, static_cast<int>(index))] = cardText(*deck[index]);
    }
}

// Appends to `deck`, so it must come in empty for the result to match the file. The first gap ends
// the deck: with keys for 0, 1 and 3, two cards are read and the one at 3 is ignored.
void readDeck(const engine::PlistDictionary& dictionary, const char* format,
    std::vector<engine::RefPtr<CardInfo_Solitaire>>& deck)
{
    for (int index = 0; index < kSolitaireDeckCap; ++index) {
        const auto values = readIntList(dictionary, keyName(format, index));
        // A suit of -1 ends the deck just as a missing key does, so no empty card gets into the
        // vector.
        if (!values || intAt(*values, 0) == -1) {
            return;
        }
        deck.push_back(CardInfo_Solitaire::createWithCardInfo(intAt(*values, 0), intAt(*values, 1)));
    }
}

// Empty means both values are -1. A half-empty pair such as -1, 5 is left to the card check.
bool isEmptyOrCard(int suit, int number)
{
    return (suit == -1 && number == -1) || CardInfo_Solitaire::isValidCard(suit, number);
}

// Every place a record may name, by the kind of place.
bool isValidMoveRecord(const CardMoveInfo_Solitaire& record)
{
    if (!isEmptyOrCard(record.m_suit, record.m_number)) {
        return false;
    }
    const int x = record.m_nCellX;
    const int y = record.m_nCellY;
    switch (record.m_eCellType) {
    case eCellType_FieldCell:
    case eCellType_LineUp:
        // A line-up record names a field place too, so it shares these bounds.
        return x >= 0 && x < PosInfo_Solitaire::kColumns && y >= 0 && y < PosInfo_Solitaire::kRows;
    case eCellType_HomeCell:
        return x >= 0 && x < PosInfo_Solitaire::kHomePiles && y >= 0 && y < PosInfo_Solitaire::kHomeLevels;
    case eCellType_EnDeck:
    case eCellType_DisDeck:
    case eCellType_None:
        // A deck place is its index (-1 for the end); x names nothing there and is only bounded.
        return x >= -1 && x < kSolitaireDeckCap && y >= -1 && y < kSolitaireDeckCap;
    }
    return false;
}

// Takes the six integers in the order `moveText` writes them: suit, number, x, y, open, cell type.
// Returns null when the type, the card or the place is out of range.
engine::RefPtr<CardMoveInfo_Solitaire> moveRecord(const std::vector<int>& values)
{
    const int cellType = intAt(values, 5);
    // The raw number is bounded before the cast below, so the switch in `isValidMoveRecord` works
    // on a value within the enum's range.
    if (cellType < eCellType_None || cellType > eCellType_LineUp) {
        return nullptr;
    }
    const auto card = CardInfo_Solitaire::createWithCardInfo(intAt(values, 0), intAt(values, 1));
    auto record = CardMoveInfo_Solitaire::createWithCardMoveInfo(
        card.get(), intAt(values, 2), intAt(values, 3), intAt(values, 4) != 0, static_cast<_cellType>(cellType));
    return isValidMoveRecord(*record) ? record : nullptr;
}

// A face-up card of suit 1, number 4 at x 2, y 5 gives 1, 4, 2, 5, 1 and then the cell type. A
// change of order here must be made in `moveRecord` as well.
std::string moveText(const CardMoveInfo_Solitaire& record)
{
    return formatIntList({record.m_suit, record.m_number, record.m_nCellX, record.m_nCellY, record.m_bOpen ? 1 : 0,
        static_cast<int>(record.m_eCellType)});
}

} // namespace

engine::PlistDictionary encodeSolitaireTable(const PosInfo_Solitaire& table)
{
    engine::PlistDictionary dictionary;
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels; ++level) {
            // Empty places are written too. The decoder leaves a pile or column at its first
            // missing key, so skipping one here would hide the places after it.
            dictionary[keyName("m_CHomeCell[%d][%d]", pile, level)] = cardText(*table.m_CHomeCell[pile][level]);
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            dictionary[keyName("m_CFieldCell[%d][%d]", column, row)] = cardText(*table.m_CFieldCell[column][row]);
        }
    }
    writeDeck(dictionary, "m_aDisDeck[%d]", table.m_aDisDeck);
    writeDeck(dictionary, "m_aEnDeck[%d]", table.m_aEnDeck);
    return dictionary;
}

void addSolitaireFaces(engine::PlistDictionary& dictionary, const PosInfo_Solitaire& table,
    const std::function<bool(const CardInfo_Solitaire&)>& showsFace)
{
    // Without a query no face keys are added, and decoding such a dictionary yields no face-up
    // cards.
    if (!showsFace) {
        return;
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            const CardInfo_Solitaire& card = *table.m_CFieldCell[column][row];
            if (card.isCardInfo() && showsFace(card)) {
                // Only the presence of this key marks the card as face up; the decoder does not
                // read its text.
                dictionary[keyName("FrontFlipInfo[%d][%d]", column, row)] = cardText(card);
            }
        }
    }
}

void addSolitaireCounters(engine::PlistDictionary& dictionary, const SolitaireCounters& counters)
{
    dictionary["move"] = std::to_string(counters.move);
    dictionary["time"] = std::to_string(counters.time);
    dictionary["undo"] = std::to_string(counters.undo);
}

DecodedSolitaireTable decodeSolitaireTable(const engine::PlistDictionary& dictionary)
{
    DecodedSolitaireTable decoded;
    decoded.table = PosInfo_Solitaire::create();
    PosInfo_Solitaire& table = *decoded.table;
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels; ++level) {
            const auto values = readIntList(dictionary, keyName("m_CHomeCell[%d][%d]", pile, level));
            if (!values) {
                // The remaining levels of this pile stay as `create` left them, and reading goes
                // on with the next pile.
                break;
            }
            table.m_CHomeCell[pile][level]->initWithCardInfo(intAt(*values, 0), intAt(*values, 1));
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            const auto values = readIntList(dictionary, keyName("m_CFieldCell[%d][%d]", column, row));
            if (!values) {
                break;
            }
            CardInfo_Solitaire& card = *table.m_CFieldCell[column][row];
            // The values go in unchecked, which is why the caller has to test the deck before
            // using the table.
            card.initWithCardInfo(intAt(*values, 0), intAt(*values, 1));
            // A face key on a place without a card is ignored.
            if (card.isCardInfo() && dictionary.count(keyName("FrontFlipInfo[%d][%d]", column, row)) != 0) {
                decoded.faceUpCards.push_back(CardInfo_Solitaire::createWithCardInfo(card.m_suit, card.m_number));
            }
        }
    }
    // Both decks belong to the table made above and are filled in file order, so the last card
    // read is at the back.
    readDeck(dictionary, "m_aDisDeck[%d]", table.m_aDisDeck);
    readDeck(dictionary, "m_aEnDeck[%d]", table.m_aEnDeck);
    decoded.counters.time = readInt(dictionary, "time").value_or(0);
    decoded.counters.move = readInt(dictionary, "move").value_or(0);
    decoded.counters.undo = readInt(dictionary, "undo").value_or(0);
    return decoded;
}

engine::PlistDictionary encodeSolitaireUndo(const UndoStack& stack)
{
    return encodeUndoStack(stack, [](const engine::Ref& record) -> std::optional<std::string> {
        const auto* move = dynamic_cast<const CardMoveInfo_Solitaire*>(&record);
        // A record of another type has no text in this format, and nullopt reports that to the
        // stack encoder.
        if (move == nullptr) {
            return std::nullopt;
        }
        return moveText(*move);
    });
}

std::optional<UndoStack> decodeSolitaireUndo(const engine::PlistDictionary& dictionary)
{
    // The wrapper widens the Klondike record pointer to the base type the shared decoder expects;
    // a null from `moveRecord` passes through as the refusal.
    return decodeUndoStack(
        dictionary, [](const std::vector<int>& values) -> engine::RefPtr<engine::Ref> { return moveRecord(values); });
}

} // namespace persist
