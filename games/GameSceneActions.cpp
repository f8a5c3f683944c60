#include "games/GameSceneActions.h"

namespace {
GameSceneActions* g_runningGameScene = nullptr;
}

GameSceneActions* runningGameScene()
{
    return g_runningGameScene;
}

void setRunningGameScene(GameSceneActions* scene)
{
    g_runningGameScene = scene;
}
