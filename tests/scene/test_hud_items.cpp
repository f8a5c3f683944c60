// The HUD buttons: item with its count and cool-down, hint, undo, auto-complete, and the gates.
#include "menus/PauseLayer.h"
#include "menus/itemHelpLayer.h"
#include "test_hud_fixture.h"

namespace {
// Compares the node's own colour, channel by channel. Opacity plays no part.
bool isGrey(const engine::Node* node)
{
    const engine::Color3B color = node->getColor();
    return color.r == engine::kColorGrey.r && color.g == engine::kColorGrey.g && color.b == engine::kColorGrey.b;
}
// White is the untinted state, in which a button shows its picture in its own colours.
bool isWhite(const engine::Node* node)
{
    const engine::Color3B color = node->getColor();
    return color.r == 255 && color.g == 255 && color.b == 255;
}
} // namespace

TEST_F(HudTest, ScreenWithNoItemAndNoCoolDownGivesOneItem)
{
    hGameControl* control = hGameControl::shareInstance();
    // Both values have to be zero for the gift: an empty stock and no cool-down on its way to
    // refill it.
    control->m_itemNum = 0;
    control->m_itemDelayTime = 0;
    open(eNowPlay_SolitaireClassic);
    EXPECT_EQ(control->m_itemNum, 1);
    EXPECT_EQ(atlasText(GameUI::kTagItemCount), "1");
    restart();
    // The control is fetched again after restart(), and the gift must still be there.
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 1);
}

TEST_F(HudTest, NoFreeItemWhileTheCoolDownRuns)
{
    hGameControl* control = hGameControl::shareInstance();
    control->m_itemNum = 0;
    // With 120 seconds left, an item is already on its way, so opening the screen must not add
    // one. The display starts at 02:00.
    control->m_itemDelayTime = 120;
    HudTestScene& hud = open(eNowPlay_SpiderClassic);
    EXPECT_EQ(control->m_itemNum, 0);
    ASSERT_NE(hud.getChildByTag(GameUI::kTagItemDelayShade), nullptr);
    EXPECT_EQ(timeText(hud.getChildByTag(GameUI::kTagItemDelayTime)), "02:00");
    // The display follows the count-down every half second.
    wait(10.6f);
    // Ten whole seconds have gone from 120. The extra 0.6 s of the wait gives the half-second
    // refresh time to show 110 as 01:50.
    EXPECT_EQ(control->m_itemDelayTime, 110);
    EXPECT_EQ(timeText(hud.getChildByTag(GameUI::kTagItemDelayTime)), "01:50");
}

// Follows one full cool-down: the last item is spent, the shade and the count-down cover the
// button, and after 300 seconds the new item takes both away.
TEST_F(HudTest, SpendingTheLastItemStartsTheCoolDownUntilANewItemArrives)
{
    hGameControl* control = hGameControl::shareInstance();
    control->m_itemNum = 1;
    control->m_itemDelayTime = 0;
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.startTimer(0);
    // Called directly, because useItem() of the test scene logs a name and spends nothing.
    hud.itemUseLindUp();
    EXPECT_EQ(control->m_itemNum, 0);
    // 300 seconds, shown below as 05:00.
    EXPECT_EQ(control->m_itemDelayTime, 300);
    EXPECT_EQ(atlasText(GameUI::kTagItemCount), "0");
    engine::MenuItemSprite* item = button(GameUI::kTagItemButton);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(isGrey(item));

    auto* shade = hud.getChildByTag(GameUI::kTagItemDelayShade);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getLocalZOrder(), GameUI::kZItemDelayShade);
    EXPECT_EQ(shade->getOpacity(), 180);
    // The button sits inside a menu while the shade is a child of the HUD, so their boxes are
    // compared in world coordinates. Equal origin and size mean that the shade covers the button
    // exactly.
    const engine::Rect shadeBox = shade->getWorldBoundingBox();
    const engine::Rect itemBox = item->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(shadeBox.origin.x, itemBox.origin.x);
    EXPECT_FLOAT_EQ(shadeBox.origin.y, itemBox.origin.y);
    EXPECT_FLOAT_EQ(shadeBox.size.width, itemBox.size.width);
    EXPECT_FLOAT_EQ(shadeBox.size.height, itemBox.size.height);
    engine::Node* delayTime = hud.getChildByTag(GameUI::kTagItemDelayTime);
    EXPECT_EQ(timeText(delayTime), "05:00");
    EXPECT_EQ(delayTime->getLocalZOrder(), GameUI::kZItemDelayTime);
    EXPECT_FLOAT_EQ(delayTime->getScale(), 0.55f);
    // Shown on the shaded button.
    const engine::Rect timeBox = delayTime->getChildByTag(MyTimeNumberLayer::kTagColon)->getWorldBoundingBox();
    // The colon stands between minutes and seconds, so its centre serves as the centre of the
    // whole display.
    EXPECT_NEAR(timeBox.midX(), itemBox.midX(), 3.0f);
    EXPECT_NEAR(timeBox.midY(), itemBox.midY(), 3.0f);

    // One second short of 300 nothing may change yet. The next wait brings the total to 300.6 and
    // passes the end.
    wait(299);
    EXPECT_EQ(control->m_itemNum, 0);
    EXPECT_NE(hud.getChildByTag(GameUI::kTagItemDelayShade), nullptr);
    wait(1.6f);
    EXPECT_EQ(control->m_itemNum, 1);
    EXPECT_EQ(atlasText(GameUI::kTagItemCount), "1");
    // This is the pointer taken before the cool-down: the button is recoloured in place, not built
    // anew.
    EXPECT_TRUE(isWhite(item));
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagItemDelayShade), nullptr);
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagItemDelayTime), nullptr);
    // The item timer has to take itself off once the item has arrived.
    EXPECT_FALSE(hud.isScheduled(GameUI::kItemTimerKey));
    restart();
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 1);
}

