// The two-player panel: waiting panel and give-up, flags and names, gauges, race clock.
#include "bridge/hNetworkMessage.h"
#include "engine/TreeDump.h"
#include "results/ResultLayer.h"
#include "test_hud_fixture.h"

namespace {
// Logs the result instead of opening the result popup, so the race tests can check the bare code
// and how often it was sent.
class RaceHud : public HudTestScene {
public:
    // Hides the base class's create(), which would build a plain HudTestScene without the result
    // log.
    static engine::RefPtr<RaceHud> create()
    {
        engine::RefPtr<RaceHud> scene(new RaceHud());
        if (!scene->init()) {
            return nullptr;
        }
        scene->setGameUI();
        return scene;
    }
    void openMultiResult(int result) override { results.push_back(result); }
    std::vector<int> results;
};

class HudRaceTest : public HudTest {
protected:
    // Repeats the steps of open() for the derived scene. m_hud and m_race then point to the same
    // object, so the fixture's helpers work on the race as well.
    RaceHud& openRace()
    {
        hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SolitaireMulti;
        m_scene = engine::Scene::create();
        m_race = RaceHud::create();
        m_hud = m_race;
        m_scene->addChild(m_race);
        engine::Director::instance().runWithScene(m_scene);
        frames(1);
        return *m_race;
    }
    // The race starts as the start message does it: panel off, clock running.
    void startRace()
    {
        removeWaitingPanel();
        // The waiting panel has queued a give-up call. It is cancelled here, so that it cannot
        // come due while the race clock runs.
        m_race->unschedule(GameUI::kDelayTimeOverKey);
        m_race->startTimer(0);
    }
    // m_race is one more reference to the scene, so it is dropped before the base fixture drops
    // its own.
    void TearDown() override
    {
        m_race.reset();
        HudTest::TearDown();
    }
    engine::RefPtr<RaceHud> m_race;
};

std::vector<engine::Node*> spritesShowing(engine::Node* root, const std::string& image)
{
    return engine::findVisibleNodesWithImage(root, image);
}
} // namespace

TEST_F(HudRaceTest, WaitingPanelTellsTheJavaSideAndGivesUpAfterTwentySeconds)
{
    RaceHud& hud = openRace();
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Ready);
    // The waiting panel consists of three children with the same tag, which is why
    // removeWaitingPanel() loops.
    EXPECT_EQ(childrenWithTag(GameUI::kTagStandbyPannel), 3u);
    for (const auto& child : hud.getChildren()) {
        if (child->getTag() == GameUI::kTagStandbyPannel) {
            EXPECT_EQ(child->getLocalZOrder(), GameUI::kZStandbyPannel);
        }
    }
    EXPECT_EQ(hud.m_nTime, 270);
    EXPECT_FALSE(button(GameUI::kTagHintButton)->isEnabled());
    // Opening may send other codes too, so 53 is searched for. Taking the codes also clears the
    // log for the checks that follow.
    std::vector<int> codes = takeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 53), codes.end());

    // The waits of 19.9 and 0.2 seconds enclose the limit of 20: nothing before it, one code 66
    // just after.
    wait(19.9f);
    codes = takeCodes();
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 66), codes.end());
    wait(0.2f);
    EXPECT_EQ(takeCodes(), (std::vector<int>{66}));
    // Asked once only: the 30 s request was made while the 20 s one was pending.
    wait(15);
    // By now 35 seconds have passed, so a second request left at 30 would have shown up.
    EXPECT_TRUE(takeCodes().empty());
}

TEST_F(HudRaceTest, RematchGivesUpThirtySecondsAfterItBegins)
{
    RaceHud& hud = openRace();
    // Lets the first give-up fire at 20 seconds, so that its key is free for the request made
    // below. The codes sent so far are then thrown away.
    wait(21);
    takeCodes();
    removeWaitingPanel();
    // The new-game step asks for 30 s before the waiting panel asks for 20 s.
    hud.scheduleOnce(
        GameUI::kDelayTimeOverKey, [&hud](float dt) { hud.delayTimeOver(dt); }, GameUI::kRematchGiveUpSeconds);
    // Puts the waiting panel back, which asks for 20 seconds under the same key. The 30 second
    // request is still pending and wins, so 66 is due at 30 and not at 20.
    hud.reset_InfoPanel();
    EXPECT_EQ(childrenWithTag(GameUI::kTagStandbyPannel), 3u);
    EXPECT_EQ(takeCodes(), (std::vector<int>{53}));
    // Passes the 20 second mark and stops just short of 30. The next wait brings the total to
    // 30.1.
    wait(29.8f);
    EXPECT_TRUE(takeCodes().empty());
    wait(0.3f);
    EXPECT_EQ(takeCodes(), (std::vector<int>{66}));
}

