#pragma once
// The stage list's pure rules: unlock states, the opening row, the tap filter, the star marks.
#include "engine/Geometry.h"

enum class StageCardState { Locked, Next, Cleared };

// Stage numbers run from 1; `cleared` is the number of stored results of the game.
StageCardState stageCardState(int stageNumber, int cleared);
// Every tenth stage carries the bonus item while it is not yet cleared.
bool stageCardShowsBonus(int stageNumber, int cleared);
// The row brought to the bottom of the list when it opens.
int stageSelectStartRow(int cleared, int stageCount);
// Full rows of four; stages after the last full row are not shown.
int stageSelectRowCount(int stageCount);
// x of the k-th card (0..3) of a row: left to right on even rows, right to left on odd ones.
float stageCardX(int row, int indexInRow, float screenWidth);
// A lift more than 5 points away from the touch-down in x or y is a scroll, not a tap.
bool isStageTap(engine::Vec2 touchStart, engine::Vec2 touchEnd);

struct StageTimes {
    int limit = 0; // L
    int threeStar = 0; // T3: star 3 stays while at least this much time remains
    int twoStar = 0; // T2
};

// The stage timer's gauge in whole percent of the remaining time; -1 once the limit has passed.
int stageGaugePercent(const StageTimes& times, int elapsed);
