#pragma once
// The state of hNetworkMessage as one JSON object, keyed by its field names (driver's `dump control`).
#include <nlohmann/json.hpp>

nlohmann::json dumpNetworkMessage();
