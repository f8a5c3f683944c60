/*
 * Keeps one unowned pointer to the registered game scene, which has to be cleared before that
 * scene dies.
 */
#include "app/RunningGame.h"

namespace {
RunningGame* g_runningGame = nullptr;
}

RunningGame* runningGame()
{
    return g_runningGame;
}

void setRunningGame(RunningGame* game)
{
    g_runningGame = game;
}

void clearRunningGame(const RunningGame* game)
{
    if (g_runningGame == game) {
        g_runningGame = nullptr;
    }
}
