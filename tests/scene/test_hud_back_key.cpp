// The Back key over the game screen: every release clicks, and the first open thing is handled.
#include "menus/PauseLayer.h"
#include "menus/SubMenuScene.h"
#include "results/ResultLayer.h"
#include "test_hud_fixture.h"

namespace {
// The HUD finds its popups by tag, so an empty layer under the right tag is enough to stand in for
// a real one.
engine::RefPtr<engine::Node> placeholderPopup()
{
    return engine::Layer::create();
}
} // namespace

TEST_F(HudTest, BackKeyPausesAGameAtRestAndResumesIt)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    // Back pauses only after the timer has started; the next test presses it before that and gets
    // no popup.
    hud.startTimer(0);
    takeCodes();
    keyBack();
    frames(1);
    auto* pause = dynamic_cast<PauseLayer*>(hud.getChildByTag(GameUI::kTagPausePopup));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), GameUI::kZPausePopup);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Paused);
    EXPECT_EQ(effectCount("sound/03.ogg"), 1u);
    // Asked again while it is open, the HUD keeps the one popup.
    hud.openPausePopup();
    EXPECT_EQ(childrenWithTag(GameUI::kTagPausePopup), 1u);

    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Playing);
    // Other codes may be recorded while the real popup closes, so 81 is searched for here; the
    // tests with placeholder popups compare the whole list.
    const std::vector<int> codes = takeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 81), codes.end());
    // takeCodes() does not reset the sounds: one click for opening and one for closing make 2.
    EXPECT_EQ(effectCount("sound/03.ogg"), 2u);
}

TEST_F(HudTest, BackKeyDoesNotPauseWhileCardsMoveOrBeforePlay)
{
    HudTestScene& hud = open(eNowPlay_SpiderClassic);
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
    hud.startTimer(0);
    // The first press came before play; the next one comes during play with cards on the move.
    // Both are refused, yet both click, hence 2 below.
    hud.moving = true;
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Playing);
    EXPECT_EQ(effectCount("sound/03.ogg"), 2u);
}

TEST_F(HudTest, BackKeyOnlyClicksInTheRace)
{
    HudTestScene& hud = open(eNowPlay_SolitaireMulti);
    removeWaitingPanel();
    hud.startTimer(0);
    // The same notice closes on Back in a classic game, as a later test shows; in the race it has
    // to stay.
    hud.addChild(placeholderPopup(), GameUI::kZSavedGameNotice, GameUI::kTagEnemyLeftNotice);
    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(effectCount("sound/03.ogg"), 1u);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_NE(hud.getChildByTag(GameUI::kTagEnemyLeftNotice), nullptr);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Playing);
    EXPECT_TRUE(takeCodes().empty());
}

TEST_F(HudTest, OtherKeysOnlyClick)
{
    HudTestScene& hud = open(eNowPlay_FreecellClassic);
    hud.startTimer(0);
    // The neighbouring code must not be taken for Back.
    engine::Director::instance().injectKeyRelease(engine::kKeyCodeBack + 1);
    frames(1);
    EXPECT_EQ(effectCount("sound/03.ogg"), 1u);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
}

TEST_F(HudTest, BackKeyOnTheSavedGameNoticeContinuesTheSavedGame)
{
    const struct {
        _nowPlayGameKind state;
        const char* call;
    } cases[] = {
        {eNowPlay_SolitaireClassic, "classicLoadGameStart"},
        {eNowPlay_FreecellClassic, "classicLoadGameStart"},
        {eNowPlay_SpiderClassic, "loadGameInfo"},
    };
    // Each case opens a new scene, so hud.calls holds just the one call. Spider continues through
    // a different call than Klondike and Freecell.
    for (const auto& c : cases) {
        HudTestScene& hud = open(c.state);
        hud.addChild(placeholderPopup(), GameUI::kZSavedGameNotice, GameUI::kTagSavedGameNotice);
        // Notices above a pause popup come first.
        hud.addChild(placeholderPopup(), GameUI::kZPausePopup, GameUI::kTagPausePopup);
        keyBack();
        frames(1);
        EXPECT_EQ(hud.getChildByTag(GameUI::kTagSavedGameNotice), nullptr);
        EXPECT_NE(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
        EXPECT_EQ(hud.calls, (std::vector<std::string>{c.call})) << c.state;
    }
}

TEST_F(HudTest, BackKeyClosesNoticesBeforeThePausePopup)
{
    HudTestScene& hud = open(eNowPlay_SolitaireStage);
    hud.startTimer(0);
    hud.phase = HudTestScene::Phase::Paused;
    hud.addChild(placeholderPopup(), GameUI::kZPausePopup, GameUI::kTagPausePopup);
    // Both stand at the same z-order and one press closes one of them: the notice goes first, and
    // the game stays paused until the second press takes the popup.
    hud.addChild(placeholderPopup(), GameUI::kZPausePopup, GameUI::kTagPauseNotice);
    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPauseNotice), nullptr);
    EXPECT_NE(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Paused);
    EXPECT_EQ(takeCodes(), (std::vector<int>{81}));
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Playing);
    EXPECT_EQ(takeCodes(), (std::vector<int>{81}));
}

