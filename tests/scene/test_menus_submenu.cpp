/*
 * Drives the game's sub-menu with taps and the Back key, and checks the play state, stage index,
 * music, bridge codes and stored settings that come of it. A test enters either through
 * openSubMenu(), which restarts the game and taps a main menu button, or through
 * launchToMainMenu(). The play state lives in the shared hGameControl, which both the menus and
 * the tests use. takeCodes() hands over the codes gathered so far, so a call just before an action
 * limits the next check to that action.
 */
#include "menus/MainMenuScene.h"
#include "menus/OptionLayer.h"
#include "menus/SubMenuScene.h"
#include "stage/StageSelectScene.h"
#include "test_menus_fixture.h"

using SubMenuTest = MenusTest;

namespace {
// Null means that the sub-menu is not the top layer, so tests assert on this before they use its
// children.
SubMenuScene* subMenu()
{
    return topMenusLayer<SubMenuScene>();
}
} // namespace

class SubMenuGameTest : public MenusTest {
protected:
    // Returns void because the ASSERT macros need it. A failed ASSERT ends this helper, not the
    // test that called it.
    void openSubMenu(const char* mainMenuButton)
    {
        restartToMainMenu();
        // Three games started make the review request due; it is not what these tests are about.
        if (auto* menu = topLayer<MainMenuScene>(); menu && menu->getChildByTag(MainMenuScene::kReviewPopupTag)) {
            // Back closes the popup first, and the frame lets that take effect before the main
            // menu button is tapped.
            keyBack();
            frames(1);
        }
        ASSERT_TRUE(tapImage(mainMenuButton));
        wait(0.5f);
        ASSERT_NE(subMenu(), nullptr);
    }
};

// Runs each game twice from a fresh start, because either mode button takes the player out of the
// sub-menu.
TEST_F(SubMenuGameTest, ClassicAndStageButtonsSetThePlayStateOfTheirGame)
{
    struct Case {
        const char* mainMenuButton;
        const char* title;
        _nowPlayGameKind menu;
        _nowPlayGameKind classic;
        _nowPlayGameKind stageSelect;
    };
    const Case cases[] = {
        {"menu/mainmenu_btn_solitaire.webp", "stageselect/stageselect_text_solitaire.webp", eNowPlay_SolitaireMenu,
            eNowPlay_SolitaireClassic, eNowPlay_SolitaireStageSelect},
        {"menu/mainmenu_btn_freecell.webp", "stageselect/stageselect_text_freecell.webp", eNowPlay_FreecellMenu,
            eNowPlay_FreecellClassic, eNowPlay_FreecellStageSelect},
        {"menu/mainmenu_btn_spider.webp", "stageselect/stageselect_text_spider.webp", eNowPlay_SpiderMenu,
            eNowPlay_SpiderClassic, eNowPlay_SpiderStageSelect},
    };
    for (const Case& testCase : cases) {
        openSubMenu(testCase.mainMenuButton);
        hGameControl* control = hGameControl::shareInstance();
        EXPECT_EQ(control->m_nowPlayGameKind, testCase.menu);
        EXPECT_EQ(visibleCount(testCase.title), 1u) << testCase.title;
        ASSERT_TRUE(m_sounds->isMusicPlaying());
        EXPECT_EQ(m_sounds->currentMusic(), "sound/01.ogg");
        // 7 is a marker: the classic button must replace it with -1, while the stage button
        // further down must leave it at 7.
        control->m_stageIndex = 7;
        ASSERT_TRUE(tapImage("menu/submenu_btn_classic.webp"));
        EXPECT_EQ(control->m_nowPlayGameKind, testCase.classic) << testCase.title;
        EXPECT_EQ(control->m_stageIndex, -1);

        openSubMenu(testCase.mainMenuButton);
        // Fetched again after the restart, so that nothing here depends on the earlier pointer
        // outliving it.
        control = hGameControl::shareInstance();
        control->m_stageIndex = 7;
        ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
        EXPECT_EQ(control->m_nowPlayGameKind, testCase.stageSelect) << testCase.title;
        EXPECT_EQ(control->m_stageIndex, 7) << "a stage card sets it";
        EXPECT_FALSE(m_sounds->isMusicPlaying()) << "the menu music stops";
        // The play state and the silence are checked before this frame, the new scene after it.
        // Checking both again then shows that entering the stage select changes neither.
        frames(1);
        EXPECT_NE(topMenusLayer<StageSelectScene>(), nullptr) << testCase.title;
        EXPECT_EQ(control->m_nowPlayGameKind, testCase.stageSelect);
        EXPECT_FALSE(m_sounds->isMusicPlaying()) << "the stage select plays none";
    }
}