TEST_F(HudTest, SpendingOneOfSeveralItemsKeepsTheButtonReady)
{
    hGameControl* control = hGameControl::shareInstance();
    control->m_itemNum = 3;
    HudTestScene& hud = open(eNowPlay_FreecellClassic);
    hud.itemUseLindUp();
    EXPECT_EQ(control->m_itemNum, 2);
    // The cool-down belongs to the last item: going from 3 to 2 leaves it at 0 and puts no shade
    // on the button.
    EXPECT_EQ(control->m_itemDelayTime, 0);
    EXPECT_EQ(atlasText(GameUI::kTagItemCount), "2");
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagItemDelayShade), nullptr);
    restart();
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 2);
}

// The names in the table are those that HudTestScene::useItem() logs for each game, so they show
// which game the press reached.
TEST_F(HudTest, ItemButtonStartsTheGamesItemOrTheHelpWithoutOne)
{
    const struct {
        _nowPlayGameKind state;
        const char* call;
    } cases[] = {
        {eNowPlay_SolitaireClassic, "itemUsedeckSort"},
        {eNowPlay_SpiderStage, "ItemButtonCallback"},
        {eNowPlay_FreecellClassic, "firstItemUseCallback"},
    };
    for (const auto& c : cases) {
        // Set again for each round, so that the press finds an item in stock and takes the branch
        // that uses it.
        hGameControl::shareInstance()->m_itemNum = 2;
        HudTestScene& hud = open(c.state);
        if (c.state == eNowPlay_SpiderStage) {
            hud.init_InfoPanel_Stage();
        }
        // Starting the clock enables the buttons. On a classic screen a tap before that does
        // nothing.
        hud.startTimer(0);
        tapNode(button(GameUI::kTagItemButton));
        // Comparing the whole log also proves that one press makes one call.
        EXPECT_EQ(hud.calls, (std::vector<std::string>{c.call})) << c.state;
        // The game spends the item, not the button.
        EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 2);
    }

    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    // The stock is emptied with the screen already open, so the button has to look at it when
    // pressed. With 200 seconds left, the help it opens is the cool-down one.
    hGameControl::shareInstance()->m_itemNum = 0;
    hGameControl::shareInstance()->m_itemDelayTime = 200;
    hud.startTimer(0);
    tapNode(button(GameUI::kTagItemButton));
    EXPECT_TRUE(hud.calls.empty());
    itemHelpLayer* help = nullptr;
    // The help layer is looked up by its type among the HUD's direct children.
    for (const auto& child : hud.getChildren()) {
        if (auto* layer = dynamic_cast<itemHelpLayer*>(child.get())) {
            help = layer;
        }
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->helpType(), eItemHelp_CoolTime);
    EXPECT_EQ(help->getLocalZOrder(), GameUI::kZItemHelp);
}

TEST_F(HudTest, RaceItemIsUsedOnceAndLeavesTheStockAlone)
{
    hGameControl* control = hGameControl::shareInstance();
    // Stored through etcGameData_Save() and not just set in the field, so that the stock of 4 can
    // be found again after restart() at the end.
    control->etcGameData_Save(eSaveKind_ItemNum, 4);
    HudTestScene& hud = open(eNowPlay_SolitaireMulti);
    // The race has its own count of one, kept apart from the stock of 4.
    EXPECT_EQ(hud.m_nMultiItemNum, 1);
    EXPECT_EQ(atlasText(GameUI::kTagItemCount), "1");
    removeWaitingPanel();
    hud.startTimer(0);
    hud.itemUseLindUp();
    EXPECT_EQ(hud.m_nMultiItemNum, 0);
    EXPECT_EQ(atlasText(GameUI::kTagItemCount), "0");
    engine::MenuItemSprite* item = button(GameUI::kTagItemButton);
    // A spent race item does not come back: the button is disabled and no cool-down starts, unlike
    // in classic play.
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(isGrey(item));
    EXPECT_TRUE(isGrey(hud.getChildByTag(GameUI::kTagItemCount)));
    EXPECT_EQ(control->m_itemNum, 4);
    EXPECT_EQ(control->m_itemDelayTime, 0);
    // A tap on the disabled button must not reach useItem().
    tapNode(item);
    EXPECT_TRUE(hud.calls.empty());
    restart();
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 4);
}