TEST_F(HudRaceTest, NoGiveUpOnceTheResultIsShown)
{
    RaceHud& hud = openRace();
    // The request is still pending when the phase changes, so the give-up has to look at the phase
    // when it comes due.
    hud.phase = HudTestScene::Phase::Result;
    wait(21);
    const std::vector<int> codes = takeCodes();
    // Code 53 from the opening is still in this list, so the test looks for 66 and not for an
    // empty list.
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 66), codes.end());
}

TEST_F(HudRaceTest, ClockCountsDownFrom270)
{
    RaceHud& hud = openRace();
    engine::Node* clock = hud.getChildByTag(GameUI::kTagMultiClock);
    ASSERT_NE(clock, nullptr);
    // 270 seconds are 4 * 60 + 30.
    EXPECT_EQ(timeText(clock), "04:30");
    EXPECT_EQ(clock->getLocalZOrder(), GameUI::kZMultiClock);
    EXPECT_FLOAT_EQ(clock->getScale(), 0.9f);
    // The clock's colon stands in the middle of the top panel picture.
    const auto panels = spritesShowing(m_scene.get(), "stageselect/stageselect_img_panel.webp");
    ASSERT_EQ(panels.size(), 1u);
    const engine::Rect panelBox = panels[0]->getWorldBoundingBox();
    const engine::Rect colonBox = clock->getChildByTag(MyTimeNumberLayer::kTagColon)->getWorldBoundingBox();
    EXPECT_NEAR(colonBox.midX(), panelBox.midX(), 1.0f);
    EXPECT_NEAR(colonBox.midY(), panelBox.midY(), 1.0f);
    startRace();
    // A little over a second, so that exactly one tick has passed: 269 is 04:29.
    wait(1.05f);
    EXPECT_EQ(hud.m_nTime, 269);
    EXPECT_EQ(timeText(clock), "04:29");
    wait(30);
    // Thirty more ticks leave 239, which is 03:59. On the way the clock reads 265, 255 and 245,
    // and none of them may cause a save.
    EXPECT_EQ(timeText(clock), "03:59");
    EXPECT_TRUE(hud.saveMoments.empty());
}

TEST_F(HudRaceTest, TimeOverComparesTheCardsLeft)
{
    // Fewer cards left is better: 29 against 30 gives 0, 31 against 30 gives 2, and equal counts
    // give 3, even with all 52 left.
    const struct {
        int mine, theirs, result;
    } cases[] = {{30, 30, 3}, {31, 30, 2}, {29, 30, 0}, {52, 52, 3}};
    for (const auto& c : cases) {
        RaceHud& hud = openRace();
        startRace();
        hud.m_nMyCardCount = c.mine;
        hud.m_nEnemyCardCount = c.theirs;
        hud.m_nTime = 3;
        // Bare nodes carry the tags of the auto-complete prompt and button. Both have to be gone
        // once the time is over.
        hud.addChild(engine::Node::create(), 503, GameUI::kTagAutoCompletePrompt);
        hud.addChild(engine::Node::create(), 303, GameUI::kTagAutoCompleteButton);
        // Two ticks bring the clock from 3 to 1, so there is no result yet. The third comes within
        // the next second and ends the race.
        wait(2.5f);
        EXPECT_TRUE(hud.results.empty());
        wait(1.0f);
        EXPECT_EQ(hud.results, (std::vector<int>{c.result})) << c.mine << " " << c.theirs;
        EXPECT_EQ(timeText(hud.getChildByTag(GameUI::kTagMultiClock)), "00:00");
        EXPECT_FALSE(hud.isScheduled(GameUI::kTimerKey));
        EXPECT_EQ(hud.getChildByTag(GameUI::kTagAutoCompletePrompt), nullptr);
        EXPECT_EQ(hud.getChildByTag(GameUI::kTagAutoCompleteButton), nullptr);
        // The timer is off, so more waiting must not send the result a second time.
        wait(3);
        EXPECT_EQ(hud.results.size(), 1u);
    }
}

