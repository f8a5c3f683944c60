#pragma once
// The stage select on screen and the stage card a test taps on it.
#include "engine/Director.h"
#include "stage/StageCardLayer.h"
#include "stage/StageSelectScene.h"

inline StageSelectScene* runningStageSelect()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene && scene->getChildrenCount() ? dynamic_cast<StageSelectScene*>(scene->getChildren().front().get())
                                              : nullptr;
}

// Four cards a row; null while the stage's row is not laid out.
inline StageCardLayer* stageCardOf(int stageNumber)
{
    engine::TableViewCell* cell = runningStageSelect()->tableView->cellAtIndex((stageNumber - 1) / 4);
    if (cell == nullptr) {
        return nullptr;
    }
    for (const auto& child : cell->getChildren()) {
        if (auto* card = dynamic_cast<StageCardLayer*>(child.get()); card && card->stageNumber == stageNumber) {
            return card;
        }
    }
    return nullptr;
}
