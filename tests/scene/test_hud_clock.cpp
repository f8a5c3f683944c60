// The game clock, its periodic save and the counters on the headless clock.
#include "test_hud_fixture.h"

// Saves fall due when the clock reads 5, 15, 25 and so on. One that falls due while cards move is
// kept pending, not dropped, and later ones keep to the original timetable.
TEST_F(HudTest, ClassicClockSavesAtFiveFifteenTwentyFiveButNotWhileCardsMove)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    // startTimer() itself moves the scene from Ready to Playing, which the clock needs before it
    // counts.
    hud.startTimer(0);
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Playing);
    runClockTo(24);
    // Set at 24, so the save due at 25 finds cards moving and has to wait.
    hud.moving = true;
    runClockTo(26);
    EXPECT_EQ(hud.saveMoments, (std::vector<int>{5, 15})) << "nothing is written while cards move";
    hud.moving = false;
    frames(1);
    EXPECT_EQ(hud.saveMoments, (std::vector<int>{5, 15, 26})) << "the due save follows at the first frame at rest";
    runClockTo(36);
    // The late save at 26 does not shift the timetable: the next one comes at 35, not at 36.
    EXPECT_EQ(hud.saveMoments, (std::vector<int>{5, 15, 26, 35}));
    EXPECT_EQ(atlasText(GameUI::kTagClassicMinutes), "00");
    EXPECT_EQ(atlasText(GameUI::kTagClassicSeconds), "36");
}

TEST_F(HudTest, ClassicSaveSkippedWhileAutoCompleteRuns)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    // The flag lives in the shared game control, not in the scene. It is set before the clock
    // starts, so that the moment at 5 already finds it on.
    hGameControl::shareInstance()->m_bAutoCompleting = true;
    hud.startTimer(0);
    runClockTo(6);
    EXPECT_TRUE(hud.saveMoments.empty());
}

TEST_F(HudTest, ClockHoldsWhileThePhaseIsNotPlaying)
{
    HudTestScene& hud = open(eNowPlay_FreecellClassic);
    hud.startTimer(0);
    runClockTo(3);
    // Setting the phase by hand leaves the timer scheduled: it still runs but adds no time.
    // pauseTimer() below differs, as it changes the phase and also unschedules the timer.
    hud.phase = HudTestScene::Phase::Paused;
    wait(5);
    EXPECT_EQ(hud.m_nTime, 3);
    EXPECT_TRUE(hud.isScheduled(GameUI::kTimerKey));
    hud.phase = HudTestScene::Phase::Playing;
    // The five held seconds are not made up: 3 + 2 gives 5, not 10.
    wait(2);
    EXPECT_EQ(hud.m_nTime, 5);
    hud.pauseTimer();
    EXPECT_EQ(hud.phase, HudTestScene::Phase::Paused);
    EXPECT_FALSE(hud.isScheduled(GameUI::kTimerKey));
}

TEST_F(HudTest, ClassicDisplayStopsAt9959WhileTheTimeGoesOn)
{
    HudTestScene& hud = open(eNowPlay_SpiderClassic);
    hud.startTimer(0);
    // Jumping to 5997 (99 * 60 + 57) saves running the clock through the first hour and a half.
    hud.m_nTime = 5997;
    runClockTo(5998);
    EXPECT_EQ(atlasText(GameUI::kTagClassicMinutes) + ":" + atlasText(GameUI::kTagClassicSeconds), "99:58");
    // 5999 is 99:59, the last time that two digits of minutes can show. At 6001 the text stays
    // there, but m_nTime itself must not be capped.
    runClockTo(6001);
    EXPECT_EQ(hud.m_nTime, 6001);
    EXPECT_EQ(atlasText(GameUI::kTagClassicMinutes) + ":" + atlasText(GameUI::kTagClassicSeconds), "99:59");
}

TEST_F(HudTest, StageClockCountsUpWithoutSaving)
{
    HudTestScene& hud = open(eNowPlay_SolitaireStage);
    hud.init_InfoPanel_Stage();
    hud.startTimer(0);
    // Running to 16 passes 5 and 15, the moments at which a classic game would have saved.
    runClockTo(16);
    EXPECT_EQ(hud.m_nTime, 16);
    EXPECT_TRUE(hud.saveMoments.empty());
    EXPECT_EQ(atlasText(GameUI::kTagClassicMinutes), "<none>");
    EXPECT_EQ(atlasText(GameUI::kTagStageNumber), "001");
}

TEST_F(HudTest, StagePanelShowsTheStageNumber)
{
    // The index counts from zero and the label from one, padded to three digits: 41 shows as
    // "042".
    hGameControl::shareInstance()->m_stageIndex = 41;
    HudTestScene& hud = open(eNowPlay_FreecellStage);
    EXPECT_EQ(atlasText(GameUI::kTagStageNumber), "042");
    // A new index reaches the label through reset_InfoPanel(), which also clears the time. The 77
    // below gives it something to clear.
    hGameControl::shareInstance()->m_stageIndex = 42;
    hud.m_nTime = 77;
    hud.reset_InfoPanel();
    EXPECT_EQ(hud.m_nTime, 0);
    EXPECT_EQ(atlasText(GameUI::kTagStageNumber), "043");
}

