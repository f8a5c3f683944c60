/*
 * Registers the running game and casts it back, giving null for another type.
 */
#include "games/GameSceneActions.h"

GameSceneActions* runningGameScene()
{
    return dynamic_cast<GameSceneActions*>(runningGame());
}

void setRunningGameScene(GameSceneActions* scene)
{
    setRunningGame(scene);
}
