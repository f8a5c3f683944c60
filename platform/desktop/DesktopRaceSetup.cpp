/*
 * Builds the broker settings by laying the sources over each other from weakest to strongest, so a
 * later assignment wins.
 */
#include "platform/desktop/DesktopRaceSetup.h"

#include <cstdlib>

RaceSetup raceSetupFor(const CommandLine& line, const std::string& writableFolder)
{
    RaceSetup setup;
    if (line.headless && line.broker.empty()) {
        // Neither broker nor error is set: the race is off, but the run goes on.
        return setup;
    }
    race::BrokerSettings broker = race::brokerSettingsFromFile(writableFolder);
    if (!line.broker.empty()) {
        const auto address = race::parseBrokerAddress(line.broker);
        broker.host = address->host;
        broker.port = address->port;
    }
    if (!line.brokerUser.empty()) {
        broker.user = line.brokerUser;
    }
    if (const char* password = std::getenv("ORVANTA_BROKER_PASSWORD"); password != nullptr && *password != '\0') {
        broker.password = password;
    }
    // Read after the environment variable so that the named file wins. If it cannot be read,
    // broker stays unset and the error is returned.
    if (!line.brokerPasswordFile.empty()) {
        const auto password = race::readSecretFile(line.brokerPasswordFile);
        if (!password) {
            setup.error = "cannot read the broker password file " + line.brokerPasswordFile;
            return setup;
        }
        broker.password = *password;
    }
    // The command line can switch TLS on, but not off when the settings file asks for it.
    broker.tls = broker.tls || line.brokerTls;
    for (auto [from, into] :
        {std::pair{&line.brokerCaFile, &broker.caFile}, std::pair{&line.brokerCaPath, &broker.caPath},
            std::pair{&line.brokerCertFile, &broker.certFile}, std::pair{&line.brokerKeyFile, &broker.keyFile}}) {
        if (!from->empty()) {
            *into = *from;
        }
    }
    setup.broker = broker;
    return setup;
}