TEST_F(HudTest, CountersShowMovesAndUndos)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    hud.setMove_Classic(137);
    EXPECT_EQ(atlasText(GameUI::kTagClassicMoves), "137");
    // The undo counter is a MyCommaNumberLayer, so its value is read through that type and not
    // with atlasText().
    auto* backs = dynamic_cast<MyCommaNumberLayer*>(hud.getChildByTag(GameUI::kTagClassicBack));
    ASSERT_NE(backs, nullptr);
    hud.setBack_Classic(1234);
    EXPECT_EQ(backs->getIntValue(), 1234);
    EXPECT_FALSE(backs->isAniPlaying);
    // Starting from 5 proves that the 0 comes from clamping -3 and is not just the initial value.
    hud.m_nBack = 5;
    hud.setBack_Classic(-3);
    EXPECT_EQ(hud.m_nBack, 0);
    EXPECT_EQ(backs->getIntValue(), 0);
}

TEST_F(HudTest, CountersStayHiddenOutsideClassicPlay)
{
    HudTestScene& hud = open(eNowPlay_SpiderStage);
    // Stage play builds neither counter, so both setters have to cope with a missing display.
    hud.setMove_Classic(5);
    hud.setBack_Classic(5);
    EXPECT_EQ(atlasText(GameUI::kTagClassicMoves), "<none>");
    EXPECT_EQ(hud.getChildByTag(GameUI::kTagClassicBack), nullptr);
}

TEST_F(HudTest, SavedCountersOfEachGameAreRestored)
{
    hGameControl* control = hGameControl::shareInstance();
    // The values differ from game to game, so that reading another game's counters would show.
    control->m_savedTime_Solitaire = 125;
    control->m_savedMove_Solitaire = 7;
    control->m_savedUndo_Solitaire = 2;
    control->m_savedTime_Freecell = 61;
    control->m_savedMove_Freecell = 8;
    control->m_savedUndo_Freecell = 3;
    control->m_savedTime_Spider = 3599;
    control->m_savedMove_Spider = 9;
    // For Spider the third counter is restored from the saved score, where the other two games use
    // the saved undo count.
    control->m_savedScore_Spider = 4;
    const struct {
        _nowPlayGameKind state;
        int time, move, back;
        const char* clock;
    } cases[] = {
        {eNowPlay_SolitaireClassic, 125, 7, 2, "02:05"},
        {eNowPlay_FreecellClassic, 61, 8, 3, "01:01"},
        {eNowPlay_SpiderClassic, 3599, 9, 4, "59:59"},
    };
    for (const auto& c : cases) {
        HudTestScene& hud = open(c.state);
        // The game to restore follows from the play state that open() has just set.
        hud.loadClassGameUI();
        EXPECT_EQ(hud.m_nTime, c.time);
        EXPECT_EQ(hud.m_nMove, c.move);
        EXPECT_EQ(hud.m_nBack, c.back);
        EXPECT_EQ(atlasText(GameUI::kTagClassicMinutes) + ":" + atlasText(GameUI::kTagClassicSeconds), c.clock);
        EXPECT_EQ(atlasText(GameUI::kTagClassicMoves), std::to_string(c.move));
        EXPECT_EQ(dynamic_cast<MyCommaNumberLayer*>(hud.getChildByTag(GameUI::kTagClassicBack))->getIntValue(), c.back);
        // Restoring at a save moment writes nothing: the game is not playing yet.
        EXPECT_TRUE(hud.saveMoments.empty());

        hud.reset_InfoPanel();
        EXPECT_EQ(hud.m_nTime + hud.m_nMove + hud.m_nBack, 0);
        EXPECT_EQ(atlasText(GameUI::kTagClassicMinutes) + ":" + atlasText(GameUI::kTagClassicSeconds), "00:00");
        EXPECT_EQ(atlasText(GameUI::kTagClassicMoves), "0");
    }
}

TEST_F(HudTest, GameScreensAreCountedUpToThree)
{
    // Each newly opened screen adds one until the count reaches 3. The fourth leaves it there.
    for (const int expected : {1, 2, 3, 3}) {
        open(eNowPlay_SolitaireClassic);
        EXPECT_EQ(hGameControl::shareInstance()->m_reviewState, expected);
    }
    restart();
    EXPECT_EQ(hGameControl::shareInstance()->m_reviewState, 3);
}

TEST_F(HudTest, GameMusicStartsWithTheHud)
{
    // No startTimer() here: building the screen is enough to start the music.
    open(eNowPlay_SpiderClassic);
    EXPECT_EQ(m_sounds->currentMusic(), "sound/02.ogg");
    EXPECT_TRUE(m_sounds->isMusicPlaying());
}