// Forces the main menu's play state while the sub-menu is on screen. The second tap can only find
// its button because the first did not leave the scene, and music still playing shows that the
// stage button stopped short of its usual work.
TEST_F(SubMenuGameTest, ModeButtonsOutsideAGameMenuDoNothing)
{
    openSubMenu("menu/mainmenu_btn_spider.webp");
    hGameControl* control = hGameControl::shareInstance();
    control->m_nowPlayGameKind = eNowPlay_MainMenu;
    control->m_stageIndex = 3;
    ASSERT_TRUE(tapImage("menu/submenu_btn_classic.webp"));
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    EXPECT_EQ(control->m_nowPlayGameKind, eNowPlay_MainMenu);
    EXPECT_EQ(control->m_stageIndex, 3);
    EXPECT_TRUE(m_sounds->isMusicPlaying());
}

TEST_F(SubMenuGameTest, BackAndTheBackButtonSlideToTheMainMenu)
{
    openSubMenu("menu/mainmenu_btn_freecell.webp");
    keyBack();
    // One frame is enough to start the slide but not to end it; the 0.4 seconds that follow carry
    // it through.
    frames(1);
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    wait(0.4f);
    EXPECT_NE(topMenusLayer<MainMenuScene>(), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_MainMenu);

    openSubMenu("menu/mainmenu_btn_freecell.webp");
    ASSERT_TRUE(tapImage("global/global_btn_back.webp"));
    wait(0.4f);
    EXPECT_NE(topMenusLayer<MainMenuScene>(), nullptr);
}

// Here "leaves" means "leaves in place": with the review popup up, Back closes neither the popup
// nor the sub-menu.
TEST_F(SubMenuGameTest, BackWhileTheReviewPopupIsShownLeavesTheSubMenu)
{
    launchToMainMenu();
    // State 3 makes the sub-menu bring up the review popup when it opens, and showing it moves the
    // state on to 4.
    hGameControl::shareInstance()->m_reviewState = 3;
    engine::Director::instance().replaceScene(SubMenuScene::sceneWithSubMenu(eNowPlay_SolitaireMenu));
    frames(1);
    ASSERT_NE(subMenu(), nullptr);
    engine::Node* review = subMenu()->getChildByTag(SubMenuScene::kReviewTag);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->getLocalZOrder(), 1001);
    EXPECT_EQ(hGameControl::shareInstance()->m_reviewState, 4);
    // The wait is longer than the slide to the main menu takes, so a Back that did get through
    // would show.
    keyBack();
    wait(0.5f);
    ASSERT_NE(subMenu(), nullptr);
    EXPECT_NE(subMenu()->getChildByTag(SubMenuScene::kReviewTag), nullptr);
    // Closed, Back works again.
    takeCodes();
    ASSERT_TRUE(tapImage("global/global_btn_close.webp"));
    EXPECT_TRUE(sent(takeCodes(), 81));
    keyBack();
    wait(0.5f);
    EXPECT_NE(topMenusLayer<MainMenuScene>(), nullptr);
}

