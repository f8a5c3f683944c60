/*
 * Converts a Spider table with optional counters, and a Spider undo stack, to and from
 * dictionaries of text values. The table is written row by row with one key per card, and a row is
 * read back until its first missing key, so the keys themselves carry the row lengths. Table cards
 * are taken as they stand in the dictionary, whereas an undo record must name a valid card and
 * place or it is turned into null. The integer order in a value is shared by each writer and its
 * reader and has to change in both together.
 */
#include "persist/SpiderSaveFormat.h"

#include "model/CardMoveInfo_Spider.h"
#include "persist/RecordText.h"
#include "persist/UndoFormat.h"

namespace persist {

namespace {

// Upper limits for the read loops. The home and stock limits also bound the index of an undo
// position, so changing either affects which undo records are accepted.
constexpr int kColumnPlaces = 100;
constexpr int kHomePlaces = 13;
constexpr int kStockPlaces = 10;

std::string cardText(const CardInfo_Spider& card)
{
    return formatIntList({card.m_cardId, card.m_suit, card.m_number, card.m_bOpen ? 1 : 0});
}

// Only cards that exist get a key, numbered from 0 without gaps. A row of three cards writes
// places 0, 1 and 2, and an empty row writes nothing.
void writeRow(engine::PlistDictionary& dictionary, const char* format, int row, const CardRowInfo& cards)
{
    for (int place = 0; place < cards.count(); ++place) {
        dictionary[keyName(format, row, place)] = cardText(*cards.getCardInfo(place));
    }
}

// Adds cards to the end of `cards`, which must start empty for places to match their keys. It
// stops at the first missing key, so keys 0, 1 and 3 give two cards, and `places` only caps the
// search.
void readRow(const engine::PlistDictionary& dictionary, const char* format, int row, int places, CardRowInfo& cards)
{
    for (int place = 0; place < places; ++place) {
        const auto values = readIntList(dictionary, keyName(format, row, place));
        if (!values) {
            return;
        }
        const bool open = intAt(*values, 3) != 0;
        const auto card
            = CardInfo_Spider::createWithCardInfo(intAt(*values, 0), intAt(*values, 1), intAt(*values, 2), open);
        cards.addCardInfo(card.get());
    }
}

// Tests the raw integer from the file before it is cast to the enum. It is needed apart from
// `isValidPosition`, which mixes the kind with its bounds.
bool isKnownPositionKind(int kind)
{
    return kind == ePosData_None || kind == ePosData_Deck || kind == ePosData_Field || kind == ePosData_Home
        || kind == ePosData_ItemSort;
}

bool isValidPosition(int kind, int row, int index)
{
    switch (kind) {
    case ePosData_None:
        // With no position kind, -1 is allowed for either index; the kinds below need a real
        // place.
        return row >= -1 && row < PosInfo_Spider::kColumns && index >= -1 && index < CardInfo_Spider::kCardCount;
    case ePosData_Deck:
        return row >= 0 && row < PosInfo_Spider::kStockRows && index >= 0 && index < kStockPlaces;
    case ePosData_Field:
    case ePosData_ItemSort:
        // A column has no fixed length, so its index is bounded by the number of cards in the
        // whole game.
        return row >= 0 && row < PosInfo_Spider::kColumns && index >= 0 && index < CardInfo_Spider::kCardCount;
    case ePosData_Home:
        return row >= 0 && row < PosInfo_Spider::kHomeRows && index >= 0 && index < kHomePlaces;
    default:
        return false;
    }
}

// Reads eight integers: card id, suit, number, card face, position kind, row, index and the
// record's own open flag. Returns null as soon as the card or the place is refused.
engine::RefPtr<CardMoveInfo_Spider> moveRecord(const std::vector<int>& values)
{
    const int id = intAt(values, 0);
    const int suit = intAt(values, 1);
    const int number = intAt(values, 2);
    // All three must be -1. An id of -1 with a real suit is not empty and has to pass the card
    // check.
    const bool emptyCard = id == -1 && suit == -1 && number == -1;
    if (!emptyCard && !CardInfo_Spider::isValidCard(id, suit, number)) {
        return nullptr;
    }
    const int kind = intAt(values, 4);
    const int row = intAt(values, 5);
    const int index = intAt(values, 6);
    // The marker after a completed run carries no card, and its place is never used.
    const bool placeUnused = emptyCard && row >= -1 && row < CardInfo_Spider::kCardCount && index >= -1
        && index < CardInfo_Spider::kCardCount;
    // An empty card of the home kind at row -1, index -1 fails the first test but is accepted
    // through the second. The same place with a real card is refused, and an unknown kind is
    // refused either way, so the cast below gets a listed kind.
    if (!isValidPosition(kind, row, index) && !(placeUnused && isKnownPositionKind(kind))) {
        return nullptr;
    }
    const auto card = CardInfo_Spider::createWithCardInfo(id, suit, number, intAt(values, 3) != 0);
    const auto position = PosData::createWithPosData(static_cast<_posData>(kind), row, index);
    return CardMoveInfo_Spider::createWithCardMoveInfo(card.get(), position.get(), intAt(values, 7) != 0);
}

// The record must have both a card and a position, as both are dereferenced.
std::string moveText(const CardMoveInfo_Spider& record)
{
    const CardInfo_Spider& card = *record.m_pCard;
    const PosData& position = *record.m_pPos;
    // The record's flag, not the card's own, fills both open fields. An open record for card id
    // 20, suit 1, number 6 at row 3, index 8 gives 20, 1, 6, 1, the kind, 3, 8, 1.
    const int open = record.m_bOpen ? 1 : 0;
    return formatIntList({card.m_cardId, card.m_suit, card.m_number, open, static_cast<int>(position.m_posKind),
        position.m_row, position.m_index, open});
}

} // namespace

engine::PlistDictionary encodeSpiderTable(const PosInfo_Spider& table, const SpiderCounters* counters)
{
    engine::PlistDictionary dictionary;
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        writeRow(dictionary, "m_CFieldCell[%d][%d]", column, *table.m_CFieldCell[column]);
    }
    // Home and stock rows are counted from the table itself, while the decoder reads a fixed
    // number of them.
    for (std::size_t row = 0; row < table.m_aHomeCell.size(); ++row) {
        writeRow(dictionary, "m_aHomeCell[%d][%d]", static_cast<int>(row), *table.m_aHomeCell[row]);
    }
    for (std::size_t row = 0; row < table.m_aDeckCell.size(); ++row) {
        writeRow(dictionary, "m_aDeckCell[%d][%d]", static_cast<int>(row), *table.m_aDeckCell[row]);
    }
    // A null pointer leaves all four keys out, and the decoder then does not set its counters.
    if (counters != nullptr) {
        dictionary["score"] = std::to_string(counters->score);
        dictionary["time"] = std::to_string(counters->time);
        dictionary["move"] = std::to_string(counters->move);
        dictionary["lv"] = std::to_string(counters->level);
    }
    return dictionary;
}

