/*
 * Returns the registered game's own dump, or JSON null without one.
 */
#include "app/GameDump.h"

#include "app/RunningGame.h"

nlohmann::json dumpRunningGame()
{
    const RunningGame* game = runningGame();
    return game ? game->dumpGame() : nlohmann::json(nullptr);
}
