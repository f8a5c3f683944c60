/*
 * Drives the main menu with taps on pictures and Back presses, then checks the numeric codes it
 * sends, the dialogs it holds under fixed tags and the play state kept in hGameControl. Tests
 * bring the menu up with launchToMainMenu or restartToMainMenu, let frames or seconds pass so that
 * changes take effect, and read the outcome through takeCodes, m_events and the sound log. These
 * logs build up, so a test empties them just before the step it judges. Layers are looked up again
 * after a scene change, because a restart or a slide replaces them.
 */
#include "engine/Menu.h"
#include "games/SolitaireGameScene.h"
#include "menus/GameExitLayer.h"
#include "menus/GoogleSidebarLayer.h"
#include "menus/MainMenuScene.h"
#include "menus/OptionLayer.h"
#include "menus/ReviewLayer.h"
#include "menus/SubMenuScene.h"
#include "menus/itemHelpLayer.h"
#include "test_menus_fixture.h"

using MainMenuTest = MenusTest;

namespace {
// Looks the layer up afresh on each call and gives null once another kind of layer is on top, so a
// result should not be kept across a restart.
MainMenuScene* mainMenu()
{
    return topMenusLayer<MainMenuScene>();
}
} // namespace

// Opening the dialog sends 80 and closing it sends 81, while 123 goes out with both Back presses.
// The absence of 81 after the first press shows that nothing was closed by it.
TEST_F(MainMenuTest, BackOpensTheExitDialogAndBackAgainClosesItWith81)
{
    launchToMainMenu();
    ASSERT_NE(mainMenu(), nullptr);
    // Drops the codes sent during the launch, so that the checks below see just those of the Back
    // press.
    takeCodes();
    keyBack();
    frames(1);
    ASSERT_NE(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag)->getLocalZOrder(), GameExitLayer::kZOrder);
    auto codes = takeCodes();
    EXPECT_TRUE(sent(codes, 123));
    EXPECT_TRUE(sent(codes, 80));
    EXPECT_FALSE(sent(codes, 81));

    keyBack();
    frames(1);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);
    codes = takeCodes();
    EXPECT_TRUE(sent(codes, 123));
    EXPECT_TRUE(sent(codes, 81));
    // The second Back must count as a no: the dialog goes away and the director keeps running.
    EXPECT_FALSE(engine::Director::instance().hasEnded());
}

// Tries the three answers in one run. Each one closes the dialog, so Back has to open it again
// before the next. The yes button comes last because it ends the director, after which no further
// step could run.
TEST_F(MainMenuTest, ExitDialogButtons)
{
    launchToMainMenu();
    keyBack();
    frames(1);
    takeCodes();
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);
    EXPECT_TRUE(sent(takeCodes(), 81));

    keyBack();
    frames(1);
    takeCodes();
    ASSERT_TRUE(tapImage("more/ani/moregame.png"));
    const auto codes = takeCodes();
    EXPECT_TRUE(sent(codes, 81));
    EXPECT_TRUE(sent(codes, 101));
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "MAINMENU/SELECT/MAIN_MOREGAME"), m_events.end());
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);

    keyBack();
    frames(1);
    // Without music playing at this point, finding it silent after the tap would prove nothing.
    ASSERT_TRUE(m_sounds->isMusicPlaying());
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    EXPECT_TRUE(engine::Director::instance().hasEnded());
    EXPECT_FALSE(m_sounds->isMusicPlaying());
}

TEST_F(MainMenuTest, BackClosesWhatIsOpenFrontMostFirst)
{
    launchToMainMenu();
    // The side bar out: Back slides it in again and opens nothing.
    ASSERT_TRUE(tapImage("menu/mainmenu_sidebar_control.webp"));
    // Gives the slide time to finish; the panel's position is exact only once it has come to rest.
    wait(0.2f);
    ASSERT_TRUE(mainMenu()->sidebar()->isShown());
    keyBack();
    wait(0.2f);
    EXPECT_FALSE(mainMenu()->sidebar()->isShown());
    // The panel rests at x 480 when it is in and at 0 when it is out, so this also shows that the
    // slide ran to its end.
    EXPECT_EQ(mainMenu()->sidebar()->panel()->getPositionX(), 480.0f);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);

    // The options: closed by Back with 81 and argument 1.
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_option.webp"));
    ASSERT_NE(mainMenu()->getChildByTag(MainMenuScene::kOptionsTag), nullptr);
    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kOptionsTag), nullptr);
    const auto codes = takeCodes();
    // Compares code and argument as a pair and counts them, so a second 81, or one with another
    // argument, would not slip through.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), std::make_pair(81, 1)), 1);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);
}

