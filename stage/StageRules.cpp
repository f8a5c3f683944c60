/*
 * Works out what the stage list and the stage timer show from plain numbers, holding no state; the
 * bonus mark and the opening row build on the card state and row count worked out here.
 */
#include "stage/StageRules.h"

#include <algorithm>
#include <cmath>

StageCardState stageCardState(int stageNumber, int cleared)
{
    if (stageNumber <= cleared) {
        return StageCardState::Cleared;
    }
    return stageNumber == cleared + 1 ? StageCardState::Next : StageCardState::Locked;
}

bool stageCardShowsBonus(int stageNumber, int cleared)
{
    return stageNumber % 10 == 0 && stageCardState(stageNumber, cleared) != StageCardState::Cleared;
}

int stageSelectRowCount(int stageCount)
{
    return std::max(0, stageCount) / 4;
}

int stageSelectStartRow(int cleared, int stageCount)
{
    // (cleared - 1) / 4 truncates towards zero, so no cleared stage opens at row 0.
    int row = std::max(0, (cleared - 1) / 4);
    // Leaves four full rows from the opening row up: 100 stages make 25 rows, so row 21 is the
    // highest. A list of fewer than four rows goes negative here, which the return lifts to 0.
    row = std::min(row, stageSelectRowCount(stageCount) - 4);
    return std::max(0, row);
}

float stageCardX(int row, int indexInRow, float screenWidth)
{
    static constexpr float kColumns[4] = {0.14f, 0.38f, 0.62f, 0.86f};
    const int column = row % 2 == 0 ? indexInRow : 3 - indexInRow;
    return kColumns[std::clamp(column, 0, 3)] * screenWidth;
}

bool isStageTap(engine::Vec2 touchStart, engine::Vec2 touchEnd)
{
    return std::fabs(touchEnd.x - touchStart.x) <= 5.0f && std::fabs(touchEnd.y - touchStart.y) <= 5.0f;
}

int stageGaugePercent(const StageTimes& times, int elapsed)
{
    // Testing the limit first keeps zero out of the division below.
    if (times.limit <= 0 || times.limit - elapsed < 0) {
        return -1;
    }
    return static_cast<int>(static_cast<double>(times.limit - elapsed) / times.limit * 100.0);
}
