// The desktop game, and the headless automation driver on the same core.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/AppDelegate.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/Random.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/desktop/CommandLine.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/DesktopRaceSetup.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/ScriptDriver.h"
#include "platform/desktop/SolveCommand.h"
#include "platform/desktop/SystemLanguage.h"

namespace {

// Lists the folders to try, nearest first: beside the executable, the share folder of an install,
// then the two paths set at build time. A path from the command line replaces the list, so a
// mistyped one is not hidden by another folder that happens to work.
std::vector<std::string> assetRoots(const CommandLine& line, const char* argv0)
{
    if (!line.assetsPath.empty()) {
        return {line.assetsPath};
    }
    std::vector<std::string> roots;
    std::error_code error;
    // On Linux this link leads to the real binary, so a start through a symlink or PATH still
    // finds the folder. If it can't be resolved, the folder comes from argv[0]; a bare program
    // name has no parent and makes the first two roots relative to the working directory.
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(argv0).parent_path() : executable.parent_path();
    roots.push_back((folder / "assets").string());
    roots.push_back((folder / ".." / "share" / "orvanta" / "assets").string());
    roots.push_back(ORVANTA_INSTALL_ASSETS);
    roots.push_back(ORVANTA_SOURCE_ASSETS);
    return roots;
}

// The first root that holds the game's pictures; the search stays in that one folder.
std::string chooseAssetRoot(const std::vector<std::string>& roots)
{
    for (const std::string& root : roots) {
        if (engine::Files::exists(root + "/global/global_text_whitenum.webp")) {
            return root;
        }
    }
    // No root matched, so the first one stands in. front() needs a list that is not empty, and
    // assetRoots returns at least one entry.
    return roots.front();
}

// The last step of both the headless and the windowed run. The director is reset while the three
// singletons still exist, so code that runs as its scenes go can still reach them.
void releaseGlobalServices()
{
    engine::audioEngine().stopMusic();
    engine::Director::instance().reset();
    hNetworkMessage::destroyInstance();
    hSound::destroyInstance();
    hGameControl::destroyInstance();
}

// Runs a script against the game without a window. The checks that return 2 all come before the
// launch, so a bad setup never starts the game; after it, the status is the driver's.
int runHeadless(const CommandLine& line)
{
    // Shared between the backend, which takes it here, and the responder set below.
    auto calls = std::make_shared<engine::RecordingJavaBridge>();
    engine::headless::HeadlessBackend backend(calls);
    std::shared_ptr<DesktopServices> services;
    if (line.desktopServices) {
        const std::string writable = engine::Files::instance().writablePath();
        const RaceSetup race = raceSetupFor(line, writable);
        if (!race.error.empty()) {
            std::cerr << "orvanta: " << race.error << "\n";
            return 2;
        }
        DesktopServicesOptions options;
        options.writablePath = writable;
        options.cloudPath = line.cloudPath;
        options.analyticsLog = line.analyticsLog;
        options.version = ORVANTA_VERSION_TEXT;
        options.broker = race.broker;
        options.playerName = line.playerName;
        options.playerCountry = line.playerCountry;
        services = std::make_shared<DesktopServices>(options);
        // The lambda keeps its own reference to the services, so they live at least as long as the
        // bridge holds the responder.
        calls->setResponder([services](const engine::JavaCall& call) { services->callStatic(call); });
    } else if (!line.broker.empty()) {
        std::cerr << "orvanta: --broker works with --desktop-services in the headless driver\n";
        return 2;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    // "-" leaves the input on std::cin. Otherwise `in` points at the local `file`, which has to
    // outlive driver.run.
    if (line.scriptPath != "-") {
        std::error_code error;
        // A folder opens as a stream that reads nothing: it would run no command and succeed.
        if (std::filesystem::is_directory(line.scriptPath, error)) {
            std::cerr << "orvanta: the script " << line.scriptPath << " is a folder, not a file\n";
            return 2;
        }
        file.open(line.scriptPath);
        if (!file) {
            std::cerr << "orvanta: cannot read the script " << line.scriptPath << "\n";
            return 2;
        }
        in = &file;
    }
    // The responder is in place by now, so Java calls made during the launch already reach the
    // services. Sign-in is announced only once the game is up.
    AppDelegate::instance().applicationDidFinishLaunching();
    if (services) {
        services->announceSignIn();
        listenForOverlayKeys(services);
    }
    ScriptDriver driver(backend, std::cout, std::cerr);
    driver.setScreenshotFunction(desktopScreenshotFunction());
    // The "race" dump exists only when there is a race to show.
    if (services && services->race()) {
        driver.addDump("race", [race = services->race()] { return race->dump(); });
    }
    const int status = driver.run(*in);
    if (services) {
        // The race stops while the game's singletons are still there, ahead of
        // releaseGlobalServices.
        services->stopRace();
    }
    releaseGlobalServices();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Handled before the normal parser sees the arguments. Shifting by one makes "solve" argv[0]
    // and the game's name argv[1], as the solve commands expect.
    if (argc >= 2 && std::string_view(argv[1]) == "solve") {
        return runSolveCommand(argc - 1, argv + 1, std::cout, std::cerr);
    }
    const ParseResult parsed = parseCommandLine(argc, argv);
    if (!parsed.commandLine) {
        std::cerr << "orvanta: " << parsed.error << "\n" << usageText();
        return 2;
    }
    const CommandLine& line = *parsed.commandLine;
    if (line.showHelp) {
        std::cout << usageText();
        return 0;
    }
    // Set before either kind of run starts, since runHeadless reads the writable path back for its
    // services.
    if (!line.writablePath.empty()) {
        engine::Files::instance().setWritablePath(line.writablePath);
    }
    engine::Files::instance().setAssetRoots({chooseAssetRoot(assetRoots(line, argv[0]))});
    // Seeded before the launch, so that draws made while the game starts also follow from the
    // given seed.
    if (line.seed) {
        engine::seedSharedRandom(*line.seed);
    }
    // The Java side reports the language before the launch reads it; here the system locale does.
    hNetworkMessage::SharedInstance()->setLanguageCode(line.language ? *line.language : languageIndexFromLocale());
    hNetworkMessage::SharedInstance()->setVersionCode(ORVANTA_VERSION_CODE);

    if (line.headless) {
        return runHeadless(line);
    }
    const int status = runDesktopGame(line);
    releaseGlobalServices();
    return status;
}
