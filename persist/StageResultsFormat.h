#pragma once
// "GameResultSave%d.txt": the best stars and time of every cleared stage of one game.
#include <optional>
#include <vector>

#include "engine/Plist.h"

namespace persist {

struct StageResult {
    int stars = 0;
    int time = 0;
    bool operator==(const StageResult&) const = default;
};

struct DecodedStageResults {
    std::vector<StageResult> results;
    // An entry held stars outside 1-3: reading stopped before it.
    bool damaged = false;
};

// nullopt without "resultGameCount". Reading stops at the first missing entry, so a count larger
// than the entries gives the entries that are there.
std::optional<DecodedStageResults> decodeStageResults(const engine::PlistDictionary& dictionary);
engine::PlistDictionary encodeStageResults(const std::vector<StageResult>& results);
int starTotal(const std::vector<StageResult>& results);

// A stage's best time after a clear, and whether the clear set it. A recorded time that is not
// positive (none yet, or an old or damaged file) is no record, so the clear's time is the best.
// The stage result shows what this gives and the results file keeps it.
struct StageTimeBest {
    int time = 0;
    bool newRecord = false;
};
StageTimeBest stageTimeBest(int recordedTime, int clearTime);

// A new clear against the best so far: stars and time are bests of their own, so the merged
// entry may take the old stars and the new time. nullopt when nothing is better.
std::optional<StageResult> betterStageResult(const StageResult& best, const StageResult& clear);

} // namespace persist
