// Spider end to end as a player meets it: a stage cleared from the main menu through the stage
// select, and a classic game sent to the background, the process restarted, the game continued
// and undone back to its deal.
#include "StageSelectLookup.h"
#include "engine/Director.h"
#include "spider_solver.h"
#include "stage/StageCardLayer.h"
#include "stage/StageSelectScene.h"
#include "test_spider_fixture.h"

namespace {

// Helpers for tests that cross several scenes. The lookups read the running scene at each call, so
// a pointer they return should be fetched again after a scene change.
class SpiderStageSaveTest : public SpiderSceneTest {
protected:
    static StageSelectScene* stageSelect() { return runningStageSelect(); }
    static StageCardLayer* cardOf(int stageNumber) { return stageCardOf(stageNumber); }

    // Plays a solver's line through the screen, a tap where the tap goes there, a drag otherwise.
    void playToTheEnd()
    {
        spidertest::SpiderSolver solver(400000);
        // The whole line is solved once from the table as it stands. Its columns and places hold
        // only if each earlier move went through, and no single move is checked here; the caller
        // finds out from the game's order at the end.
        const auto line = solver.solve(table());
        ASSERT_TRUE(line);
        for (const auto& move : *line) {
            if (move.fromColumn < 0) {
                ASSERT_TRUE(tapStock());
            } else if (SpiderRules::tapTarget(table(), move.fromColumn, move.fromPlace) == move.toColumn) {
                tapCard(move.fromColumn, move.fromPlace);
            } else {
                dragRun(move.fromColumn, move.fromPlace, move.toColumn);
            }
            // The next move's tap target is read from the table, so the table has to come to rest
            // first.
            settle();
        }
    }
};

TEST_F(SpiderStageSaveTest, StageOneIsClearedFromTheMainMenuWithItsStarsAndUnlocksStageTwo)
{
    launch();
    wait(2.5f);
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_spider.webp"));
    wait(1.0f);
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    wait(0.5f);
    ASSERT_NE(stageSelect(), nullptr);
    ASSERT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SpiderStageSelect);

    StageCardLayer* locked = cardOf(2);
    ASSERT_NE(locked, nullptr);
    const engine::Rect lockedBox = locked->cardItem->getWorldBoundingBox();
    tap(lockedBox.midX(), lockedBox.midY());
    frames(1);
    // One frame is enough for an open tile to bring up the table, as the tap on stage 1 below
    // shows. Finding no game after the same wait means that the tap was ignored.
    ASSERT_EQ(game(), nullptr) << "stage 2 is locked before stage 1 is cleared";

    StageCardLayer* card = cardOf(1);
    ASSERT_NE(card, nullptr);
    const engine::Rect box = card->cardItem->getWorldBoundingBox();
    tap(box.midX(), box.midY());
    frames(1);
    ASSERT_NE(game(), nullptr) << "the stage tile opens the Spider table";
    settle();
    ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SpiderStage);
    // Stage 1: one suit, five runs already home, two stock rows, 19 cards in the columns.
    EXPECT_EQ(game()->m_level, 1);
    int home = 0;
    for (const auto& row : table().m_aHomeCell) {
        home += row->count() > 0 ? 1 : 0;
    }
    EXPECT_EQ(home, 5);
    EXPECT_EQ(SpiderRules::nextStockRow(table()), 1);
    // Copied before play: the limit, then the seconds that must remain for three and for two
    // stars. With 214, 98 and 49, a clear in up to 116 seconds earns three stars, up to 165 two,
    // and a later one earns one.
    const std::array<int, 3> times = game()->m_stageTimes;
    EXPECT_EQ(times, (std::array<int, 3>{214, 98, 49}));
    EXPECT_EQ(tableMismatch(), "");

    wait(3);
    playToTheEnd();
    ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Result);
    ASSERT_NE(game()->getChildByTag(GameUI::kTagResultPopup), nullptr);
    // Read as soon as the game is won, so the stored clear time is compared with the time of the
    // win and not with the clock after the wait.
    const int playTime = game()->m_nTime;
    wait(8);
    hGameControl* control = hGameControl::shareInstance();
    ASSERT_EQ(control->m_stageResults[eCardGame_Spider].size(), 1u);
    const int expectedStars = playTime <= times[0] - times[1] ? 3 : playTime <= times[0] - times[2] ? 2 : 1;
    EXPECT_EQ(control->m_stageResults[eCardGame_Spider][0]->m_starCount, expectedStars);
    EXPECT_EQ(control->m_stageResults[eCardGame_Spider][0]->m_clearTime, playTime);
    EXPECT_EQ(control->m_totalStars[eCardGame_Spider], expectedStars);
    EXPECT_FALSE(control->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider)) << "stages are not saved";

    // Back to the stage select through the menus: stage 2 is open now.
    ASSERT_TRUE(tapImage("result/result_btn_menu.webp"));
    wait(0.6f);
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    wait(0.5f);
    ASSERT_NE(stageSelect(), nullptr);
    StageCardLayer* next = cardOf(2);
    ASSERT_NE(next, nullptr);
    const engine::Rect nextBox = next->cardItem->getWorldBoundingBox();
    tap(nextBox.midX(), nextBox.midY());
    frames(1);
    ASSERT_NE(game(), nullptr) << "stage 2 opens once stage 1 is cleared";
    // Stage indexes start at 0, so stage 2 is index 1.
    EXPECT_EQ(control->m_stageIndex, 1);
}

