/*
 * Reads the freecell stage table from the test assets, deals each of its 100 stages and has the
 * solver confirm that the table can be won.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Random.h"
#include "persist/StageTableFormat.h"
#include "rules/FreecellRules.h"
#include "rules/FreecellSolver.h"
#include "rules/FreecellStageDeal.h"

namespace {

std::vector<persist::StageLine> freecellStages()
{
    std::ifstream file(std::string(ORVANTA_TEST_ASSETS) + "/stageinfotxt/stagedata0.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    auto lines = persist::parseStageTable(text.str());
    persist::padStageLines(lines, persist::stageValueCount(0));
    return lines;
}

TEST(FreecellStageDeal, EveryStageDealsATableTheSolverWins)
{
    const auto stages = freecellStages();
    ASSERT_EQ(stages.size(), 100u);
    const FreecellRandom random = [] { return engine::randomIntInRange(0, INT_MAX); };
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        const std::string name = "stage " + std::to_string(stage + 1);
        const auto shape = FreecellDeal::stageShape(stages[stage]);
        ASSERT_TRUE(shape) << name;
        // Seeding by stage number gives each stage the same draws on every run, whatever the
        // stages before it used up.
        engine::seedSharedRandom(static_cast<std::uint32_t>(stage + 1));
        int draws = 0;
        const FreecellTable table = FreecellStageDeal::dealWinnable(*shape, random, &draws);
        // Reaching the maximum would mean the dealing gave up, so the count must stay below it.
        EXPECT_LT(draws, FreecellStageDeal::kMaxDraws) << name << " never found a win";
        EXPECT_TRUE(FreecellRules::isDeckIntact(table)) << name;
        // Solved afresh with the dealer's own budget, so a win found while dealing must be found
        // again here.
        EXPECT_EQ(solveFreecell(table, FreecellStageDeal::kBudget).verdict, SolveVerdict::Won) << name;
    }
}

} // namespace
