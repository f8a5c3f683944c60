// The HUD's stage timer panel: built with the scene's stage times, fed the clock's seconds.
#include "app/hGameControl.h"
#include "games/GameUI.h"
#include "games/GameUI_Rules.h"
#include "stage/StageTimePannelLayer.h"

std::array<int, 3> GameUI::stageTimeValues() const
{
    // Each game scene answers with the times of the stage it deals.
    return {};
}

engine::RefPtr<engine::Node> GameUI::createStageTimePannel()
{
    return StageTimePannelLayer::create(
        [this] { return stageTimesOfGame(hGameControl::getGameKind(), stageTimeValues()); });
}

void GameUI::setStageTimePannelTime(engine::Node* pannel, int seconds)
{
    if (auto* timer = dynamic_cast<StageTimePannelLayer*>(pannel)) {
        timer->setTime(seconds);
    }
}

void GameUI::resetStageTimePannelStars(engine::Node* pannel)
{
    if (auto* timer = dynamic_cast<StageTimePannelLayer*>(pannel)) {
        timer->resetStar();
    }
}
