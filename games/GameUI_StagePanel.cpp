// The seam to the stage timer panel, which the stage mode builds: until it exists the stage HUD
// shows no timer panel and the clock's seconds go nowhere.
#include "games/GameUI.h"

engine::RefPtr<engine::Node> GameUI::createStageTimePannel()
{
    return nullptr;
}

void GameUI::setStageTimePannelTime(engine::Node* /*pannel*/, int /*seconds*/)
{
}

void GameUI::resetStageTimePannelStars(engine::Node* /*pannel*/)
{
}