TEST_F(HudTest, HintAndUndoButtonsReachTheGame)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.startTimer(0);
    tapNode(button(GameUI::kTagHintButton));
    tapNode(button(GameUI::kTagUndoButton));
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"hint", "undo"}));
    // Two presses, two plays of the button sound.
    EXPECT_EQ(effectCount("sound/03.ogg"), 2u);
}

// Checks two separate gates: the scene's own answer that it is busy, and the presence of a child
// with the dimmer's tag.
TEST_F(HudTest, PressesAreIgnoredWhileTheGameIsBusyOrTheLineUpDimmerIsOpen)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.startTimer(0);
    // The buttons stay enabled here, so the press has to be turned away when it is handled.
    hud.blocked = true;
    tapNode(button(GameUI::kTagHintButton));
    tapNode(button(GameUI::kTagItemButton));
    hud.blocked = false;
    auto dimmer = engine::Node::create();
    // The tag is what closes the gate, so a bare node will do. The local reference is kept for
    // taking it off again.
    hud.addChild(dimmer, 302, GameUI::kTagLineUpDimmer);
    tapNode(button(GameUI::kTagUndoButton));
    EXPECT_TRUE(hud.calls.empty());
    hud.removeChild(dimmer.get());
    // The gate opens as soon as the node is gone. The log then holds this one press and none of
    // the three earlier ones.
    tapNode(button(GameUI::kTagUndoButton));
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"undo"}));
}

TEST_F(HudTest, ButtonVisionGreysHintUndoAndItemButNotPause)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    // A classic screen starts with the buttons greyed until the deal is over.
    for (const int tag : {GameUI::kTagHintButton, GameUI::kTagUndoButton, GameUI::kTagItemButton}) {
        EXPECT_FALSE(button(tag)->isEnabled()) << tag;
        EXPECT_TRUE(isGrey(button(tag))) << tag;
    }
    EXPECT_TRUE(isGrey(hud.getChildByTag(GameUI::kTagItemCount)));
    // The pause button is not among those greyed out, and its picture must be on screen before the
    // clock starts.
    EXPECT_EQ(visibleCount("game/game_btn_pause.webp"), 1u);
    tapNode(button(GameUI::kTagHintButton));
    EXPECT_TRUE(hud.calls.empty());

    // startTimer() is the step that enables and whitens the three buttons, and the item count
    // along with them.
    hud.startTimer(0);
    for (const int tag : {GameUI::kTagHintButton, GameUI::kTagUndoButton, GameUI::kTagItemButton}) {
        EXPECT_TRUE(button(tag)->isEnabled()) << tag;
        EXPECT_TRUE(isWhite(button(tag))) << tag;
    }
    EXPECT_TRUE(isWhite(hud.getChildByTag(GameUI::kTagItemCount)));
}

TEST_F(HudTest, PauseButtonPausesClassicAndStagePlay)
{
    // Covers all three games and both kinds of play, as the pause button should act alike in each.
    for (const _nowPlayGameKind state : {eNowPlay_SolitaireClassic, eNowPlay_SpiderStage, eNowPlay_FreecellClassic}) {
        HudTestScene& hud = open(state);
        hud.startTimer(0);
        ASSERT_TRUE(tapImage("game/game_btn_pause.webp")) << state;
        frames(1);
        EXPECT_NE(dynamic_cast<PauseLayer*>(hud.getChildByTag(GameUI::kTagPausePopup)), nullptr) << state;
        EXPECT_EQ(hud.phase, HudTestScene::Phase::Paused) << state;
        // While paused the clock holds.
        const int time = hud.m_nTime;
        // Three seconds are enough for three ticks, had the clock gone on.
        wait(3);
        EXPECT_EQ(hud.m_nTime, time);
    }
    // The race has no pause button: its clock never stops.
    open(eNowPlay_SolitaireMulti);
    EXPECT_EQ(visibleCount("game/game_btn_pause.webp"), 0u);
}

TEST_F(HudTest, AutoCompleteButtonRunsTheCompletionAndHidesItself)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.startTimer(0);
    // The prompt is put up by hand, so no real card layout is needed.
    hud.initAutoComplete();
    engine::Node* menu = hud.getChildByTag(GameUI::kTagAutoCompleteButton);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), GameUI::kZAutoCompleteButton);
    ASSERT_TRUE(tapImage("game/game_btn_autocomplete.webp"));
    frames(1);
    // This is the same flag that holds back the periodic classic saves.
    EXPECT_TRUE(hGameControl::shareInstance()->m_bAutoCompleting);
    // The press asks the scene to place the field exactly once.
    EXPECT_EQ(hud.fieldPosYCalls, 1);
    // Still a child, so the prompt is not offered again in this game.
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagAutoCompleteButton), menu);
    // Hidden but not removed: the lookup by tag above still finds the same node.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(visibleCount("game/game_btn_autocomplete.webp"), 0u);
}
