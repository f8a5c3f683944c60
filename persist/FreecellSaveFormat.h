#pragma once
// "SaveKind_NowClassicMode_Freecell.plist": the grid, the undo stack and the three counters.
#include <optional>
#include <vector>

#include "engine/Plist.h"
#include "model/FreecellGrid.h"
#include "model/StackGameData.h"
#include "persist/UndoFormat.h"

namespace persist {

// A save of 100 hours or more (or of a negative time) is thrown away when it is read.
inline constexpr int kFreecellTimeLimit = 359999;

struct FreecellCounters {
    int time = 0;
    int move = 0;
    int undo = 0;
};

// The entries are taken until the end of the stack or its first null entry.
engine::PlistDictionary encodeFreecellSave(
    const FreecellGrid& grid, const UndoStack& undo, const FreecellCounters& counters);
// How many undo entries encodeFreecellSave takes from a stack.
std::size_t freecellUndoEntriesTaken(const UndoStack& undo);

struct DecodedFreecellSave {
    std::optional<int> time;
    std::optional<int> undoCount;
    UndoStack undo;
    // False when an undo record names a cell outside the grid or a card that does not exist.
    bool undoReadable = true;
    // The cells read over `previous`: a missing key ends its column, the cells below keep their value.
    FreecellGrid grid;
    std::optional<int> undoNumber;
    std::optional<int> moveCount;
};
DecodedFreecellSave decodeFreecellSave(const engine::PlistDictionary& dictionary, const FreecellGrid& previous);

} // namespace persist
