#pragma once
// The running game scene's state for the driver's `dump game`; a game scene installs its
// provider while it is on screen.
#include <functional>
#include <nlohmann/json.hpp>

using GameDumpProvider = std::function<nlohmann::json()>;

void setGameDumpProvider(GameDumpProvider provider);
// null when no game scene is running.
nlohmann::json dumpRunningGame();
