/*
 * Checks the arithmetic of the stage selection and the stage timer: card states, scroll position,
 * card placement, tap tolerance and gauge. The functions get all they need as arguments and share
 * no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "stage/StageRules.h"

// Stages up to the cleared count are Cleared, the one after it is Next and later ones are Locked.
// The bonus mark sits on every tenth stage until that stage is cleared, so stage 10 shows it at 9
// cleared and loses it at 10.
TEST(StageRules, CardStatesAndBonusMarksFollowTheClearedCount)
{
    struct Case {
        int stage, cleared;
        StageCardState state;
        bool bonus;
    };
    const Case cases[] = {
        {1, 0, StageCardState::Next, false},
        {2, 0, StageCardState::Locked, false},
        {10, 0, StageCardState::Locked, true},
        {13, 13, StageCardState::Cleared, false},
        {14, 13, StageCardState::Next, false},
        {15, 13, StageCardState::Locked, false},
        {10, 9, StageCardState::Next, true},
        {10, 10, StageCardState::Cleared, false},
        {20, 13, StageCardState::Locked, true},
        {100, 99, StageCardState::Next, true},
        {99, 99, StageCardState::Cleared, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageCardState(c.stage, c.cleared), c.state) << c.stage << " of " << c.cleared;
        EXPECT_EQ(stageCardShowsBonus(c.stage, c.cleared), c.bonus) << c.stage << " of " << c.cleared;
    }
}

// With four cards per row the start row is (cleared - 1) / 4, held between 0 and the row count
// minus 4. For 13 cleared that is 12 / 4 = 3; for 99 it would be 24, but 25 rows allow 21 at most.
TEST(StageRules, StartRowBringsTheLastClearedRowToTheBottom)
{
    struct Case {
        int cleared, stages, row;
    };
    const Case cases[] = {
        {0, 100, 0},
        {1, 100, 0},
        {4, 100, 0},
        {5, 100, 1},
        {13, 100, 3},
        {99, 100, 21},
        {100, 100, 21},
        {13, 12, 0},
        {40, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageSelectStartRow(c.cleared, c.stages), c.row) << c.cleared << " of " << c.stages;
    }
    EXPECT_EQ(stageSelectRowCount(100), 25);
    // The three stages beyond the last full row add no row.
    EXPECT_EQ(stageSelectRowCount(103), 25);
}

TEST(StageRules, ThePathWindsLeftToRightThenBack)
{
    EXPECT_FLOAT_EQ(stageCardX(0, 0, 480), 0.14f * 480);
    EXPECT_FLOAT_EQ(stageCardX(0, 3, 480), 0.86f * 480);
    EXPECT_FLOAT_EQ(stageCardX(1, 0, 480), 0.86f * 480);
    EXPECT_FLOAT_EQ(stageCardX(1, 3, 480), 0.14f * 480);
    // The last card of a row stands over the first card of the next one.
    for (int row = 0; row < 6; ++row) {
        EXPECT_FLOAT_EQ(stageCardX(row, 3, 480), stageCardX(row + 1, 0, 480));
    }
}

// Each axis is judged separately and 5 still passes. A move to (95, 105) is about 7 points long in
// a straight line, yet it remains a tap.
TEST(StageRules, TapFilterAllowsFivePointsInEitherAxisAndDirection)
{
    const engine::Vec2 start(100, 100);
    struct Case {
        engine::Vec2 end;
        bool tap;
    };
    const Case cases[] = {
        {{100, 100}, true},
        {{105, 100}, true},
        {{95, 105}, true},
        {{106, 100}, false},
        {{100, 94}, false},
        {{104, 104}, true},
        {{100, 106}, false},
        {{94, 100}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isStageTap(start, c.end), c.tap) << c.end.x << "," << c.end.y;
    }
}

// The percentage is the time left over the limit, rounded down: after 4 s it is 296 / 300, or
// 98.67, giving 98. At exactly 300 s it is 0, and one second later -1, which tells "past the
// limit" apart from "just empty".
TEST(StageRules, GaugeMovesInWholePercentsAndEmptiesPastTheLimit)
{
    const StageTimes times{300, 200, 100};
    struct Case {
        int elapsed, percent;
    };
    const Case cases[] = {{0, 100}, {1, 99}, {3, 99}, {4, 98}, {101, 66}, {102, 66}, {103, 65}, {200, 33}, {202, 32},
        {300, 0}, {301, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(stageGaugePercent(times, c.elapsed), c.percent) << c.elapsed;
    }
}
