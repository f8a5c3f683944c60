#pragma once
// "dump control" of the automation driver: every field of hGameControl and hSound by its name.
#include <nlohmann/json.hpp>

nlohmann::json dumpGameControl();
