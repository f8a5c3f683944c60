// Spider's answers to the HUD, the pause and notice popups and the application's lifecycle.
#include "menus/SubMenuScene.h"
#include "spider_solver.h"
#include "test_spider_fixture.h"

namespace {

class SpiderPopupsTest : public SpiderSceneTest { };

TEST_F(SpiderPopupsTest, BackKeyOnTheLevelChoiceLeavesForTheSpiderMenu)
{
    openSpider(eNowPlay_SpiderClassic);
    ASSERT_TRUE(game()->isSuitLevelChoiceShown());
    EXPECT_EQ(game()->m_gameOrder, eSpiderOrder_LevelSelect);
    keyBack();
    frames(2);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SpiderMenu);
    engine::Scene* running = engine::Director::instance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<SubMenuScene*>(running->getChildren().front().get()), nullptr);
}

TEST_F(SpiderPopupsTest, ThePauseOverTheLevelChoiceGoesBackToIt)
{
    openSpider(eNowPlay_SpiderClassic);
    ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
    frames(2);
    ASSERT_NE(game()->getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(game()->m_gameOrder, eSpiderOrder_LevelSelect) << "nothing to pause yet";
    keyBack();
    frames(2);
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_TRUE(game()->isSuitLevelChoiceShown());
    chooseLevel(1);
    EXPECT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
}

TEST_F(SpiderPopupsTest, ReturningToTheForegroundPausesAndThePeriodicSaveKeepsTheGame)
{
    openSpider(eNowPlay_SpiderClassic, 2);
    hGameControl* control = hGameControl::shareInstance();
    EXPECT_FALSE(control->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
    wait(6);
    EXPECT_TRUE(control->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider)) << "saved at 5 seconds of play";
    EXPECT_EQ(control->m_savedLevel_Spider, 2);
    EXPECT_EQ(control->m_savedTime_Spider, 5);

    AppDelegate::instance().applicationDidEnterBackground();
    AppDelegate::instance().applicationWillEnterForeground();
    wait(0.2f);
    EXPECT_NE(game()->getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(game()->m_gameOrder, eSpiderOrder_Paused);
    const int seconds = game()->m_nTime;
    wait(3);
    EXPECT_EQ(game()->m_nTime, seconds) << "the clock holds while paused";
}

TEST_F(SpiderPopupsTest, BackKeyOnTheContinueQuestionContinuesTheSavedGame)
{
    openSpider(eNowPlay_SpiderClassic, 3);
    tapStock();
    settle();
    wait(5);
    const auto played = spidertest::shapeOf(table());
    AppDelegate::instance().applicationDidEnterBackground();
    restartProcess();
    openGame(eNowPlay_SpiderClassic, true);
    ASSERT_NE(game()->getChildByTag(GameUI::kTagSavedGameNotice), nullptr);
    keyBack();
    frames(1);
    settle();
    EXPECT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    EXPECT_EQ(game()->m_level, 3);
    EXPECT_EQ(spidertest::shapeOf(table()), played);
    EXPECT_EQ(game()->m_pUndoList.size(), 1u);
}

TEST_F(SpiderPopupsTest, YesToANewGameForgetsTheSavedOneAndShowsTheLevelChoice)
{
    openSpider(eNowPlay_SpiderClassic, 1);
    wait(6);
    restartProcess();
    openGame(eNowPlay_SpiderClassic, true);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    frames(2);
    EXPECT_TRUE(game()->isSuitLevelChoiceShown());
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
    chooseLevel(3);
    EXPECT_EQ(game()->m_level, 3);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderPopupsTest, ASavedTableWithoutTheWholeDeckIsNotPlayedOn)
{
    openSpider(eNowPlay_SpiderClassic, 2);
    wait(6);
    restartProcess();
    hGameControl* control = hGameControl::shareInstance();
    ASSERT_TRUE(control->m_pNowClassic_Spider);
    control->m_pNowClassic_Spider->m_CFieldCell[0]->m_pCards.clear();
    openGame(eNowPlay_SpiderClassic, true);
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp")) << "continue";
    frames(2);
    EXPECT_TRUE(game()->isSuitLevelChoiceShown()) << "a new game is chosen instead";
    EXPECT_EQ(table().cardCount(), 0);
}

TEST_F(SpiderPopupsTest, AStageGameIsNotSavedWhenTheApplicationLeaves)
{
    launch();
    hGameControl::shareInstance()->m_stageIndex = 4;
    openGame(eNowPlay_SpiderStage, true);
    settle();
    ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    wait(6);
    AppDelegate::instance().applicationDidEnterBackground();
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_RetryStageMode_Spider));
}

} // namespace

namespace {

class SpiderPausePopupTest : public SpiderSceneTest {
protected:
    void answerThroughThePause(const char* button)
    {
        ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
        frames(2);
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Paused);
        ASSERT_TRUE(tapImage(button));
        frames(2);
        ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
        frames(2);
        settle();
    }
};

TEST_F(SpiderPausePopupTest, RetryFromThePauseDealsTheSameCardsAgainWithFreshCounters)
{
    openSpider(eNowPlay_SpiderClassic, 2);
    const auto dealt = spidertest::shapeOf(table());
    tapStock();
    settle();
    wait(3);
    answerThroughThePause("game/gamepause_btn_retry.webp");
    EXPECT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    EXPECT_EQ(spidertest::shapeOf(table()), dealt);
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderPausePopupTest, NewGameFromThePauseAsksForTheLevelAgain)
{
    openSpider(eNowPlay_SpiderClassic, 2);
    wait(6);
    answerThroughThePause("game/gamepause_btn_newgame.webp");
    EXPECT_TRUE(game()->isSuitLevelChoiceShown());
    EXPECT_EQ(table().cardCount(), 0);
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
    chooseLevel(1);
    EXPECT_EQ(game()->m_level, 1);
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderPausePopupTest, TheHomeCellSideSettingSwapsTheStockAndTheHomeRows)
{
    for (const int side : {1, 0}) {
        SCOPED_TRACE("side " + std::to_string(side));
        launch();
        hGameControl::shareInstance()->m_homeCellPosition = side;
        openSpider(eNowPlay_SpiderClassic, 1, true);
        const CardInfo_Spider* top = table().m_aDeckCell[4]->lastCardInfo();
        const float stockX = game()->imgOf(top)->m_restPoint.x;
        EXPECT_FLOAT_EQ(stockX, side == 1 ? 480.0f - (30 + 25 * 4) : 30 + 25 * 4);
        const auto home = PosData::createWithPosData(ePosData_Home, 0, 0);
        EXPECT_FLOAT_EQ(game()->getImgPos(home.get()).x, side == 1 ? 30.0f : 450.0f);
        SpiderGameScene::destroyInstance();
        resetServices();
    }
}

} // namespace
