#pragma once
// The Spider table files (retry and game in progress) and the Spider undo file.
#include <optional>
#include <vector>

#include "engine/Plist.h"
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"
#include "persist/UndoFormat.h"

namespace persist {

// Only the game in progress carries them, all four or none.
struct SpiderCounters {
    int score = 0;
    int time = 0;
    int move = 0;
    int level = 1;
};

engine::PlistDictionary encodeSpiderTable(const PosInfo_Spider& table, const SpiderCounters* counters);

struct DecodedSpiderTable {
    engine::RefPtr<PosInfo_Spider> table;
    // nullopt when any of "score", "time", "move" and "lv" is missing.
    std::optional<SpiderCounters> counters;
};
// Reads what the keys hold; the caller checks the table (PosInfo_Spider::isDeckIntact).
DecodedSpiderTable decodeSpiderTable(const engine::PlistDictionary& dictionary);

engine::PlistDictionary encodeSpiderUndo(const UndoStack& stack);
// nullopt when a record names a place outside the table or a card that does not exist.
std::optional<UndoStack> decodeSpiderUndo(const engine::PlistDictionary& dictionary);

} // namespace persist