// Runs one table of buttons against the same menu. Two pictures share code 101 and its event, as
// both lead to the same request.
TEST_F(MainMenuTest, ButtonsSendTheirCodesAndEvents)
{
    struct Case {
        const char* picture;
        int code;
        const char* event;
    };
    const Case cases[] = {
        {"menu/mainmenu_btn_achieve.webp", 71, "MAINMENU/SELECT/MAIN_ACHIEVEMENTS"},
        {"menu/mainmenu_btn_leader.webp", 70, "MAINMENU/SELECT/MAIN_LEADERBOARDS"},
        {"menu/mainmenu_btn_multi.webp", 52, "MAINMENU/SELECT/MAIN_MULTIPLAY"},
        {"menu/mainmenu_sidebar_share.webp", 92, "MAINMENU/SELECT/SHARED"},
        {"menu/mainmeu_btn_youtube_480x800.webp", 91, "MAINMENU/SELECT/YOUTUBE"},
        {"menu/mainmenu_btn_review.webp", 102, "MAINMENU/SELECT/REVIEW"},
        {"more/more_480x800.webp", 101, "MAINMENU/SELECT/MAIN_MOREGAME"},
        {"menu/mainmenu_btn_moregame.png", 101, "MAINMENU/SELECT/MAIN_MOREGAME"},
    };
    launchToMainMenu();
    for (const Case& testCase : cases) {
        takeCodes();
        // The events are compared as a whole list with one entry, so a leftover from the previous
        // button would fail the next one.
        m_events.clear();
        m_sounds->takeEvents();
        ASSERT_TRUE(tapImage(testCase.picture)) << testCase.picture;
        EXPECT_TRUE(sent(takeCodes(), testCase.code)) << testCase.picture;
        EXPECT_EQ(m_events, std::vector<std::string>{testCase.event}) << testCase.picture;
        const auto sounds = m_sounds->takeEvents();
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const engine::AudioEvent& event) {
            return event.kind == "play-effect" && event.path == "sound/03.ogg";
        })) << testCase.picture;
    }
}

// Checks two barriers, the touch route and the callback itself. Calling MenuCallback directly
// passes by whatever lies in front of the button, so a refusal there must come from the menu's own
// check.
TEST_F(MainMenuTest, ButtonsAreIgnoredWhileTheOptionsOrTheExitDialogAreOpen)
{
    launchToMainMenu();
    // The picture is a child of the menu item, so its parent is the object that the callback
    // expects. It is fetched while no dialog is open.
    auto* achievements = dynamic_cast<engine::MenuItem*>(
        engine::findVisibleNodesWithImage(mainMenu(), "menu/mainmenu_btn_achieve.webp").front()->getParent());
    ASSERT_NE(achievements, nullptr);
    // The dialogs' dimming swallows taps; the callback itself refuses too while one is open.
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_option.webp"));
    takeCodes();
    mainMenu()->MenuCallback(achievements);
    EXPECT_FALSE(sentCode(takeCodes(), 71));
    // The first Back closes the options. With nothing left open, the second one brings up the exit
    // dialog.
    keyBack();
    frames(1);
    keyBack();
    frames(1);
    ASSERT_NE(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);
    takeCodes();
    mainMenu()->MenuCallback(achievements);
    tap(85, 232);
    EXPECT_FALSE(sentCode(takeCodes(), 71));
    keyBack();
    frames(1);
    // The same call with the same item now sends 71, which shows that the refusals above came from
    // the open dialogs and not from a wrong item.
    mainMenu()->MenuCallback(achievements);
    EXPECT_TRUE(sentCode(takeCodes(), 71));
}

