/*
 * Pins down the rules behind the result forms with tables of cases, each fed to pure functions in
 * a loop that reports the failing row. The groups cover records and score of a classic game,
 * stars, bonus item and best time of a stage, the stored review state with its advertisements,
 * two-player outcomes and the button rows. Results are chained where the forms chain them: the
 * previous best goes into the best row, and a returned review state goes into the next call. The
 * best row is also compared with what persist::betterStageResult keeps, so display and file cannot
 * drift apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "persist/StageResultsFormat.h"
#include "results/ResultRules.h"

namespace rr = result_rules;

// A smaller value wins and a tie never does. What counts as "no record" depends on the kind: a
// best of 0 means none for Time and Move but is a real best for Undo, while a negative best means
// none for all three. So 500 against 0 is new for Time, and 2 against 0 is not new for Undo.
TEST(ResultRecords, OnlyASmallerValueOrNoRecordIsANewRecord)
{
    using Record = rr::ClassicRecord;
    // The value is the result just reached and best is the stored one it has to beat.
    struct Case {
        Record record;
        int value;
        int best;
        bool expected;
    };
    const Case cases[] = {
        {Record::Time, 120, 999, true}, // no record yet
        {Record::Time, 999, 999, false}, // equal is not new
        {Record::Time, 1000, 999, false},
        {Record::Time, 130, 120, false},
        {Record::Time, 119, 120, true},
        {Record::Time, 120, 120, false},
        {Record::Time, 0, 1, true},
        {Record::Time, 0, 0, true}, // a stored time of 0 is no record
        {Record::Time, 500, 0, true},
        {Record::Move, 500, 0, true}, // nor are 0 moves
        {Record::Move, 90, 100, true},
        {Record::Move, 100, 100, false},
        {Record::Undo, 2, 0, false}, // 0 undos is a real best
        {Record::Undo, 0, 0, false},
        {Record::Undo, 0, 1, true},
        {Record::Undo, 2, 999, true},
        {Record::Undo, 3, 2, false},
        {Record::Undo, 5, -1, true}, // a negative record is none, whatever the kind
        {Record::Time, 60, -5, true},
        {Record::Move, 60, -5, true},
    };
    for (const Case& c : cases) {
        // The kind is cast to int so that a failure can print it beside the two numbers.
        EXPECT_EQ(rr::isNewRecord(c.record, c.value, c.best), c.expected)
            << static_cast<int>(c.record) << ": " << c.value << " against " << c.best;
    }
}

// The score adds three terms, each cut off at zero by itself before the sum. For 3 undos, 300 s
// and 150 moves they are (10 - 3) * 100 = 700, (600 - 300) * 10 = 3000 and (300 - 150) * 10 =
// 1500. With 11 undos the first term would be -100, yet the total stays 6000 + 3000, so one bad
// term takes nothing from the others.
TEST(ResultRecords, ClassicScoreTermsNeverGoBelowZero)
{
    struct Case {
        int back, time, move, expected;
    };
    const Case cases[] = {
        {3, 300, 150, 700 + 3000 + 1500},
        {12, 700, 400, 0},
        {0, 0, 0, 10000},
        {10, 600, 300, 0},
        {11, 0, 0, 6000 + 3000},
        {0, 599, 299, 1000 + 10 + 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rr::classicScore(c.back, c.time, c.move), c.expected)
            << c.back << " undos, " << c.time << " s, " << c.move << " moves";
    }
}

// Both thresholds are inclusive, which is why each is tried at its last second and one second
// later. The numbers work as time left over: 100 s played of 300 leaves 200, just enough for three
// stars, and 200 s leaves 100, just enough for two. Beyond that one star remains, even at 400 s,
// past the limit.
TEST(ResultStage, StarsAtTheThresholdsOfBothStarTimes)
{
    const rr::StageTimes times{300, 200, 100};
    struct Case {
        int playTime, stars;
    };
    const Case cases[] = {{0, 3}, {99, 3}, {100, 3}, {101, 2}, {200, 2}, {201, 1}, {300, 1}, {400, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(rr::stageStars(c.playTime, times), c.stars) << c.playTime << " s";
    }
    // A stage whose star times leave nothing to earn still gives one star.
    EXPECT_EQ(rr::stageStars(5, {0, 0, 0}), 1);
}

// The positions are indexes into a stage's list of values. Reading them in another game's order
// would swap the limit with a star time without any error, so all three are checked for each game.
TEST(ResultStage, EachGameKeepsItsTimerValuesAtItsOwnPositions)
{
    // Klondike stores margins before the limit; FreeCell and Spider the limit first.
    struct Case {
        _cardGameKind game;
        int limit, three, two;
    };
    const Case cases[] = {
        {eCardGame_Solitaire, 13, 12, 11},
        {eCardGame_Freecell, 12, 13, 14},
        {eCardGame_Spider, 13, 14, 15},
    };
    for (const Case& c : cases) {
        const auto positions = rr::stageTimePositions(c.game);
        // This must be an ASSERT, because reading through an empty optional in the next lines
        // would be undefined behaviour.
        ASSERT_TRUE(positions.has_value()) << c.game;
        EXPECT_EQ(positions->limit, c.limit) << c.game;
        EXPECT_EQ(positions->threeStarTime, c.three) << c.game;
        EXPECT_EQ(positions->twoStarTime, c.two) << c.game;
    }
    // A game kind without stages gives an empty result instead of some default positions.
    EXPECT_FALSE(rr::stageTimePositions(eCardGame_None).has_value());
}

// The bonus needs two things: the stage index equals the cleared count, which makes this the first
// clear, and the stage number, index + 1, divides by ten. Index 9 with 9 cleared qualifies; index
// 9 with 10 cleared is a replay. Granting tops up an empty stock to 1 and leaves a stock of 3 at
// 3, so granted can be true while the number stays the same.
TEST(ResultStage, BonusItemOnTheFirstClearOfEveryTenthStageCappedAt99)
{
    struct Case {
        const char* name;
        int cleared;
        int stageIndex;
        int items;
        bool granted;
        int itemsAfter;
        // Expected only where the stock went from 0 to 1, not for every granted bonus.
        bool clearDelay;
    };
    const Case cases[] = {
        {"stage 10 first clear, empty stock", 9, 9, 0, true, 1, true},
        {"stage 10 first clear, 3 in stock stays 3", 9, 9, 3, true, 3, false},
        {"stage 10 cleared again", 10, 9, 0, false, 0, false},
        {"stage 10 replayed long after", 40, 9, 3, false, 3, false},
        {"stage 9 first clear", 8, 8, 0, false, 0, false},
        {"stage 11 first clear", 10, 10, 0, false, 0, false},
        {"stage 20 first clear", 19, 19, 7, true, 7, false},
        {"stage 100 first clear, 99 in stock", 99, 99, 99, true, 99, false},
        {"stage 30 first clear, over the cap", 29, 29, 150, true, 99, false},
        {"stage 1", 0, 0, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        const rr::ItemBonus bonus = rr::stageItemBonus(c.cleared, c.stageIndex, c.items);
        EXPECT_EQ(bonus.granted, c.granted) << c.name;
        EXPECT_EQ(bonus.itemNum, c.itemsAfter) << c.name;
        EXPECT_EQ(bonus.clearDelayTime, c.clearDelay) << c.name;
        // The upper bound follows the stock held before when that is above the limit: it is 150 in
        // the stage 30 case and the limit itself in the others.
        EXPECT_LE(bonus.itemNum, std::max(c.items, rr::kItemStockLimit)) << c.name;
    }
}

// The two calls are tested as a chain. previousStageBest turns "nothing to beat" into 0, both for
// a first clear, where the recorded 77 is ignored because cleared equals the index, and for a
// stored time of 0 or less. stageBestDisplay then reads 0 as no record and shows the new time with
// the badge; otherwise it shows the smaller time and gives the badge only to a strictly faster
// one.
TEST(ResultStage, PreviousBestAndTheBestRow)
{
    struct Case {
        const char* name;
        int cleared, stageIndex, recorded;
        int playTime;
        int previous;
        int target;
        bool badge;
    };
    const Case cases[] = {
        {"first clear", 3, 3, 77, 90, 0, 90, true},
        {"slower than the record", 5, 2, 80, 95, 80, 80, false},
        {"equal to the record", 5, 2, 80, 80, 80, 80, false},
        {"faster than the record", 5, 2, 80, 60, 80, 60, true},
        {"negative record counts as none", 5, 2, -4, 60, 0, 60, true},
        {"record of 0 counts as none", 5, 2, 0, 60, 0, 60, true},
    };
    for (const Case& c : cases) {
        const int previous = rr::previousStageBest(c.cleared, c.stageIndex, c.recorded);
        EXPECT_EQ(previous, c.previous) << c.name;
        const rr::StageBestDisplay row = rr::stageBestDisplay(previous, c.playTime);
        EXPECT_EQ(row.target, c.target) << c.name;
        EXPECT_EQ(row.newRecord, c.badge) << c.name;
    }
}

// Plays the same result through the display rule and the saving rule and demands the same time
// from both. Stars must not decide which time is kept: 60 s with two stars after 80 s with three
// has to store 60, and 95 s with three stars after 80 s with one has to leave 80.
TEST(ResultStage, TheBestRowShowsWhatTheResultsFileKeeps)
{
    struct Case {
        int recordedStars, recordedTime;
        int stars, playTime;
    };
    const Case cases[] = {
        {3, 80, 3, 95},
        {3, 80, 3, 80},
        {3, 80, 2, 60},
        {1, 80, 3, 95},
        {3, -5, 3, 60},
        {1, 0, 1, 250},
        {1, -5, 3, 60},
    };
    for (const Case& c : cases) {
        // Count 5 and index 2 describe a stage cleared earlier, so the recorded time is really
        // used and not dropped as on a first clear.
        const int previous = rr::previousStageBest(5, 2, c.recordedTime);
        const rr::StageBestDisplay row = rr::stageBestDisplay(previous, c.playTime);
        const auto kept = persist::betterStageResult({c.recordedStars, c.recordedTime}, {c.stars, c.playTime});
        // An empty result means the file is left as it is, so the recorded time still stands.
        const int keptTime = kept ? kept->time : c.recordedTime;
        EXPECT_EQ(row.target, keptTime) << c.recordedTime << " then " << c.playTime;
        // The second condition handles ties: 80 after 80 keeps a time equal to the play time, but
        // nothing has changed, so no badge is due.
        EXPECT_EQ(row.newRecord, keptTime == c.playTime && keptTime != c.recordedTime)
            << c.recordedTime << " then " << c.playTime;
    }
}

// The review value is a small state machine. States 0 to 2 step up by one without an
// advertisement, and 3 stays put, also without one. From 4 on the stage matters: up to stage 30
// state 4 moves to 5 silently, while 5 and 6 advertise and return to 4; from stage 31 each result
// advertises, 4 and 5 keep their value and 6 becomes 5.
TEST(ResultProgress, StageAdvertisementAndReviewTable)
{
    struct Case {
        int review;
        int stage;
        bool advert;
        int reviewAfter; // -1: unchanged, not saved
    };
    const Case cases[] = {
        {0, 1, false, 1},
        {1, 30, false, 2},
        {2, 31, false, 3},
        {3, 30, false, -1},
        {3, 31, false, -1},
        {4, 30, false, 5},
        {4, 31, true, 4},
        {5, 30, true, 4},
        {5, 31, true, 5},
        {6, 12, true, 4},
        {6, 90, true, 5},
        {4, 1, false, 5},
    };
    for (const Case& c : cases) {
        const rr::StageAdvertStep step = rr::stageAdvertStep(c.review, c.stage);
        EXPECT_EQ(step.advertisement, c.advert) << "R " << c.review << " stage " << c.stage;
        EXPECT_EQ(step.reviewState.value_or(-1), c.reviewAfter) << "R " << c.review << " stage " << c.stage;
    }
}

// Runs the table above as a sequence, feeding each returned state into the next call. At stage 12
// the state alternates 4, 5, 4, 5 and advertises on the way back, 5 times in 10 results; at stage
// 45 it stays at 4 and advertises 10 times.
TEST(ResultProgress, BelowStage31EverySecondResultAdvertisesFrom31OnEveryOne)
{
    for (const int stage : {12, 45}) {
        int review = 4;
        int adverts = 0;
        for (int result = 0; result < 10; ++result) {
            const rr::StageAdvertStep step = rr::stageAdvertStep(review, stage);
            adverts += step.advertisement ? 1 : 0;
            // No returned state means the old one stays in force, so it must be carried over and
            // not reset.
            review = step.reviewState.value_or(review);
        }
        EXPECT_EQ(adverts, stage > 30 ? 10 : 5) << "stage " << stage;
    }
}

// A classic game lifts any state below 3 straight to 3 and never moves it further, and its
// advertisements begin at 4. Two-player games share that lift, but only on eGameResult_Win: a game
// the other player left does not advance the state, although it counts as a win elsewhere.
TEST(ResultProgress, ClassicAndTwoPlayerReviewProgress)
{
    struct Case {
        int review;
        int classicAfter;
        bool classicAdvert;
        int winAfter;
    };
    const Case cases[] = {
        {0, 3, false, 3},
        {2, 3, false, 3},
        {3, -1, false, -1},
        {4, -1, true, -1},
        {5, -1, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rr::classicReviewProgress(c.review).value_or(-1), c.classicAfter) << c.review;
        EXPECT_EQ(rr::classicAdvertisement(c.review), c.classicAdvert) << c.review;
        EXPECT_EQ(rr::multiReviewProgress(c.review, eGameResult_Win).value_or(-1), c.winAfter) << c.review;
        for (const _gameResult other : {eGameResult_EnemyLeave, eGameResult_Lose, eGameResult_Draw}) {
            EXPECT_FALSE(rr::multiReviewProgress(c.review, other).has_value()) << c.review << " " << other;
        }
    }
}

// A departed opponent must give the same sound, texts and win count as a real win. The own and
// enemy texts mirror each other except in a draw, where both sides and the large text use the same
// picture.
TEST(ResultMulti, OutcomeSoundsTextsAndWins)
{
    struct Case {
        _gameResult result;
        std::string sound, large, own, enemy;
        bool win;
    };
    const std::string win = "result/result_text_win.webp";
    const std::string lose = "result/result_text_lose.webp";
    const std::string draw = "result/result_text_draw.webp";
    const Case cases[] = {
        {eGameResult_Win, "sound/08.ogg", win, win, lose, true},
        {eGameResult_EnemyLeave, "sound/08.ogg", win, win, lose, true},
        {eGameResult_Lose, "sound/09.ogg", lose, lose, win, false},
        {eGameResult_Draw, "sound/11.ogg", draw, draw, draw, false},
    };
    for (const Case& c : cases) {
        const rr::MultiOutcome outcome = rr::multiOutcome(c.result);
        EXPECT_EQ(outcome.sound, c.sound) << c.result;
        EXPECT_EQ(outcome.largeText, c.large) << c.result;
        EXPECT_EQ(outcome.ownText, c.own) << c.result;
        EXPECT_EQ(outcome.enemyText, c.enemy) << c.result;
        EXPECT_EQ(outcome.countsAsWin, c.win) << c.result;
    }
}

TEST(ResultButtons, RowsPerFormAndTheirPictures)
{
    using B = rr::ResultButton;
    // The vectors compare element by element, so the order of the buttons in a row is part of the
    // rule, not just which ones appear.
    EXPECT_EQ(rr::classicButtons(),
        (std::vector<B>{rr::eResultButton_Menu, rr::eResultButton_NewGame, rr::eResultButton_Retry}));
    EXPECT_EQ(rr::stageButtons(true),
        (std::vector<B>{rr::eResultButton_Menu, rr::eResultButton_Retry, rr::eResultButton_NextStage}));
    EXPECT_EQ(rr::stageButtons(false), (std::vector<B>{rr::eResultButton_Menu, rr::eResultButton_Retry}));
    EXPECT_EQ(
        rr::multiButtons(eGameResult_Lose), (std::vector<B>{rr::eResultButton_MainMenu, rr::eResultButton_Rematch}));
    // Once the opponent has left there is nobody to play again, so the rematch button drops out.
    EXPECT_EQ(rr::multiButtons(eGameResult_EnemyLeave), (std::vector<B>{rr::eResultButton_MainMenu}));

    // Seven buttons share five pictures: Rematch uses Retry's and MainMenu uses Menu's. The share
    // picture is the one with a png extension, so the names cannot be built from a single pattern.
    struct Picture {
        B button;
        std::string file;
    };
    const Picture pictures[] = {
        {rr::eResultButton_NewGame, "result/result_btn_newgame.webp"},
        {rr::eResultButton_Rematch, "result/result_btn_retry.webp"},
        {rr::eResultButton_MainMenu, "result/result_btn_menu.webp"},
        {rr::eResultButton_Menu, "result/result_btn_menu.webp"},
        {rr::eResultButton_Retry, "result/result_btn_retry.webp"},
        {rr::eResultButton_NextStage, "result/result_btn_next.webp"},
        {rr::eResultButton_Share, "result/result_btn_share.png"},
    };
    for (const Picture& p : pictures) {
        EXPECT_EQ(rr::buttonPicture(p.button), p.file) << p.button;
    }
    EXPECT_EQ(rr::subMenuOf(eCardGame_Solitaire), eNowPlay_SolitaireMenu);
    EXPECT_EQ(rr::subMenuOf(eCardGame_Freecell), eNowPlay_FreecellMenu);
    EXPECT_EQ(rr::subMenuOf(eCardGame_Spider), eNowPlay_SpiderMenu);
}
