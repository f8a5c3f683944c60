/*
 * Plays Klondike through its menus and checks what each way out of a game leaves behind. The
 * helpers start a classic game, run frames until the deal is over and open the pause menu; the
 * tests then press the buttons and answer the questions. Leaving a classic game saves it and the
 * next start asks about it, retry and new game deal again in the same scene, and giving up a stage
 * returns to the stage select with no classic save.
 */
#include "games/SolitaireGameScene.h"
#include "menus/NoticeLayer.h"
#include "menus/PauseLayer.h"
#include "menus/SubMenuScene.h"
#include "test_menus_fixture.h"

class KlondikeMenusTest : public MenusTest {
protected:
    void TearDown() override
    {
        // The scene's instance goes first, while the services that the base class takes down are
        // still there.
        SolitaireGameScene::destroyInstance();
        MenusTest::TearDown();
    }

    // Works from a cold start and from the submenu, so a test can call it again after leaving a
    // game. The result is null if another screen is on top, and callers have to check it.
    SolitaireGameScene* startKlondikeClassic()
    {
        if (topLayer<SubMenuScene>() == nullptr) {
            launchToMainMenu();
            EXPECT_TRUE(tapImage("menu/mainmenu_btn_solitaire.webp"));
            wait(0.5f);
        }
        // A stage number left over from elsewhere. The classic button must overwrite it with -1,
        // which the check below could not show if the value were already -1.
        hGameControl::shareInstance()->m_stageIndex = 4;
        EXPECT_TRUE(tapImage("menu/submenu_btn_classic.webp"));
        EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireClassic);
        EXPECT_EQ(hGameControl::shareInstance()->m_stageIndex, -1);
        frames(1);
        return topLayer<SolitaireGameScene>();
    }
    // The deal runs to the end and play begins.
    void waitForPlay(SolitaireGameScene* game)
    {
        // The limit of 600 frames keeps a stuck deal from hanging the run. The ASSERT below leaves
        // this helper but not the test that called it, so later lines still run after a failure.
        for (int step = 0; step < 600 && !game->isGamePlaying(); ++step) {
            frames(1);
        }
        ASSERT_TRUE(game->isGamePlaying());
    }
    void pause()
    {
        ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
        frames(1);
    }
};

TEST_F(KlondikeMenusTest, ClassicButtonOpensTheKlondikeScene)
{
    SolitaireGameScene* game = startKlondikeClassic();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(runningGameScene(), static_cast<GameSceneActions*>(game));
    waitForPlay(game);
}

TEST_F(KlondikeMenusTest, LeavingByThePauseMenuSavesAndTheNextStartAsksToContinue)
{
    SolitaireGameScene* game = startKlondikeClassic();
    ASSERT_NE(game, nullptr);
    waitForPlay(game);
    // Some seconds must be on the clock, or the saved time could not be told apart from a new
    // game's.
    wait(3.0f);
    const int playedSeconds = game->m_nTime;
    pause();
    ASSERT_NE(game->getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_TRUE(game->isGamePaused());
    ASSERT_TRUE(tapImage("game/gamepause_btn_menu.webp"));
    frames(1);
    // The menu button asks first; the game is left and saved after this yes.
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    frames(2);
    ASSERT_NE(topLayer<SubMenuScene>(), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire));

    // No: the saved game goes on.
    game = startKlondikeClassic();
    ASSERT_NE(game, nullptr);
    // The question does not have to be there on the first frame, so it is given half a second to
    // appear.
    wait(0.5f);
    auto* question = dynamic_cast<NoticeLayer*>(game->getChildByTag(GameUI::kTagSavedGameNotice));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->nationWord(), eNationWord_ContinueGame);
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    waitForPlay(game);
    // waitForPlay stops at the first frame of play, before the clock can advance, so the restored
    // time can be compared exactly.
    EXPECT_EQ(game->m_nTime, playedSeconds);

    // Back to the menu once more; yes then starts a new game from zero.
    pause();
    ASSERT_TRUE(tapImage("game/gamepause_btn_menu.webp"));
    frames(1);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    frames(2);
    game = startKlondikeClassic();
    ASSERT_NE(game, nullptr);
    wait(0.5f);
    ASSERT_NE(game->getChildByTag(GameUI::kTagSavedGameNotice), nullptr);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    waitForPlay(game);
    // The first yes confirmed leaving, whereas this one discards the saved game, so the clock has
    // to be behind the earlier time.
    EXPECT_LT(game->m_nTime, playedSeconds);
    EXPECT_EQ(game->m_nMove, 0);
}