DecodedSpiderTable decodeSpiderTable(const engine::PlistDictionary& dictionary)
{
    DecodedSpiderTable decoded;
    decoded.table = PosInfo_Spider::create();
    PosInfo_Spider& table = *decoded.table;
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        readRow(dictionary, "m_CFieldCell[%d][%d]", column, kColumnPlaces, *table.m_CFieldCell[column]);
    }
    for (int row = 0; row < PosInfo_Spider::kHomeRows; ++row) {
        // Indexing is unchecked, so this relies on `create` supplying all the home rows; the stock
        // loop below relies on it in the same way.
        readRow(dictionary, "m_aHomeCell[%d][%d]", row, kHomePlaces, *table.m_aHomeCell[static_cast<std::size_t>(row)]);
    }
    for (int row = 0; row < PosInfo_Spider::kStockRows; ++row) {
        readRow(
            dictionary, "m_aDeckCell[%d][%d]", row, kStockPlaces, *table.m_aDeckCell[static_cast<std::size_t>(row)]);
    }
    const auto score = readInt(dictionary, "score");
    const auto time = readInt(dictionary, "time");
    const auto move = readInt(dictionary, "move");
    const auto level = readInt(dictionary, "lv");
    // The counters are taken together or not at all: a file with score, time and move but no "lv"
    // sets none of them. The braces fill the fields by position, so their order matters.
    if (score && time && move && level) {
        decoded.counters = SpiderCounters{*score, *time, *move, *level};
    }
    return decoded;
}

engine::PlistDictionary encodeSpiderUndo(const UndoStack& stack)
{
    return encodeUndoStack(stack, [](const engine::Ref& record) -> std::optional<std::string> {
        const auto* move = dynamic_cast<const CardMoveInfo_Spider*>(&record);
        // A record that is not a Spider move cannot be written here, and nullopt tells the stack
        // encoder so.
        if (move == nullptr) {
            return std::nullopt;
        }
        return moveText(*move);
    });
}

std::optional<UndoStack> decodeSpiderUndo(const engine::PlistDictionary& dictionary)
{
    // Each list of integers goes through `moveRecord`, so undo places are checked here, before a
    // caller sees the stack.
    return decodeUndoStack(
        dictionary, [](const std::vector<int>& values) -> engine::RefPtr<engine::Ref> { return moveRecord(values); });
}

} // namespace persist
