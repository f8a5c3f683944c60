/*
 * Reads the race's broker settings out of the player's settings file and turns address text into a
 * host and port. The file reader starts from the struct's defaults and replaces a field only when
 * the JSON holds a usable value for it, so a partial or odd file still gives complete settings.
 * Its address goes through the same parser that other callers can use for typed text, and the
 * label writes host and port back in a form that parser accepts. Nothing here keeps state between
 * calls.
 */
#include "platform/desktop/RaceSettings.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/Files.h"

namespace race {

std::string BrokerSettings::label() const
{
    // Only an IPv6 host holds a colon, and without brackets its last group would read as the port:
    // "::1" with 1883 becomes "[::1]:1883".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<HostPort> parseBrokerAddress(std::string_view text)
{
    HostPort address;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // For "[::1]:1884" close is 4, so the host is the three characters "::1" and rest is
        // ":1884". Empty brackets give an empty host, refused below.
        address.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return std::nullopt;
            }
            portText = rest.substr(1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon != std::string_view::npos && text.find(':') != colon) {
            return std::nullopt; // a bare IPv6 address needs its brackets
        }
        // Without a colon, colon is npos and substr takes the whole text as the host.
        address.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    }
    if (address.host.empty()) {
        return std::nullopt;
    }
    for (const char c : address.host) {
        if (c <= ' ' || c == '/' || c == 0x7F) {
            return std::nullopt;
        }
    }
    // No port text keeps the default from HostPort. from_chars stops at the first character that
    // is not a digit, so the end check is what refuses "80x".
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
            return std::nullopt;
        }
        address.port = port;
    }
    return address;
}

BrokerSettings brokerSettingsFromFile(const std::string& writableFolder)
{
    BrokerSettings settings;
    const std::string path = writableFolder + kDesktopSettingsFileName;
    const auto contents = engine::Files::readWhole(path);
    if (!contents) {
        return settings;
    }
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object
    // either. One test therefore covers both damaged text and a valid document of the wrong shape.
    const nlohmann::json json = nlohmann::json::parse(*contents, nullptr, false);
    if (!json.is_object()) {
        engine::Files::moveAside(path);
        return settings;
    }
    const auto raceEntry = json.find("race");
    if (raceEntry == json.end() || !raceEntry->is_object()) {
        return settings;
    }
    const nlohmann::json& raceJson = *raceEntry;
    // A missing key or a value that is not a string leaves the target as it was.
    auto text = [&](const char* key, std::string& into) {
        const auto field = raceJson.find(key);
        if (field != raceJson.end() && field->is_string()) {
            into = field->get<std::string>();
        }
    };
    std::string broker;
    text("broker", broker);
    // Host and port change together: an address without a port sets 1883, and a refused one leaves
    // both defaults.
    if (const auto address = parseBrokerAddress(broker)) {
        settings.host = address->host;
        settings.port = address->port;
    }
    text("user", settings.user);
    text("password", settings.password);
    text("cafile", settings.caFile);
    text("capath", settings.caPath);
    text("certfile", settings.certFile);
    text("keyfile", settings.keyFile);
    const auto tls = raceJson.find("tls");
    if (tls != raceJson.end() && tls->is_boolean()) {
        settings.tls = tls->get<bool>();
    }
    return settings;
}

std::optional<std::string> readSecretFile(const std::string& path)
{
    auto contents = engine::Files::readWhole(path);
    if (!contents) {
        return std::nullopt;
    }
    // Stopping at either character also drops the carriage return of a Windows line ending. An
    // empty first line gives an empty string, not nullopt.
    const std::size_t end = contents->find_first_of("\r\n");
    if (end != std::string::npos) {
        contents->resize(end);
    }
    return contents;
}

} // namespace race
