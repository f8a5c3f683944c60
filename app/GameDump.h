#pragma once
// The running game scene's state for the driver's `dump game`.
#include <nlohmann/json.hpp>

// null when no game scene is running.
nlohmann::json dumpRunningGame();