TEST_F(SubMenuGameTest, OptionsHomeCellRadioPair)
{
    openSubMenu("menu/mainmenu_btn_solitaire.webp");
    // Position 0 is right and 1 is left. It is set before the options open, so the pair starts
    // from a known side.
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_HomecellPositon, 0);
    takeCodes();
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_option.webp"));
    auto* options = dynamic_cast<OptionLayer*>(subMenu()->getChildByTag(OptionLayer::kTag));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getLocalZOrder(), OptionLayer::kZOrder);
    EXPECT_TRUE(sent(takeCodes(), 80));

    // The picture is a child of the button, hence the parent. The picture must be visible, since
    // front() needs a non-empty result.
    auto item = [](const char* picture) {
        return dynamic_cast<engine::MenuItem*>(
            engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), picture)
                .front()
                ->getParent());
    };
    // Right is the current side: chosen and not pressable.
    EXPECT_FALSE(item("menu/option_btn_homeright.webp")->isEnabled());
    EXPECT_TRUE(item("menu/option_btn_homeleft.webp")->isEnabled());
    // tapImage() returns true for a disabled button too, so the unchanged position is what proves
    // that the tap did nothing.
    ASSERT_TRUE(tapImage("menu/option_btn_homeright.webp"));
    EXPECT_EQ(hGameControl::shareInstance()->m_homeCellPosition, 0);

    ASSERT_TRUE(tapImage("menu/option_btn_homeleft.webp"));
    EXPECT_EQ(hGameControl::shareInstance()->m_homeCellPosition, 1);
    EXPECT_FALSE(item("menu/option_btn_homeleft.webp")->isEnabled());
    EXPECT_TRUE(item("menu/option_btn_homeright.webp")->isEnabled());

    takeCodes();
    ASSERT_TRUE(tapImage("global/global_btn_close.webp"));
    EXPECT_TRUE(sent(takeCodes(), 81, 1));
    EXPECT_EQ(subMenu()->getChildByTag(OptionLayer::kTag), nullptr);
    // Back with the options open leaves the sub-menu, and the options say they are closed, once.
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_option.webp"));
    // Emptied after the options open, so the count below covers only what leaving sends. Exactly
    // one pair (81, 1) is expected, even though the options and the scene go away together.
    takeCodes();
    keyBack();
    wait(0.5f);
    const auto codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), std::make_pair(81, 1)), 1);
    EXPECT_NE(topMenusLayer<MainMenuScene>(), nullptr);

    // A restart must bring back the left side chosen above, which shows that the tap also stored
    // it.
    restartToMainMenu();
    EXPECT_EQ(hGameControl::shareInstance()->m_homeCellPosition, 1);
}

TEST_F(SubMenuGameTest, OptionsButtonsAndTheStoredPushSetting)
{
    launchToMainMenu();
    // Set before the options open, so that their version label can show it.
    hNetworkMessage::SharedInstance()->setVersionCode(37);
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_option.webp"));
    const std::string tree = engine::dumpNodeTree(engine::Director::instance().getRunningScene()).dump();
    // The quotation marks belong to the search text: they make the whole label match, so "Ver :
    // 370" would not pass.
    EXPECT_NE(tree.find("\"Ver : 37\""), std::string::npos);

    takeCodes();
    ASSERT_TRUE(tapImage("menu/option_btn_review.webp"));
    ASSERT_TRUE(tapImage("menu/option_btn_info.webp"));
    auto codes = takeCodes();
    EXPECT_TRUE(sent(codes, 102));
    EXPECT_TRUE(sent(codes, 118));

    ASSERT_TRUE(tapImage("menu/option_btn_soundon.webp"));
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_FALSE(m_sounds->isMusicPlaying());
    ASSERT_TRUE(tapImage("menu/option_btn_soundoff.webp"));
    EXPECT_TRUE(m_sounds->isMusicPlaying());

    EXPECT_TRUE(CrossManager::getInstance()->getNotiOn());
    ASSERT_TRUE(tapImage("menu/option_btn_pushon.png"));
    EXPECT_FALSE(CrossManager::getInstance()->getNotiOn());
    EXPECT_EQ(visibleCount("menu/option_btn_pushoff.png"), 1u);
    EXPECT_EQ(visibleCount("menu/option_btn_pushon.png"), 0u);

    // The choice outlives the process.
    CrossManager::destroyInstance();
    // With the CrossManager instance gone, the "off" picture after this restart has to come from
    // the stored setting.
    restartToMainMenu();
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_option.webp"));
    EXPECT_EQ(visibleCount("menu/option_btn_pushoff.png"), 1u);
    ASSERT_TRUE(tapImage("menu/option_btn_pushoff.png"));
    EXPECT_TRUE(CrossManager::getInstance()->getNotiOn());
}
