// The HUD's decisions: save moments, the race's time-out result, flag pictures, the Back key order.
#include <gtest/gtest.h>

#include "games/GameUI_Rules.h"

TEST(HudRules, PeriodicSaveAtFiveFifteenTwentyFive)
{
    std::vector<int> moments;
    // Runs over a full minute including both ends, so it also proves that 0, 10 and 60 are not
    // save moments.
    for (int second = 0; second <= 60; ++second) {
        if (isPeriodicSaveSecond(second)) {
            moments.push_back(second);
        }
    }
    EXPECT_EQ(moments, (std::vector<int>{5, 15, 25, 35, 45, 55}));
    // The ten-second rhythm has no upper end: 6005 lies beyond the 99:59 the clock can show and
    // still saves.
    EXPECT_TRUE(isPeriodicSaveSecond(6005));
}

TEST(HudRules, RaceTimeOverResult)
{
    // A tie has a result of its own whatever the amount, so 10 against 10 and 52 against 52 both
    // give 3. Otherwise a larger first argument gives 2 and a smaller one gives 0.
    EXPECT_EQ(multiTimeOverResult(10, 10), 3);
    EXPECT_EQ(multiTimeOverResult(52, 52), 3);
    EXPECT_EQ(multiTimeOverResult(11, 10), 2);
    EXPECT_EQ(multiTimeOverResult(9, 10), 0);
}

TEST(HudRules, FlagPictureOnlyFromTwoAsciiLetters)
{
    // The nation text becomes part of a file name, so dots and slashes have to fall back to the
    // neutral picture. The last case is a single accented letter stored as two bytes, which shows
    // that a length of two is not enough. Capitals are lowered before use.
    const struct {
        const char* nation;
        const char* file;
    } cases[] = {
        {"kr", "flag/kr.webp"},
        {"US", "flag/us.webp"},
        {"none", "flag/none.webp"},
        {"", "flag/none.webp"},
        {"k", "flag/none.webp"},
        {"usa", "flag/none.webp"},
        {"..", "flag/none.webp"},
        {"k/", "flag/none.webp"},
        {"\xc3\xa9", "flag/none.webp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flagFileForNation(c.nation), c.file) << c.nation;
    }
}

TEST(HudRules, BackKeyTakesTheFirstStepThatApplies)
{
    // Everything open at once: each row closes the highest step and shows the next one takes over.
    BackKeyContext all;
    // resultPopup and resultPopupClosing are both set, because closing is a separate flag on top
    // of an open popup and ranks higher.
    all.savedGameNotice = all.pauseNotice = all.resultPopup = all.resultPopupClosing = all.pausePopup = true;
    all.levelSelect = all.enemyLeftNotice = all.playingAtRest = true;

    struct Row {
        // A pointer to member lets the loop below clear a different flag for each row.
        bool BackKeyContext::*clear;
        BackKeyStep stepBefore;
    };
    // The rows are the priority order itself. A closing result ranks above the pause popup, but a
    // result popup at rest ranks below level select and the notice about the enemy leaving.
    const Row order[] = {
        {&BackKeyContext::savedGameNotice, BackKeyStep::ContinueSavedGame},
        {&BackKeyContext::pauseNotice, BackKeyStep::ClosePauseNotice},
        {&BackKeyContext::resultPopupClosing, BackKeyStep::IgnoreClosingResult},
        {&BackKeyContext::pausePopup, BackKeyStep::ResumeFromPause},
        {&BackKeyContext::levelSelect, BackKeyStep::LeaveLevelSelect},
        {&BackKeyContext::enemyLeftNotice, BackKeyStep::CloseEnemyLeftNotice},
        {&BackKeyContext::resultPopup, BackKeyStep::ResultMainMenu},
        {&BackKeyContext::playingAtRest, BackKeyStep::OpenPause},
    };
    BackKeyContext context = all;
    // The step is checked before the row's flag is cleared, so each row is tested with its own
    // flag and every later one still set.
    for (const Row& row : order) {
        EXPECT_EQ(backKeyStep(context), row.stepBefore);
        context.*row.clear = false;
    }
    EXPECT_EQ(backKeyStep(context), BackKeyStep::None);
}

TEST(HudRules, BackKeyDoesNothingInTheRace)
{
    BackKeyContext context;
    // Either of the two flags set below would give a step without multiState, so None here shows
    // that the race overrides them.
    context.multiState = true;
    context.pausePopup = true;
    context.playingAtRest = true;
    EXPECT_EQ(backKeyStep(context), BackKeyStep::None);
}

TEST(HudRules, BackKeyNeverPausesAMovingOrStoppedGame)
{
    // Nothing is set, including playingAtRest, and without that flag OpenPause is not reached.
    BackKeyContext context;
    EXPECT_EQ(backKeyStep(context), BackKeyStep::None);
    // A result popup that is not closing anything goes to the main menu, closing or not open.
    context.resultPopup = true;
    EXPECT_EQ(backKeyStep(context), BackKeyStep::ResultMainMenu);
    // resultPopup stays set, so this shows that the closing flag holds back ResultMainMenu.
    context.resultPopupClosing = true;
    EXPECT_EQ(backKeyStep(context), BackKeyStep::IgnoreClosingResult);
}

TEST(HudRules, StageTimesTakeEachGamesStoredOrder)
{
    // Each row stores the same three times, ascending for Solitaire and descending for the others.
    // The limit therefore comes from index 2 for Solitaire and index 0 for the rest, twoStar from
    // the opposite end, and threeStar from the middle in both.
    const struct {
        _cardGameKind game;
        std::array<int, 3> stored;
    } cases[] = {
        {eCardGame_Solitaire, {100, 200, 300}},
        {eCardGame_Freecell, {300, 200, 100}},
        {eCardGame_Spider, {300, 200, 100}},
    };
    for (const auto& c : cases) {
        const StageTimes times = stageTimesOfGame(c.game, c.stored);
        EXPECT_EQ(times.limit, 300) << c.game;
        EXPECT_EQ(times.threeStar, 200) << c.game;
        EXPECT_EQ(times.twoStar, 100) << c.game;
    }
}
