/*
 * Converts a FreeCell game between memory and a flat dictionary of text values. Encoding writes
 * one key per grid cell, two arrays per undo entry and four numbers; decoding looks up the same
 * key names, so both directions must change together. Undo entries are numbered from 0 without
 * gaps, because decoding stops at the first number it cannot find. The decoder checks the undo
 * records itself but only reports the time and the grid, leaving the caller to judge them before
 * use.
 */
#include "persist/FreecellSaveFormat.h"

#include <algorithm>
#include <cmath>

#include "model/CardInfo_Freecell.h"
#include "persist/RecordText.h"

namespace persist {

namespace {

// Truncation toward zero; a value no cell can hold is written as one that fails the checks on reading.
int cellInt(float value)
{
    // Must come before the cast: converting a NaN or an infinity to int is undefined behaviour.
    if (!std::isfinite(value)) {
        return -2;
    }
    // The clamp keeps the cast within the range of int: 2.9 gives 2, -0.5 gives 0 and 1e9 gives
    // 1000.
    return static_cast<int>(std::trunc(std::clamp(value, -1000.0f, 1000.0f)));
}

// The order suit, number, column, row is the one undoRecord picks apart by index.
std::string recordText(const CardInfo_Freecell& record)
{
    return formatIntList({record.m_suit, record.m_number, record.m_column, record.m_row});
}

// A and B records alike: a cell inside the grid; the card may be -1 (cell emptied) or -2 (kept).
engine::RefPtr<CardInfo_Freecell> undoRecord(const std::string& text)
{
    const auto values = parseIntList(text);
    const int suit = intAt(values, 0);
    const int number = intAt(values, 1);
    const int column = intAt(values, 2);
    const int row = intAt(values, 3);
    const bool cellInGrid = column >= 0 && column < kFreecellColumns && row >= 0 && row < kFreecellRows;
    // "3,12,0,1" is accepted and "4,0,0,0" refused for its suit. A short "2,5" passes as column 0,
    // row 0, because intAt fills missing fields with 0.
    if (!cellInGrid || suit < -2 || suit > 3 || number < -2 || number > 12) {
        return nullptr;
    }
    return CardInfo_Freecell::createWithCardInfo(suit, number, column, row);
}

} // namespace

// Without a null the search ends at end() and the result is the full size. The encoder relies on
// this count when it dereferences each entry.
std::size_t freecellUndoEntriesTaken(const UndoStack& undo)
{
    const auto firstNull = std::find(undo.begin(), undo.end(), nullptr);
    return static_cast<std::size_t>(firstNull - undo.begin());
}

engine::PlistDictionary encodeFreecellSave(
    const FreecellGrid& grid, const UndoStack& undo, const FreecellCounters& counters)
{
    engine::PlistDictionary dictionary;
    for (int column = 0; column < kFreecellColumns; ++column) {
        for (int row = 0; row < kFreecellRows; ++row) {
            const engine::Vec2 cell = grid[column][row];
            // A cell keeps its suit in x and its rank in y, and the text has them in that order.
            dictionary[keyName("card[%d][%d]", column, row)] = formatIntList({cellInt(cell.x), cellInt(cell.y)});
        }
    }
    const std::size_t taken = freecellUndoEntriesTaken(undo);
    for (std::size_t entry = 0; entry < taken; ++entry) {
        const StackGameData& data = *undo[entry];
        // The records go in pairs: a B list shorter than its A list would leave an A string
        // without its B, which no load could read back, so the pairs end with the shorter list.
        std::vector<std::string> aTexts;
        std::vector<std::string> bTexts;
        for (std::size_t index = 0; index < data.m_aACardPostionInfo.size(); ++index) {
            const auto* a = data.recordA<CardInfo_Freecell>(index);
            const auto* b = data.recordB<CardInfo_Freecell>(index);
            if (a == nullptr || b == nullptr) {
                break;
            }
            aTexts.push_back(recordText(*a));
            bTexts.push_back(recordText(*b));
        }
        // An entry without a usable pair still gets two empty arrays, so the numbering has no gap
        // and later entries stay reachable.
        dictionary[keyName("undoInfoA[%d]", static_cast<int>(entry))] = std::move(aTexts);
        dictionary[keyName("undoInfoB[%d]", static_cast<int>(entry))] = std::move(bTexts);
    }
    // The count of entries written, not the size of the stack, so each counted entry has its two
    // keys.
    dictionary["undocount"] = std::to_string(taken);
    dictionary["timecount"] = std::to_string(counters.time);
    dictionary["movecount"] = std::to_string(counters.move);
    dictionary["undonumber"] = std::to_string(counters.undo);
    return dictionary;
}

DecodedFreecellSave decodeFreecellSave(const engine::PlistDictionary& dictionary, const FreecellGrid& previous)
{
    DecodedFreecellSave decoded;
    decoded.time = readInt(dictionary, "timecount");
    decoded.undoCount = readInt(dictionary, "undocount");
    // Each entry is two keys, so the size of the file bounds the entries worth looking for.
    const int entries = std::min(decoded.undoCount.value_or(0), static_cast<int>(dictionary.size()));
    // A missing or negative count gives no rounds, and a count of 1000000 in a file of 70 keys
    // gives at most 70.
    for (int entry = 0; entry < entries; ++entry) {
        const auto aTexts = engine::plistArray(dictionary, keyName("undoInfoA[%d]", entry));
        const auto bTexts = engine::plistArray(dictionary, keyName("undoInfoB[%d]", entry));
        if (!aTexts || !bTexts) {
            // A missing array ends the stack quietly: the entries before it are kept and
            // undoReadable stays true.
            break;
        }
        StackGameData::RecordList a;
        StackGameData::RecordList b;
        for (std::size_t index = 0; index < aTexts->size(); ++index) {
            auto aRecord = undoRecord((*aTexts)[index]);
            auto bRecord = index < bTexts->size() ? undoRecord((*bTexts)[index]) : nullptr;
            if (aRecord == nullptr || bRecord == nullptr) {
                // The break leaves only the inner loop, so the flag carries the failure out. The
                // check after the loop then drops the entries already read as well.
                decoded.undoReadable = false;
                break;
            }
            a.push_back(std::move(aRecord));
            b.push_back(std::move(bRecord));
        }
        if (!decoded.undoReadable) {
            decoded.undo.clear();
            break;
        }
        decoded.undo.push_back(StackGameData::createWithUndoData(&a, &b));
    }

    decoded.grid = previous;
    for (int column = 0; column < kFreecellColumns; ++column) {
        for (int row = 0; row < kFreecellRows; ++row) {
            const auto values = readIntList(dictionary, keyName("card[%d][%d]", column, row));
            if (!values) {
                // Leaves the row loop only. Without card[2][5], column 2 keeps its previous cells
                // from row 5 down, and column 3 is still read.
                break;
            }
            const float suit = static_cast<float>(intAt(*values, 0));
            const float rank = static_cast<float>(intAt(*values, 1));
            decoded.grid[column][row] = engine::Vec2(suit, rank);
        }
    }
    decoded.undoNumber = readInt(dictionary, "undonumber");
    decoded.moveCount = readInt(dictionary, "movecount");
    return decoded;
}

} // namespace persist