TEST_F(SpiderStageSaveTest, BackgroundRestartContinueAndUndoAllTheWayFindsTheDealtTable)
{
    openSpider(eNowPlay_SpiderClassic, 0);
    // Seeded after the scene is open and just before the level choice, so random numbers drawn on
    // opening cannot change the deal.
    engine::seedSharedRandom(9);
    chooseLevel(2);
    ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    const auto dealt = spidertest::shapeOf(table());

    // Twenty moves of a winning line, a stock deal among them.
    spidertest::SpiderSolver solver(400000);
    const auto line = solver.solve(table());
    ASSERT_TRUE(line);
    int played = 0;
    bool dealtStock = false;
    for (const auto& move : *line) {
        // Both conditions must hold. A line whose first stock deal comes at move 26 is played for
        // 26 moves, because undoing a stock deal has to be part of the way back.
        if (played >= 20 && dealtStock) {
            break;
        }
        if (move.fromColumn < 0) {
            ASSERT_TRUE(tapStock());
            dealtStock = true;
        } else {
            // Moves between columns are drags throughout, so the target is the one in the line
            // whatever a tap would have picked.
            dragRun(move.fromColumn, move.fromPlace, move.toColumn);
        }
        settle();
        ++played;
    }
    wait(1);
    const auto before = spidertest::shapeOf(table());
    const int moves = game()->m_nMove;
    const int time = game()->m_nTime;
    const std::size_t entries = game()->m_pUndoList.size();
    ASSERT_EQ(moves, played);

    // The background call comes before the restart because it is the last chance to save. What is
    // compared afterwards was copied into local values, as the old scene does not outlive the
    // process.
    AppDelegate::instance().applicationDidEnterBackground();
    restartProcess();
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
    openGame(eNowPlay_SpiderClassic, true);
    ASSERT_NE(game()->getChildByTag(GameUI::kTagSavedGameNotice), nullptr) << "the continue question";
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp")) << "no: continue the saved game";
    settle();
    ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    EXPECT_EQ(game()->m_level, 2);
    EXPECT_EQ(spidertest::shapeOf(table()), before);
    EXPECT_EQ(game()->m_nMove, moves);
    EXPECT_GE(game()->m_nTime, time - 10) << "the last periodic save or the background save";
    EXPECT_EQ(game()->m_pUndoList.size(), entries);
    EXPECT_EQ(tableMismatch(), "");

    int presses = 0;
    // The limit keeps the loop from running forever if a press no longer shortens the undo list.
    while (!game()->m_pUndoList.empty() && presses < 500) {
        ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
        settle();
        ++presses;
    }
    EXPECT_EQ(presses, played) << "one press per move";
    EXPECT_EQ(spidertest::shapeOf(table()), dealt);
    EXPECT_EQ(tableMismatch(), "");
    // No undo was used before the restart, so the counter equals the presses made here.
    EXPECT_EQ(game()->m_nBack, presses);
}

} // namespace
