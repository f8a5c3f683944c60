#pragma once
// The desktop game's command line.
#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    std::string scriptPath; // "-" reads commands from standard input
    std::string writablePath; // empty: $XDG_DATA_HOME/orvanta/
    std::string assetsPath; // empty: next to the binary, the install prefix, the source tree
    std::optional<std::uint32_t> seed;
    std::optional<int> language;
    std::string cloudPath;
    bool analyticsLog = false;
    bool desktopServices = false; // headless: answer bridge calls as the desktop does
    float windowScale = 0; // 0: fit the screen
    int frameLimit = 0; // window: quit after this many frames (tests)
    std::string screenshotAtExit; // window: a PNG of the last frame (tests)
    bool showHelp = false;
    // The two-player race's broker and its sign-in; the password only ever comes from a file.
    std::string broker; // HOST[:PORT], checked
    std::string brokerUser;
    std::string brokerPasswordFile;
    bool brokerTls = false;
    std::string brokerCaFile;
    std::string brokerCaPath;
    std::string brokerCertFile;
    std::string brokerKeyFile;
    std::string playerName;
    std::string playerCountry;
};

// Refuses unknown or malformed arguments with a message for the player.
struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error;
};
ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usageText();
