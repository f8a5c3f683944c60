/*
 * Turns a game's stage results into a dictionary and back, and decides what a new clear improves.
 * Entries are keyed by position beside a separate count, so decoding walks from stage 0 and stops
 * at the first gap or bad entry. Merging treats stars and time apart, with the time rule kept in
 * one function.
 */
#include "persist/StageResultsFormat.h"

#include <algorithm>

#include "persist/RecordText.h"

namespace persist {

std::optional<DecodedStageResults> decodeStageResults(const engine::PlistDictionary& dictionary)
{
    const auto count = readInt(dictionary, "resultGameCount");
    if (!count) {
        return std::nullopt;
    }
    DecodedStageResults decoded;
    for (int index = 0; index < *count; ++index) {
        const auto values = readIntList(dictionary, keyName("stage[%d]", index));
        if (!values) {
            // A gap ends the list without marking it damaged.
            break;
        }
        const StageResult result{intAt(*values, 0), intAt(*values, 1)};
        // Stops instead of skipping, because later results would slide onto the wrong stage. If
        // stage[2] holds 4 stars, only stage[0] and stage[1] are returned.
        if (result.stars < 1 || result.stars > 3) {
            decoded.damaged = true;
            break;
        }
        decoded.results.push_back(result);
    }
    return decoded;
}

engine::PlistDictionary encodeStageResults(const std::vector<StageResult>& results)
{
    engine::PlistDictionary dictionary;
    for (std::size_t index = 0; index < results.size(); ++index) {
        dictionary[keyName("stage[%d]", static_cast<int>(index))]
            = formatIntList({results[index].stars, results[index].time});
    }
    dictionary["resultGameCount"] = std::to_string(results.size());
    return dictionary;
}

int starTotal(const std::vector<StageResult>& results)
{
    int total = 0;
    for (const auto& result : results) {
        total += result.stars;
    }
    return total;
}

StageTimeBest stageTimeBest(int recordedTime, int clearTime)
{
    // An equal time is no new record: 90 against 90 gives false, while 120 against a recorded 0
    // gives 120 and true.
    if (recordedTime <= 0 || clearTime < recordedTime) {
        return {clearTime, true};
    }
    return {recordedTime, false};
}

// With a best of 2 stars in 90, a clear of 3 stars in 120 gives 3 stars in 90.
std::optional<StageResult> betterStageResult(const StageResult& best, const StageResult& clear)
{
    const StageTimeBest time = stageTimeBest(best.time, clear.time);
    if (best.stars >= clear.stars && !time.newRecord) {
        return std::nullopt;
    }
    return StageResult{std::max(best.stars, clear.stars), time.time};
}

} // namespace persist
