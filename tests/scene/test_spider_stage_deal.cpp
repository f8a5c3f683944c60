// A Spider stage as the scene deals it: the screened deal is one the solver wins under the
// player's empty-column setting, and retry deals the very same table again.
#include <string>

#include "rules/BoardText.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderSolver.h"
#include "rules/SpiderStageDeal.h"
#include "test_spider_fixture.h"

namespace {

struct StageCase {
    int stage;
    bool emptyColumnDeal;
    int level;
};

class SpiderStageDealTest : public SpiderSceneTest { };

TEST_F(SpiderStageDealTest, AStageDealsATableTheSolverWinsAndRetryDealsItAgain)
{
    // Two and four suits from the first stage of each to the last, with the setting both ways.
    const StageCase cases[] = {{41, true, 2}, {70, false, 2}, {75, true, 2}, {76, false, 3}, {92, false, 3},
        {96, true, 3}, {100, true, 3}, {100, false, 3}};
    for (const StageCase& c : cases) {
        const std::string name = "stage " + std::to_string(c.stage) + (c.emptyColumnDeal ? "" : ", empty deal off");
        launch();
        hGameControl* control = hGameControl::shareInstance();
        control->m_bEmptyDeal = c.emptyColumnDeal;
        control->m_stageIndex = c.stage - 1;
        openSpider(eNowPlay_SpiderStage, 0, true);
        ASSERT_NE(game(), nullptr) << name;
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing) << name;
        ASSERT_EQ(game()->m_level, c.level) << name;
        EXPECT_EQ(tableMismatch(), "") << name;

        const SpiderBoard dealt = spiderBoardOf(table(), c.level);
        ASSERT_TRUE(dealt.isValid()) << name;
        EXPECT_EQ(solveSpider(dealt, SpiderStageDeal::kBudget, c.emptyColumnDeal).verdict, SolveVerdict::Won)
            << name << ":\n"
            << BoardText::spiderText(dealt);

        game()->retryGameInfo();
        settle();
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing) << name;
        EXPECT_EQ(BoardText::spiderText(spiderBoardOf(table(), c.level)), BoardText::spiderText(dealt)) << name;
    }
}

} // namespace
