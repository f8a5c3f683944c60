/*
 * Turns the program's arguments into a CommandLine, or into an error text for the user.
 * parseCommandLine walks the arguments once, and options that take a value pull the next argument
 * through a shared lambda and check it before storing it. The first bad argument ends the parse,
 * so no half-filled result gets out. Rules that involve two options wait until the loop is done,
 * which lets the options come in any order. A repeated option overwrites its earlier value.
 */
#include "platform/desktop/CommandLine.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/desktop/RaceSettings.h"

namespace {

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and "12x"
// is refused because end stops before the x.
template <typename Number> std::optional<Number> parseNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// std::stof throws on text without a number and on values out of range; both become nullopt.
// Unlike parseNumber it accepts leading blanks and a plus sign.
std::optional<float> parseFloat(std::string_view text)
{
    try {
        std::size_t used = 0;
        const float value = std::stof(std::string(text), &used);
        // stof stops quietly at the first character it can't use: "1.5x" uses 3 of 4 characters
        // and is refused.
        return used == text.size() ? std::optional<float>(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::string usageText()
{
    return "usage: orvanta [--writable DIR] [--assets DIR] [--seed N] [--lang N] [--cloud DIR] [--analytics-log]\n"
           "               [--scale F] [--frames N] [--screenshot-at-exit FILE]\n"
           "       orvanta --headless [--writable DIR] [--assets DIR] [--seed N] [--lang N] [--desktop-services]\n"
           "               --script FILE|-\n"
           "  two-player race: [--broker HOST[:PORT]] [--broker-user NAME] [--broker-password-file FILE]\n"
           "               [--broker-tls] [--broker-cafile FILE] [--broker-capath DIR] [--broker-cert FILE]\n"
           "               [--broker-key FILE] [--name NAME] [--country CC]\n"
           "       orvanta solve GAME ...    (the solvers; see docs/solve.md)\n";
}

ParseResult parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // Starts at 1 because argv[0] is the program name.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Moves index on to the value, so the loop does not read it again as an option. Call it
        // once per option. The next argument is taken whatever it looks like: "--script
        // --headless" makes "--headless" the script path.
        auto value = [&]() -> std::optional<std::string_view> {
            if (index + 1 >= argc) {
                return std::nullopt;
            }
            return std::string_view(argv[++index]);
        };
        // argument is its own view and does not follow index, so the message names the option even
        // after value() has moved on.
        auto missing = [&] { return ParseResult{std::nullopt, std::string(argument) + " needs a value"}; };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--analytics-log") {
            line.analyticsLog = true;
        } else if (argument == "--desktop-services") {
            line.desktopServices = true;
        } else if (argument == "--broker-tls") {
            line.brokerTls = true;
        } else if (argument == "--broker") {
            const auto text = value();
            // The address is parsed here only to check it; the text itself is stored, so whoever
            // uses it has to parse it again.
            if (!text || !race::parseBrokerAddress(*text)) {
                return {std::nullopt, "--broker needs HOST or HOST:PORT (port 1 to 65535)"};
            }
            line.broker = std::string(*text);
        } else if (argument == "--broker-user" || argument == "--broker-password-file" || argument == "--broker-cafile"
            || argument == "--broker-capath" || argument == "--broker-cert" || argument == "--broker-key") {
            // The chain below picks the field, with the key file as its last, unnamed case. An
            // option added to the condition above needs its own link in the chain, or its value
            // would land in brokerKeyFile.
            const auto text = value();
            if (!text || text->empty()) {
                return missing();
            }
            (argument == "--broker-user"                   ? line.brokerUser
                    : argument == "--broker-password-file" ? line.brokerPasswordFile
                    : argument == "--broker-cafile"        ? line.brokerCaFile
                    : argument == "--broker-capath"        ? line.brokerCaPath
                    : argument == "--broker-cert"          ? line.brokerCertFile
                                                           : line.brokerKeyFile)
                = std::string(*text);
        } else if (argument == "--name") {
            const auto text = value();
            // The limit counts bytes, not characters: in UTF-8, 64 bytes hold only 21 characters
            // of three bytes each.
            if (!text || text->empty() || text->size() > 64) {
                return {std::nullopt, "--name needs a name of 1 to 64 bytes"};
            }
            line.playerName = std::string(*text);
        } else if (argument == "--country") {
            const auto text = value();
            // The cast matters because isalpha is undefined for negative values, which a plain
            // char can hold for bytes above 127. Case is kept as typed.
            if (!text || text->size() != 2 || !std::isalpha(static_cast<unsigned char>((*text)[0]))
                || !std::isalpha(static_cast<unsigned char>((*text)[1]))) {
                return {std::nullopt, "--country needs a two-letter country code"};
            }
            line.playerCountry = std::string(*text);
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still gives an error
            // instead of the help.
            line.showHelp = true;
        } else if (argument == "--script" || argument == "--writable" || argument == "--assets" || argument == "--cloud"
            || argument == "--screenshot-at-exit") {
            // As with the broker files, the last case has no test of its own: anything not matched
            // in the chain goes to screenshotAtExit.
            const auto text = value();
            if (!text || text->empty()) {
                return missing();
            }
            (argument == "--script"            ? line.scriptPath
                    : argument == "--writable" ? line.writablePath
                    : argument == "--assets"   ? line.assetsPath
                    : argument == "--cloud"    ? line.cloudPath
                                               : line.screenshotAtExit)
                = std::string(*text);
        } else if (argument == "--seed") {
            const auto text = value();
            // A missing value and a malformed one both end up as nullopt and share one message.
            // The unsigned 32-bit type sets the range: "-1" and "4294967296" both fail to parse.
            const auto seed = text ? parseNumber<std::uint32_t>(*text) : std::nullopt;
            if (!seed) {
                return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
            }
            line.seed = *seed;
        } else if (argument == "--lang") {
            const auto text = value();
            const auto language = text ? parseNumber<int>(*text) : std::nullopt;
            // "-1" parses as an int, so the lower bound has to be tested here.
            if (!language || *language < 0 || *language > 15) {
                return {std::nullopt, "--lang needs a language index from 0 to 15"};
            }
            line.language = *language;
        } else if (argument == "--frames") {
            const auto text = value();
            const auto frames = text ? parseNumber<int>(*text) : std::nullopt;
            // Zero is refused too, so a limit that was given is at least one frame.
            if (!frames || *frames <= 0) {
                return {std::nullopt, "--frames needs a positive whole number"};
            }
            line.frameLimit = *frames;
        } else if (argument == "--scale") {
            const auto text = value();
            const auto scale = text ? parseFloat(*text) : std::nullopt;
            // The bounds differ: 8 is accepted, while 0.1 itself is refused.
            if (!scale || *scale <= 0.1f || *scale > 8.0f) {
                return {std::nullopt, "--scale needs a number between 0.1 and 8"};
            }
            line.windowScale = *scale;
        } else {
            return {std::nullopt, "unknown argument: " + std::string(argument)};
        }
    }
    // Checked after the loop because --script may follow --headless. A request for help is let
    // through without a script.
    if (line.headless && line.scriptPath.empty() && !line.showHelp) {
        return {std::nullopt, "--headless needs --script FILE (or - for standard input)"};
    }
    // This rule has no exception for help: --help with --script but without --headless is still an
    // error.
    if (!line.headless && !line.scriptPath.empty()) {
        return {std::nullopt, "--script works only with --headless"};
    }
    // An empty error text goes with a filled CommandLine; the error returns above carry nullopt
    // and a message.
    return {line, {}};
}
