#pragma once
// The race's broker settings for this run: the command line over ORVANTA_BROKER_PASSWORD over the
// desktop settings file. The window game always races (127.0.0.1:1883 unless told otherwise);
// the headless driver only with --broker, so scripts never meet a broker they did not start.
#include <optional>
#include <string>

#include "platform/desktop/CommandLine.h"
#include "platform/desktop/RaceSettings.h"

struct RaceSetup {
    std::optional<race::BrokerSettings> broker;
    // Not empty: the run is refused with this message.
    std::string error;
};

RaceSetup raceSetupFor(const CommandLine& line, const std::string& writableFolder);