TEST_F(MainMenuTest, TwoPlayerButtonOutsideTheMainMenuStateDoesNothing)
{
    launchToMainMenu();
    // Changes the play state alone and leaves the main menu on screen, so the tap still reaches
    // the button and the state is what stops it.
    hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SolitaireMenu;
    takeCodes();
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_multi.webp"));
    EXPECT_FALSE(sentCode(takeCodes(), 52));

    // During the slide to a sub-menu the play state is already the sub-menu's.
    restartToMainMenu();
    // Both pointers are taken before the slide begins, while the lookup still finds this menu.
    // They are used again during the transition, before the wait below lets it finish.
    MainMenuScene* outgoing = mainMenu();
    auto* multi = dynamic_cast<engine::MenuItem*>(
        engine::findVisibleNodesWithImage(outgoing, "menu/mainmenu_btn_multi.webp").front()->getParent());
    ASSERT_NE(multi, nullptr);
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_solitaire.webp"));
    frames(1);
    ASSERT_TRUE(engine::Director::instance().isTransitioning());
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
    takeCodes();
    outgoing->MenuCallback(multi);
    EXPECT_FALSE(sentCode(takeCodes(), 52));
    wait(0.4f);
    EXPECT_NE(topLayer<SubMenuScene>(), nullptr);
}

TEST_F(MainMenuTest, GameButtonsSlideToTheirSubMenu)
{
    struct Case {
        const char* picture;
        _nowPlayGameKind state;
    };
    const Case cases[] = {
        {"menu/mainmenu_btn_solitaire.webp", eNowPlay_SolitaireMenu},
        {"menu/mainmenu_btn_freecell.webp", eNowPlay_FreecellMenu},
        {"menu/mainmenu_btn_spider.webp", eNowPlay_SpiderMenu},
    };
    for (const Case& testCase : cases) {
        restartToMainMenu();
        ASSERT_TRUE(tapImage(testCase.picture));
        // One frame is enough to start the slide but not to end it, so the transition can be seen
        // here and the sub-menu after the 0.4 s wait.
        frames(1);
        EXPECT_TRUE(engine::Director::instance().isTransitioning()) << testCase.picture;
        wait(0.4f);
        EXPECT_NE(topLayer<SubMenuScene>(), nullptr) << testCase.picture;
        EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, testCase.state);
        // Choosing a sub-menu changes the play state but does not yet select a card game.
        EXPECT_EQ(hGameControl::getGameKind(), eCardGame_None);
    }
}

// The argument picks the language: 0 shows the first title and 1 the other. Each check also counts
// the unwanted picture, so showing both titles would fail.
TEST_F(MainMenuTest, TitleFollowsTheLanguage)
{
    launchToMainMenu(0);
    EXPECT_EQ(visibleCount("menu/mainmenu_img_title.webp"), 1u);
    EXPECT_EQ(visibleCount("menu/mainmenu_img_titlekr.webp"), 0u);
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Agree, 1);
    restartToMainMenu(1);
    EXPECT_EQ(visibleCount("menu/mainmenu_img_titlekr.webp"), 1u);
    EXPECT_EQ(visibleCount("menu/mainmenu_img_title.webp"), 0u);
}

TEST_F(MainMenuTest, DueReviewRequestOpensOnceAndBackClosesIt)
{
    launchToMainMenu();
    // The saved 3 is picked up by the restart, which shows the popup and moves the state on to 4.
    // The restart at the end of the test then shows none.
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Review, 3);
    restartToMainMenu();
    engine::Node* review = mainMenu()->getChildByTag(MainMenuScene::kReviewPopupTag);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->getLocalZOrder(), ReviewLayer::kZOrder);
    EXPECT_EQ(hGameControl::shareInstance()->m_reviewState, 4);
    takeCodes();
    keyBack();
    frames(1);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kReviewPopupTag), nullptr);
    EXPECT_TRUE(sent(takeCodes(), 81));
    // Back is used up by the popup and must not open the exit dialog in the same press.
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);
    restartToMainMenu();
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kReviewPopupTag), nullptr);
}

