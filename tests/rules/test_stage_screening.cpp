// The draw-until-won loop every game's stage screening runs.
#include <gtest/gtest.h>

#include "rules/StageScreening.h"

namespace {

struct Case {
    const char* name;
    // The draw whose deal is first won; 0 for none.
    int firstWon;
    int maxDraws;
    // Expected for both the returned count and the number of deals, since each draw deals once.
    int drawsUsed;
    // Equals drawsUsed when a tested deal wins, and is one less when the bound ends the loop: with
    // six draws and no win, five are tested.
    int dealsTested;
};

TEST(StageScreening, DrawsUntilADealIsWonAndLetsTheLastStandUntested)
{
    const Case cases[] = {
        {"the first deal is won", 1, 6, 1, 1},
        {"the fourth deal is won", 4, 6, 4, 4},
        {"no deal is won: the sixth stands untested", 0, 6, 6, 5},
        {"a win on the last draw is never asked for", 6, 6, 6, 5},
        {"a bound of one deals once and tests nothing", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        int dealt = 0;
        int tested = 0;
        const int used = StageScreening::drawUntilWon([&] { ++dealt; },
            [&] {
                ++tested;
                // The deal has to come before its test: dealt then numbers the draw being judged,
                // and a firstWon of 0 never matches.
                return dealt == c.firstWon;
            },
            c.maxDraws);
        EXPECT_EQ(used, c.drawsUsed) << c.name;
        EXPECT_EQ(dealt, c.drawsUsed) << c.name;
        EXPECT_EQ(tested, c.dealsTested) << c.name;
    }
}

} // namespace
