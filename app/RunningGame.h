#pragma once
// The game scene on screen, as the application, the driver and the bridge see it. The card-table
// base registers its scene on entry and clears it on exit; nothing else registers a game.
#include <nlohmann/json.hpp>

#include "app/GameEnums.h"

class RunningGame {
public:
    virtual ~RunningGame() = default;

    virtual _cardGameKind cardGame() const = 0;
    // The application leaves or returns to the foreground while this game is on screen.
    virtual void onAppBackground() = 0;
    virtual void onAppForeground() = 0;
    // What the driver's `dump game` prints.
    virtual nlohmann::json dumpGame() const = 0;
    // The scene's phase (`m_gameOrder`) as a number, for the bridge's two-player decisions.
    virtual int gamePhase() const = 0;
};

// null when no game scene is on screen.
RunningGame* runningGame();
void setRunningGame(RunningGame* game);
// Clears the registration only if `game` still holds it (another scene may have taken over).
void clearRunningGame(const RunningGame* game);