// The popup's ok sends 102, the same code as the menu's own review button, and 81 for its own
// closing.
TEST_F(MainMenuTest, ReviewRequestOkAsksForTheStorePage)
{
    launchToMainMenu();
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Review, 3);
    restartToMainMenu();
    takeCodes();
    // The review popup's ok, in front of the main menu's own buttons.
    ASSERT_TRUE(tapImage("global/global_btn_smallok.webp"));
    const auto codes = takeCodes();
    EXPECT_TRUE(sent(codes, 102));
    EXPECT_TRUE(sent(codes, 81));
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kReviewPopupTag), nullptr);
}

// Follows the item count through four visits: 5 at the start, 6 on a new day, still 6 on the same
// day and 7 after another change of date.
TEST_F(MainMenuTest, DailyBonusOverDateChanges)
{
    hGameControl* control = nullptr;
    // First start: the day is stored, nothing is given.
    launchToMainMenu();
    control = hGameControl::shareInstance();
    EXPECT_EQ(control->m_itemNum, 5);
    EXPECT_EQ(control->m_pToday, std::optional<std::string>("260314"));
    EXPECT_EQ(control->m_pSaveDay, std::optional<std::string>("260314"));
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kDailyBonusTag), nullptr);

    // The next day: one item and the popup, kept across a restart.
    setDate({2026, 3, 15});
    restartToMainMenu();
    // Fetched again after the restart, so the test does not rely on the earlier instance living
    // on.
    control = hGameControl::shareInstance();
    EXPECT_EQ(control->m_itemNum, 6);
    engine::Node* bonus = mainMenu()->getChildByTag(MainMenuScene::kDailyBonusTag);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getLocalZOrder(), 5);
    EXPECT_EQ(dynamic_cast<itemHelpLayer*>(bonus)->helpType(), eItemHelp_Get);
    // Back takes the popup away and opens nothing else.
    keyBack();
    frames(1);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kDailyBonusTag), nullptr);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kExitTag), nullptr);

    // A second visit that day, from a sub-menu: nothing more.
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_spider.webp"));
    wait(0.5f);
    ASSERT_TRUE(tapImage("global/global_btn_back.webp"));
    wait(0.5f);
    ASSERT_NE(mainMenu(), nullptr);
    // Coming back from the sub-menu builds the main menu anew. The stored day already equals
    // today, so no second item is given.
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 6);
    EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kDailyBonusTag), nullptr);

    // The clock set back a day: a change of date in either direction counts.
    setDate({2026, 3, 14});
    restartToMainMenu();
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 7);
    EXPECT_EQ(hGameControl::shareInstance()->m_pSaveDay, std::optional<std::string>("260314"));
    EXPECT_NE(mainMenu()->getChildByTag(MainMenuScene::kDailyBonusTag), nullptr);
}

// At 99 items the visit gives nothing, shows no popup and leaves the stored day alone, so the
// bonus of that day stays open until there is room for it.
TEST_F(MainMenuTest, DailyBonusAtTheCapStoresNinetyNineAndKeepsTheDay)
{
    launchToMainMenu();
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_ItemNum, 99);
    setDate({2026, 3, 16});
    // If the first visit stored the new day, the step from 98 to 99 below would no longer happen.
    for (int visit = 0; visit < 2; ++visit) {
        restartToMainMenu();
        hGameControl* control = hGameControl::shareInstance();
        EXPECT_EQ(control->m_itemNum, 99) << visit;
        EXPECT_EQ(control->m_pSaveDay, std::optional<std::string>("260314")) << visit;
        EXPECT_EQ(mainMenu()->getChildByTag(MainMenuScene::kDailyBonusTag), nullptr) << visit;
    }
    // Below the cap again, the same day gives its bonus.
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_ItemNum, 98);
    restartToMainMenu();
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, 99);
    EXPECT_EQ(hGameControl::shareInstance()->m_pSaveDay, std::optional<std::string>("260316"));
}

