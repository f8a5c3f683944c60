/*
 * Drives the stage select scene and the star timer panel through the engine's own scenes, touches
 * and waits, then reads back their state. The stage select tests save a number of cleared stages
 * first and then build the scene, so start row, card states and star totals can be worked out from
 * that number. The timer tests put a panel alone in an empty scene and feed it seconds by hand.
 * Both depend on running frames after a scene is replaced, before the new scene is inspected.
 */
#include "SceneFixture.h"
#include "engine/Label.h"
#include "menus/SubMenuScene.h"
#include "stage/StageCardLayer.h"
#include "stage/StageSelectScene.h"
#include "stage/StageTimePannelLayer.h"

namespace {

// Looks only at the first child of the running scene. Null means another screen is showing, which
// the back key test uses as its proof of having left.
StageSelectScene* stageSelect()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene && scene->getChildrenCount() ? dynamic_cast<StageSelectScene*>(scene->getChildren().front().get())
                                              : nullptr;
}

StageCardLayer* cardOf(StageSelectScene* select, int stageNumber)
{
    // Stage numbers start at 1 and rows at 0, four cards to a row: stage 13 gives 12 / 4 = row 3,
    // stage 100 gives 99 / 4 = row 24.
    const long row = (stageNumber - 1) / 4;
    engine::TableViewCell* cell = select->tableView->cellAtIndex(row);
    if (cell == nullptr) {
        return nullptr;
    }
    for (const auto& child : cell->getChildren()) {
        if (auto* card = dynamic_cast<StageCardLayer*>(child.get()); card && card->stageNumber == stageNumber) {
            return card;
        }
    }
    return nullptr;
}

} // namespace

class StageSelectTest : public SceneTest {
protected:
    void openStageSelect(int cleared)
    {
        launch();
        hGameControl* control = hGameControl::shareInstance();
        // Saved stages are indexed from 0, so `cleared` = 13 saves indexes 0 to 12, shown as cards
        // 1 to 13. Stars cycle 1, 2, 3 and each time differs by a second.
        for (int stage = 0; stage < cleared; ++stage) {
            control->saveStageResult(eCardGame_Solitaire, stage, 1 + stage % 3, 60 + stage);
        }
        control->m_nowPlayGameKind = eNowPlay_SolitaireStageSelect;
        engine::Director::instance().replaceScene(StageSelectScene::scene());
        frames(1);
        // A fatal assertion needs a function returning void, so the scene is fetched again by each
        // test instead of being returned here.
        ASSERT_NE(stageSelect(), nullptr);
    }

    // Collects the digit labels that are direct children of the scene, in child order: stars
    // earned first, then the most that can be earned.
    std::vector<std::string> panelDigits()
    {
        std::vector<std::string> texts;
        for (const auto& child : stageSelect()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child.get())) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
};

TEST_F(StageSelectTest, NoStageClearedOpensAtTheFirstRowWithOnlyStageOneOpen)
{
    openStageSelect(0);
    StageSelectScene* select = stageSelect();
    ASSERT_EQ(hGameControl::shareInstance()->getStageList(eCardGame_Solitaire)->size(), 100u);
    EXPECT_EQ(select->startRow, 0);
    EXPECT_EQ(select->tableView->getContentOffset(), engine::Vec2(0, 0));
    EXPECT_EQ(cardOf(select, 1)->state(), StageCardState::Next);
    for (int stage : {2, 10, 50, 100}) {
        EXPECT_EQ(cardOf(select, stage)->state(), StageCardState::Locked) << stage;
        EXPECT_FALSE(cardOf(select, stage)->cardItem->isEnabled()) << stage;
    }
    // 100 stages at three stars each make the 300.
    EXPECT_EQ(panelDigits(), (std::vector<std::string>{"0000", "0300"}));
    // The stage select plays no music.
    EXPECT_FALSE(m_sounds->isMusicPlaying());
}

TEST_F(StageSelectTest, ThirteenClearedOpensWithRowThreeAtTheBottom)
{
    openStageSelect(13);
    StageSelectScene* select = stageSelect();
    // 13 cleared stages fill three rows, so the next one to play is in row 13 / 4 = 3.
    EXPECT_EQ(select->startRow, 3);
    // Rows are 150 points high and stack upwards, so moving row 3 to the bottom takes an offset of
    // -3 * 150.
    EXPECT_EQ(select->tableView->getContentOffset(), engine::Vec2(0, -450));
    // Row 3's cards sit at the bottom edge of the list (the table stands 10 points up).
    StageCardLayer* card13 = cardOf(select, 13);
    EXPECT_NEAR(card13->cardItem->getWorldBoundingBox().minY(), 10, 1.0f);
    EXPECT_EQ(card13->state(), StageCardState::Cleared);
    EXPECT_EQ(cardOf(select, 14)->state(), StageCardState::Next);
    EXPECT_EQ(cardOf(select, 15)->state(), StageCardState::Locked);
    EXPECT_EQ(panelDigits()[0], "0025"); // 1, 2, 3 repeating over 13 stages
}

TEST_F(StageSelectTest, NinetyNineClearedOpensAtRowTwentyOne)
{
    openStageSelect(99);
    // Stage 100 is in row 24, but the list stops at row 21 so that the last four rows, 21 to 24,
    // stay in view. The offset is -21 * 150 = -3150.
    EXPECT_EQ(stageSelect()->startRow, 21);
    EXPECT_EQ(stageSelect()->tableView->getContentOffset(), engine::Vec2(0, -3150));
    EXPECT_EQ(cardOf(stageSelect(), 100)->state(), StageCardState::Next);
}