TEST_F(HudRaceTest, FlagsFallBackToNoneAndNamesAreShown)
{
    RaceHud& hud = openRace();
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    // The code is given in capitals, while the picture's name is in small letters: "KR" has to
    // lead to flag/kr.webp.
    network->setMeNation("KR");
    network->RiceiveEnemyName("Rival");
    network->m_pMe->setName("Me");
    // Two letters without a picture, and a raw value that would climb out of the folder.
    network->m_pEnemy->setNation("zz");
    hud.setPannelInfo();
    frames(1);
    EXPECT_EQ(spritesShowing(m_scene.get(), "flag/kr.webp").size(), 1u);
    const auto fallback = spritesShowing(m_scene.get(), "flag/none.webp");
    ASSERT_EQ(fallback.size(), 1u);
    // 0.93 of the 480 wide screen is 446.4, the rival's side, so the fallback replaces that flag
    // and not the player's own.
    EXPECT_FLOAT_EQ(fallback[0]->getPositionX(), 0.93f * 480);
    EXPECT_FLOAT_EQ(fallback[0]->getScale(), 1.2f);
    // The flag fades in: it is still partly transparent after one frame and fully opaque 0.6
    // seconds later.
    EXPECT_LT(fallback[0]->getOpacity(), 255);
    wait(0.6f);
    EXPECT_EQ(fallback[0]->getOpacity(), 255);

    // Written straight into the field, past setNation(), so setPannelInfo() has to turn the value
    // down itself.
    network->m_pEnemy->m_pNation = "../../etc";
    hud.setPannelInfo();
    wait(0.6f);
    EXPECT_EQ(spritesShowing(m_scene.get(), "flag/none.webp").size(), 2u);

    std::vector<std::string> names;
    // The names are plain labels among the HUD's children, so their texts are collected first and
    // the order does not matter.
    for (const auto& child : hud.getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            names.push_back(label->getString());
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Me"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Rival"), names.end());
}

TEST_F(HudRaceTest, GaugesSlideToTheCountsSet)
{
    RaceHud& hud = openRace();
    ASSERT_NE(hud.m_pMyGauge, nullptr);
    ASSERT_NE(hud.m_pEnemyGauge, nullptr);
    // A full gauge is the whole deck of 52 cards, so 26 fills half of it.
    hud.setMeScore_Multi(52);
    hud.setEnemyScore_Multi(26);
    // The bars slide, so the percentages are read after the movement has ended.
    wait(0.6f);
    EXPECT_FLOAT_EQ(hud.m_pMyGauge->gaugeBar->getPercentage(), 100);
    EXPECT_EQ(hud.m_pMyGauge->scoreLabel->getString(), "52");
    EXPECT_FLOAT_EQ(hud.m_pEnemyGauge->gaugeBar->getPercentage(), 50);
    EXPECT_EQ(hud.m_pEnemyGauge->scoreLabel->getString(), "26");
}

// Uses the plain HudTestScene, which leaves openMultiResult() alone, so the real result popup
// opens and can be checked.
TEST_F(HudTest, RaceTimeOverOpensTheTwoPlayerResult)
{
    HudTestScene& hud = open(eNowPlay_SolitaireMulti);
    removeWaitingPanel();
    hud.startTimer(0);
    hud.m_nMyCardCount = 12;
    hud.m_nEnemyCardCount = 12;
    // One second left, so a single tick ends the race.
    hud.m_nTime = 1;
    wait(1.05f);
    auto* result = dynamic_cast<ResultLayer*>(hud.getChildByTag(GameUI::kTagResultPopup));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getLocalZOrder(), GameUI::kZResultPopup);
    // Equal counts of 12 make it a draw, and both counts are handed on to the popup.
    EXPECT_EQ(result->gameResult, eGameResult_Draw);
    EXPECT_EQ(result->myScore, 12);
    EXPECT_EQ(result->enemyScore, 12);
}