TEST_F(KlondikeMenusTest, PauseAnswersResumeRetryAndNewGame)
{
    SolitaireGameScene* game = startKlondikeClassic();
    ASSERT_NE(game, nullptr);
    waitForPlay(game);
    // answer is null for a button that acts without asking. playsOnAtOnce separates going back to
    // the same deal from a new deal, during which the game is not yet in play.
    struct Case {
        const char* button;
        const char* answer;
        bool playsOnAtOnce;
    };
    const Case cases[] = {
        {"global/global_btn_close.webp", nullptr, true},
        {"game/gamepause_btn_retry.webp", "global/global_btn_smallno.webp", true},
        {"game/gamepause_btn_newgame.webp", "global/global_btn_smallno.webp", true},
        {"game/gamepause_btn_retry.webp", "global/global_btn_smallyes.webp", false},
        {"game/gamepause_btn_newgame.webp", "global/global_btn_smallyes.webp", false},
    };
    for (const Case& testCase : cases) {
        pause();
        ASSERT_TRUE(game->isGamePaused()) << testCase.button;
        // Drops the codes sent up to now, pausing included, so the 81 found below must come from
        // the button or its answer.
        takeCodes();
        ASSERT_TRUE(tapImage(testCase.button)) << testCase.button;
        frames(1);
        if (testCase.answer != nullptr) {
            ASSERT_NE(game->getChildByTag(NoticeLayer::kConfirmTag), nullptr) << testCase.button;
            ASSERT_TRUE(tapImage(testCase.answer)) << testCase.button;
            frames(1);
            // The question has to be gone after either answer, or the next round would find the
            // old one by its tag.
            EXPECT_EQ(game->getChildByTag(NoticeLayer::kConfirmTag), nullptr);
        }
        EXPECT_TRUE(sent(takeCodes(), 81)) << testCase.button;
        EXPECT_EQ(game->isGamePlaying(), testCase.playsOnAtOnce) << testCase.button;
        if (!testCase.playsOnAtOnce) {
            // A fresh deal: the counters start again.
            EXPECT_EQ(game->m_nMove, 0) << testCase.button;
            waitForPlay(game);
        }
        // Retry and new game deal again inside the same scene object, so the pointer taken at the
        // start stays good for all five rounds.
        EXPECT_EQ(topLayer<SolitaireGameScene>(), game);
    }
}

TEST_F(KlondikeMenusTest, ForfeitingAStageGameReturnsToTheStageSelect)
{
    launchToMainMenu();
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_solitaire.webp"));
    wait(0.5f);
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    frames(2);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStageSelect);
    // The next level's picture is the button that starts the stage. Two frames cover the tap and
    // the change of scene.
    ASSERT_TRUE(tapImage("stageselect/stageselect_img_nextlevel.webp"));
    frames(2);
    SolitaireGameScene* game = topLayer<SolitaireGameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStage);
    waitForPlay(game);
    pause();
    ASSERT_TRUE(tapImage("game/gamepause_btn_stageselect.webp"));
    frames(1);
    auto* notice = dynamic_cast<NoticeLayer*>(game->getChildByTag(NoticeLayer::kConfirmTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->nationWord(), eNationWord_GiveupNowGame);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    frames(2);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStageSelect);
    EXPECT_EQ(topLayer<SolitaireGameScene>(), nullptr);
    // The record of the running game must be cleared along with the screen, or it would still
    // point to the scene that was left.
    EXPECT_EQ(runningGameScene(), nullptr);
    // Unlike leaving a classic game, giving up a stage must not create a classic save, which would
    // bring up the continue question at the next classic start.
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire));
}
