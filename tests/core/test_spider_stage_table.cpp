// The shipped Spider stage table: every line is a deal the game can make.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "persist/StageTableFormat.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderRules.h"

namespace {

// If the file cannot be opened the text stays empty, and the caller's check for 100 stages is
// where that shows.
std::vector<persist::StageLine> spiderStages()
{
    std::ifstream in(std::string(ORVANTA_TEST_ASSETS) + "/stageinfotxt/stagedata2.txt");
    std::stringstream text;
    text << in.rdbuf();
    return persist::parseStageTable(text.str());
}

TEST(SpiderStageTable, EveryStageDealsTheWholeDeckAsItsLineSays)
{
    const auto stages = spiderStages();
    ASSERT_EQ(stages.size(), 100u);
    // The fixed seed repeats the same shuffles on each run, so a failing stage can be reproduced.
    std::mt19937 random(2);
    for (std::size_t n = 0; n < stages.size(); ++n) {
        SCOPED_TRACE("stage " + std::to_string(n + 1));
        const auto description = SpiderDeal::fromList(stages[n]);
        ASSERT_TRUE(description);
        ASSERT_TRUE(description->stageTimes);
        const auto& times = *description->stageTimes;
        EXPECT_GT(times[0], times[1]) << "the limit leaves room for three stars";
        EXPECT_GT(times[1], times[2]) << "three stars ask for more spare time than two";
        EXPECT_GT(times[2], 0);

        const auto digits = SpiderDeal::completedSuitDigits(description->completedSuits);
        int columnCards = 0;
        for (const int count : description->columnCounts) {
            EXPECT_GT(count, 0) << "no column starts empty";
            columnCards += count;
        }
        // Every card is accounted for: 13 per completed suit, 10 per stock row, and the rest in
        // the columns. One completed suit and five stock rows, for example, leave 104 - 13 - 50 =
        // 41 column cards.
        EXPECT_EQ(13 * static_cast<int>(digits.size()) + 10 * description->stockRows + columnCards, 104);

        // The mask keeps 31 bits, so the cast to int cannot turn negative.
        const auto table
            = SpiderDeal::shuffle(*description, [&random] { return static_cast<int>(random() & 0x7fffffff); });
        ASSERT_TRUE(table);
        EXPECT_TRUE(table->isDeckIntact());
        EXPECT_EQ(table->cardCount(), 104);
        // Only full rows of 13 count, so a digit that produced no complete suit would lower the
        // total.
        int homeRows = 0;
        for (const auto& row : table->m_aHomeCell) {
            homeRows += row->count() == 13 ? 1 : 0;
        }
        EXPECT_EQ(homeRows, static_cast<int>(digits.size())) << "each digit names a suit the level has";
        EXPECT_FALSE(SpiderRules::isGameOver(*table));
    }
}

} // namespace