TEST_F(StageSelectTest, BackButtonAndBackKeyReturnToTheSubMenu)
{
    openStageSelect(0);
    keyBack();
    frames(1);
    EXPECT_EQ(stageSelect(), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);

    // The back key has already changed the game kind, so it is set again; otherwise the second
    // check would pass without the button doing anything.
    hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SolitaireStageSelect;
    engine::Director::instance().replaceScene(StageSelectScene::scene());
    frames(1);
    ASSERT_TRUE(tapImage("global/global_btn_back.webp"));
    frames(1);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
}

TEST_F(StageSelectTest, AFingerThatMovesSixPointsDoesNotStartTheStageButFiveDoes)
{
    openStageSelect(0);
    StageCardLayer* card = cardOf(stageSelect(), 1);
    const engine::Rect box = card->cardItem->getWorldBoundingBox();
    const engine::Vec2 centre(box.midX(), box.midY());
    engine::Director& director = engine::Director::instance();
    // The six-point touch goes first because a successful tap changes the game kind. No frame runs
    // before the checks, so the change must happen while the Ended touch is handled.
    director.injectTouch(engine::TouchPhase::Began, 0, centre);
    director.injectTouch(engine::TouchPhase::Moved, 0, centre + engine::Vec2(6, 0));
    director.injectTouch(engine::TouchPhase::Ended, 0, centre + engine::Vec2(6, 0));
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStageSelect);
    director.injectTouch(engine::TouchPhase::Began, 0, centre);
    director.injectTouch(engine::TouchPhase::Moved, 0, centre + engine::Vec2(0, -5));
    director.injectTouch(engine::TouchPhase::Ended, 0, centre + engine::Vec2(0, -5));
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStage);
    // Card 1 is stage index 0.
    EXPECT_EQ(hGameControl::shareInstance()->m_stageIndex, 0);
}

TEST_F(StageSelectTest, DraggingFromACardScrollsTheList)
{
    openStageSelect(0);
    StageCardLayer* card = cardOf(stageSelect(), 2);
    const engine::Rect box = card->cardItem->getWorldBoundingBox();
    drag({box.midX(), box.midY()}, {box.midX(), box.midY() - 200}, 10);
    // The finger moves down 200 points and the list follows it; the looser bound of 150 leaves
    // room for movement that doesn't scroll.
    EXPECT_LT(stageSelect()->tableView->getContentOffset().y, -150);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStageSelect);
}

class StageTimerTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        launch();
        scene = engine::Scene::create();
        engine::Director::instance().replaceScene(scene);
        frames(1);
        // The three times are the limit, 300 s, and the star marks, 200 s and 100 s.
        panel = StageTimePannelLayer::create([] { return StageTimes{300, 200, 100}; });
        scene->addChild(panel);
    }
    // Tags 701 to 703 are stars 1 to 3; 255 is lit and 0 is out.
    int litOpacity(int tag) { return panel->getChildByTag(tag)->getOpacity(); }
    // The HUD's one-second tick, from `from` to `to` seconds.
    void playSeconds(int from, int to)
    {
        for (int second = from; second <= to; ++second) {
            wait(1.0f);
            panel->setTime(second);
        }
        wait(0.6f);
    }
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<StageTimePannelLayer> panel;
};

TEST_F(StageTimerTest, AllThreeStarsLightDuringTheFirstFill)
{
    wait(0.5f);
    EXPECT_EQ(panel->getEnableStar(), 1); // star 1 lit, the fill has not reached a third for long
    wait(1.2f);
    EXPECT_EQ(litOpacity(701), 255);
    EXPECT_EQ(litOpacity(702), 255);
    EXPECT_EQ(litOpacity(703), 255);
    EXPECT_EQ(panel->getEnableStar(), 3);
    EXPECT_FLOAT_EQ(panel->timeGauge->getPercentage(), 100);
}

TEST_F(StageTimerTest, StarThreeGoesOutAtOneHundredAndThreeSecondsAndStarTwoAtTwoHundredAndTwo)
{
    // Gives the opening fill time to light the stars before the clock starts.
    wait(1.5f);
    playSeconds(1, 102);
    EXPECT_EQ(panel->getEnableStar(), 3) << "still 66 percent at 101 and 102 s";
    // At 102 s, 198 of 300 s remain, exactly 66 percent. At 103 s it is 197, or 65.7 percent, and
    // star 3 goes out.
    playSeconds(103, 103);
    EXPECT_EQ(litOpacity(703), 0);
    EXPECT_EQ(panel->getEnableStar(), 2);
    playSeconds(104, 201);
    EXPECT_EQ(panel->getEnableStar(), 2);
    // The same happens near a third: 201 s leaves 99 of 300, exactly 33 percent, while 202 s
    // leaves 98, or 32.7 percent.
    playSeconds(202, 202);
    EXPECT_EQ(panel->getEnableStar(), 1);
    EXPECT_EQ(litOpacity(701), 255);
}

TEST_F(StageTimerTest, PastTheLimitTheGaugeEmptiesAtOnceAndResetLightsAllStarsAgain)
{
    wait(1.5f);
    panel->setTime(300);
    wait(0.3f);
    EXPECT_FLOAT_EQ(panel->timeGauge->getPercentage(), 0);
    panel->setTime(301);
    // Beyond the limit the gauge is set directly, with no action left running to move it.
    EXPECT_EQ(panel->timeGauge->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(panel->timeGauge->getPercentage(), 0);
    wait(1.0f);
    // Star 1 stays lit even when the time has run out.
    EXPECT_EQ(panel->getEnableStar(), 1);
    panel->resetStar();
    EXPECT_EQ(panel->elapsedTime, 0);
    // Resetting plays the fill again, so the wait matches the 0.5 + 1.2 s of the first fill test.
    wait(1.7f);
    EXPECT_EQ(panel->getEnableStar(), 3);
}
