/*
 * Turns game values into what the Java bridge reports: achievement numbers, leader board codes,
 * slot names and the verdict on an ad request. The functions keep no state and call nothing
 * outside, so equal inputs give equal results. An unknown type is answered with an empty list, 0
 * or an empty string.
 */
#include "bridge/BridgeRules.h"
#include "bridge/MessageCodes.h"

#include <array>

namespace {

struct Threshold {
    int achievement;
    int value;
};

// Star totals and counts are reached from below; a time is reached from above (faster is better).
constexpr std::array kStarThresholds{Threshold{0, 3}, Threshold{1, 30}, Threshold{2, 300}, Threshold{3, 1200}};
constexpr std::array kCountThresholds{Threshold{4, 10}, Threshold{5, 100}};
constexpr std::array kTimeThresholds{Threshold{6, 60}, Threshold{7, 180}};

} // namespace

std::vector<int> achievementsReached(int type, int value)
{
    std::vector<int> reached;
    auto atLeast = [&](const auto& thresholds) {
        for (const Threshold& t : thresholds) {
            // Lower thresholds are reported along with the highest: 300 stars give 0, 1 and 2.
            if (value >= t.value) {
                reached.push_back(t.achievement);
            }
        }
    };
    switch (type) {
    case eAchieve_TotalStars:
        atLeast(kStarThresholds);
        break;
    case eAchieve_Count:
        atLeast(kCountThresholds);
        break;
    case eAchieve_ClassicTime:
        // A faster time reaches more: 50 gives 6 and 7, 100 gives just 7, 181 gives none.
        for (const Threshold& t : kTimeThresholds) {
            if (value <= t.value) {
                reached.push_back(t.achievement);
            }
        }
        break;
    default:
        break;
    }
    return reached;
}

int leaderBoardCode(int type)
{
    switch (type) {
    case eLeaderBoard_TotalStars:
        return MessageCode::kLeaderBoardStars;
    case eLeaderBoard_MultiWins:
        return MessageCode::kLeaderBoardMultiWins;
    default:
        return 0;
    }
}

bool advertisementRequestPasses(int drawnNonNegative)
{
    // The sign is tested first because a negative remainder would pass: -7 % 10 is -7, below 4.
    return drawnNonNegative >= 0 && drawnNonNegative % 10 < 4;
}

const char* savedGameName(int kind)
{
    switch (kind) {
    case eSavedGame_Freecell:
        return "Freecell_Result_Standby";
    case eSavedGame_Solitaire:
        return "Solitaire_Result_Standby";
    case eSavedGame_Spider:
        return "Spider_Result_Standby";
    default:
        return "";
    }
}
