#pragma once
// One stage card of the stage list: locked, next, or cleared with its stars. The layer's origin
// is the card's centre.
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "stage/StageRules.h"

class StageCardLayer : public engine::Layer {
public:
    // cleared: the number of stages of this game cleared so far; stars: this stage's best.
    static engine::RefPtr<StageCardLayer> createWithStageInfo(int stageNumber);
    static engine::RefPtr<StageCardLayer> createWithStageInfo(int stageNumber, int cleared, int stars);

    void setDrowStar(int count);
    void MenuCallback(engine::MenuItem* item);

    int stageNumber = 0;
    engine::RefPtr<engine::MenuItemSprite> cardItem;
    StageCardState state() const { return m_state; }
    const char* typeName() const override { return "StageCardLayer"; }

private:
    StageCardLayer() = default;
    bool initWihtStarNumber(int number, int cleared, int stars);
    StageCardState m_state = StageCardState::Locked;
};
