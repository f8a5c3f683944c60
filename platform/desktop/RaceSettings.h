#pragma once
// Where the race's broker is and how to sign in to it: the command line over the desktop
// settings file over the defaults (127.0.0.1:1883, no sign-in, no TLS).
#include <optional>
#include <string>
#include <string_view>

namespace race {

struct BrokerSettings {
    std::string host = "127.0.0.1";
    int port = 1883;
    std::string user;
    // Read from the file the player named, or the settings file; never printed.
    std::string password;
    bool tls = false;
    std::string caFile;
    std::string caPath;
    std::string certFile;
    std::string keyFile;
    int keepAliveSeconds = 5;

    std::string label() const;
};

struct HostPort {
    std::string host;
    int port = 1883;
};
// "HOST", "HOST:PORT" or "[V6]:PORT"; nothing for an empty host or a port outside 1-65535.
std::optional<HostPort> parseBrokerAddress(std::string_view text);

// The "race" object of "desktop_settings.json" in the writable folder, over the defaults. A
// damaged file leaves the defaults and is kept aside.
BrokerSettings brokerSettingsFromFile(const std::string& writableFolder);

// The first line of a file, without its line break; nothing when it cannot be read.
std::optional<std::string> readSecretFile(const std::string& path);

inline constexpr const char* kDesktopSettingsFileName = "desktop_settings.json";

} // namespace race