TEST_F(HudTest, BackKeyOnAConfirmationAloneResumesThePausedGame)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.startTimer(0);
    hud.phase = HudTestScene::Phase::Paused;
    // The pause popup has handed over to its yes/no confirmation and removed itself.
    hud.addChild(placeholderPopup(), GameUI::kZPausePopup, GameUI::kTagPauseNotice);
    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagPauseNotice), nullptr);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Playing);
    EXPECT_EQ(takeCodes(), (std::vector<int>{81}));
}

TEST_F(HudTest, BackKeyClosesThePeerLeftNotice)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.addChild(placeholderPopup(), 502, GameUI::kTagEnemyLeftNotice);
    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagEnemyLeftNotice), nullptr);
    EXPECT_EQ(takeCodes(), (std::vector<int>{81}));
}

TEST_F(HudTest, BackKeyOnTheSpiderLevelChoiceLeavesForTheSpiderMenu)
{
    HudTestScene& hud = open(eNowPlay_SpiderClassic);
    hud.setLvSelect();
    EXPECT_EQ(hud.phase, HudTestScene::Phase::LevelSelect);
    // Six nodes share this tag, so ending the choice has to remove all six, as the next test
    // checks.
    EXPECT_EQ(childrenWithTag(GameUI::kTagLevelSelect), 6u);
    keyBack();
    frames(2);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"releaseSharedScene"}));
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SpiderMenu);
    // The menu is not the running scene itself but its first child.
    engine::Scene* running = engine::Director::instance().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<SubMenuScene*>(running->getChildren().front().get()), nullptr);
}

TEST_F(HudTest, SpiderLevelButtonStartsTheGameAtThatLevel)
{
    HudTestScene& hud = open(eNowPlay_SpiderClassic);
    hud.setLvSelect();
    ASSERT_EQ(visibleCount("game/game_bg_lvset.webp"), 3u);
    // The three buttons stand at 0.4 H + 0.15 H, 0.4 H and 0.4 H - 0.15 H.
    tap(240, 0.4f * 800 - 0.15f * 800);
    frames(1);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"level 3", "resetGameInfo"}));
    EXPECT_EQ(childrenWithTag(GameUI::kTagLevelSelect), 0u);
    EXPECT_TRUE(button(GameUI::kTagHintButton)->isEnabled());
}

TEST_F(HudTest, BackKeyOverTheResultClosesItsPopupFirstThenLeaves)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    auto result = ResultLayer::createWithClassicMode(0, 100, 80);
    ASSERT_NE(result, nullptr);
    hud.addChild(result, GameUI::kZResultPopup, GameUI::kTagResultPopup);
    // The review popup is a child of the result, not of the HUD, so Back has to look inside the
    // result before it leaves.
    result->addChild(engine::Node::create(), ResultLayer::kZReviewPopup, ResultLayer::kTagReviewPopup);
    keyBack();
    frames(1);
    EXPECT_EQ(result->getChildByTag(ResultLayer::kTagReviewPopup), nullptr);
    // The first press removes only the inner popup: the result stays up and the game kind is
    // unchanged.
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagResultPopup), result.get());
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireClassic);

    keyBack();
    // A second is given for the change of scene to finish before the kind and the running scene
    // are compared.
    wait(1);
    EXPECT_NE(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireClassic);
    EXPECT_NE(engine::Director::instance().getRunningScene(), m_scene.get());
}
