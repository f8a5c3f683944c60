/*
 * Pins down the bridge's rule functions as input-to-output tables: each test calls free functions
 * with values at and around their edges, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bridge/BridgeRules.h"

namespace {

struct AchievementCase {
    int type;
    int value;
    std::vector<int> expected;
};

TEST(BridgeRulesTest, AchievementThresholds)
{
    // A lower classic time reaches more, unlike the other two kinds: 60 gives {6, 7}, 61 loses 6
    // and 181 gives nothing. The vectors must match in order as well as in content.
    const AchievementCase cases[] = {
        {eAchieve_TotalStars, 0, {}},
        {eAchieve_TotalStars, 2, {}},
        {eAchieve_TotalStars, 3, {0}},
        {eAchieve_TotalStars, 35, {0, 1}},
        {eAchieve_TotalStars, 299, {0, 1}},
        {eAchieve_TotalStars, 300, {0, 1, 2}},
        {eAchieve_TotalStars, 1200, {0, 1, 2, 3}},
        {eAchieve_Count, 9, {}},
        {eAchieve_Count, 10, {4}},
        {eAchieve_Count, 100, {4, 5}},
        {eAchieve_ClassicTime, 60, {6, 7}},
        {eAchieve_ClassicTime, 61, {7}},
        {eAchieve_ClassicTime, 180, {7}},
        {eAchieve_ClassicTime, 181, {}},
        {eAchieve_ClassicTime, 200, {}},
        {3, 5000, {}},
        {-1, 5000, {}},
    };
    for (const AchievementCase& c : cases) {
        EXPECT_EQ(achievementsReached(c.type, c.value), c.expected) << "type " << c.type << " value " << c.value;
    }
}

TEST(BridgeRulesTest, LeaderBoardCodes)
{
    EXPECT_EQ(leaderBoardCode(eLeaderBoard_TotalStars), 74);
    EXPECT_EQ(leaderBoardCode(eLeaderBoard_MultiWins), 75);
    for (int type : {0, 3, -1, 99}) {
        EXPECT_EQ(leaderBoardCode(type), 0) << type;
    }
}

TEST(BridgeRulesTest, AdvertisementPassesOnFourOfTenResidues)
{
    int passing = 0;
    // Ten consecutive draws cover each last digit once, so four passes mean that 40 percent of the
    // non-negative residues get through.
    for (int drawn = 1000; drawn < 1010; ++drawn) {
        passing += advertisementRequestPasses(drawn) ? 1 : 0;
    }
    EXPECT_EQ(passing, 4);
    EXPECT_TRUE(advertisementRequestPasses(0));
    EXPECT_TRUE(advertisementRequestPasses(2147483643));
    EXPECT_FALSE(advertisementRequestPasses(2147483647));
    // In C++ -7 % 10 is -7, so a bare "remainder below a limit" test would let this draw pass.
    EXPECT_FALSE(advertisementRequestPasses(-7)) << "a negative draw never passes";
}

TEST(BridgeRulesTest, SavedGameNames)
{
    EXPECT_STREQ(savedGameName(eSavedGame_Freecell), "Freecell_Result_Standby");
    EXPECT_STREQ(savedGameName(eSavedGame_Solitaire), "Solitaire_Result_Standby");
    EXPECT_STREQ(savedGameName(eSavedGame_Spider), "Spider_Result_Standby");
    // An unknown kind must yield an empty string; EXPECT_STREQ would report a null pointer as
    // different.
    EXPECT_STREQ(savedGameName(3), "");
}

} // namespace