TEST_F(MainMenuTest, SidebarFollowsSignInAndSendsItsRequests)
{
    launchToMainMenu();
    // This pointer serves the whole test, since the scene is not replaced here.
    GoogleSidebarLayer* sidebar = mainMenu()->sidebar();
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->getLocalZOrder(), 3);
    EXPECT_EQ(sidebar->panel()->getPositionX(), 480.0f);
    ASSERT_TRUE(tapImage("menu/mainmenu_sidebar_control.webp"));
    wait(0.2f);
    EXPECT_EQ(sidebar->panel()->getPositionX(), 0.0f);

    // Signed out: the functions are grey and do nothing.
    takeCodes();
    m_events.clear();
    ASSERT_TRUE(tapImage("menu/mainmenu_slidebar_multi_0.webp"));
    EXPECT_FALSE(sentCode(takeCodes(), 52));
    EXPECT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kSignInMenuTag), nullptr);
    ASSERT_TRUE(tapImage("menu/mainmenu_sidebar_signin.png"));
    EXPECT_TRUE(sent(takeCodes(), 40));

    // Signing in while it is out: within a frame the functions work and sign-out shows.
    hNetworkMessage::SharedInstance()->m_bSignedIn = true;
    // Nothing tells the side bar about the new flag; it has to notice the change by itself, and
    // one frame must be enough.
    frames(1);
    EXPECT_EQ(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kSignInMenuTag), nullptr);
    EXPECT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kSignOutMenuTag), nullptr);
    struct Case {
        const char* picture;
        int code;
        const char* event;
    };
    // Codes 52, 71 and 70 are the same as those of the main menu's buttons, but the events carry
    // the SIDEBAR prefix, so the two sources can be told apart.
    const Case cases[] = {
        {"menu/mainmenu_slidebar_multi_0.webp", 52, "SIDEBAR/SELECT/SIDE_MULTIPLAY"},
        {"menu/mainmenu_slidebar_achieve_0.webp", 71, "SIDEBAR/SELECT/SIDE_ACHIEVEMENTS"},
        {"menu/mainmenu_slidebar_leader_0.webp", 70, "SIDEBAR/SELECT/SIDE_LEADERBOARDS"},
        {"menu/mainmenu_slidebar_friends_0.webp", 60, "SIDEBAR/SELECT/SIDE_INVITEFRIEND"},
        {"menu/mainmenu_slidebar_invite_0.webp", 61, "SIDEBAR/SELECT/SIDE_INVITATION"},
    };
    for (const Case& testCase : cases) {
        takeCodes();
        m_events.clear();
        ASSERT_TRUE(tapImage(testCase.picture)) << testCase.picture;
        EXPECT_TRUE(sent(takeCodes(), testCase.code)) << testCase.picture;
        EXPECT_EQ(m_events, std::vector<std::string>{testCase.event});
    }
    ASSERT_TRUE(tapImage("menu/mainmenu_sidebar_signout.png"));
    EXPECT_TRUE(sent(takeCodes(), 41));
    // The tap just sends the request 41. The test clears the flag itself, and the sign-in menu
    // returns because of the flag, not because of the tap.
    hNetworkMessage::SharedInstance()->m_bSignedIn = false;
    frames(1);
    EXPECT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kSignInMenuTag), nullptr);

    // A tap on the side bar's own picture does nothing; one beside it slides it out.
    tap(460, 700);
    // Waits as long as a slide takes, so that one started by mistake would have finished and be
    // seen.
    wait(0.2f);
    EXPECT_TRUE(sidebar->isShown());
    tap(60, 400);
    wait(0.2f);
    EXPECT_FALSE(sidebar->isShown());
    EXPECT_EQ(sidebar->panel()->getPositionX(), 480.0f);
}

TEST_F(MainMenuTest, AReadyMatchStartsTheKlondikeRaceOnTheNextFrame)
{
    launchToMainMenu();
    hNetworkMessage::SharedInstance()->m_bMultiReady = true;
    // The flag is the whole signal: the menu sees it while frames pass, clears it so that one
    // match starts one game, and hands over to the game scene.
    frames(2);
    EXPECT_FALSE(hNetworkMessage::SharedInstance()->m_bMultiReady);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMulti);
    ASSERT_NE(runningGameScene(), nullptr);
    EXPECT_EQ(runningGameScene()->cardGame(), eCardGame_Solitaire);
    EXPECT_EQ(mainMenu(), nullptr);
    // Removes the game that the match created, so that it does not outlive this test.
    SolitaireGameScene::destroyInstance();
}
