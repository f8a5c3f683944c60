#include "platform/desktop/DesktopGame.h"

#include <iostream>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/AppDelegate.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/sdl/Clipboard.h"
#include "engine/sdl/DesktopWindow.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudioEngine.h"
#include "games/CardTableScene.h"
#include "games/GameSceneActions.h"
#include "platform/desktop/DesktopRaceSetup.h"
#include "platform/desktop/DesktopServices.h"

namespace {

// A picture's pixels live only between decoding and upload: given back to the system at once
// instead of staying in the heap as a high-water mark.
void returnLargeBuffersAtOnce()
{
#ifdef __GLIBC__
    constexpr int kOwnMappingFrom = 64 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TRIM_THRESHOLD, 2 * kOwnMappingFrom);
#endif
}

// A card still flying when the window closes would keep the game in progress from being saved:
// the close lets the table come to rest first, for at most a second of game time.
void letTheTableSettle()
{
    constexpr int kMostFrames = 60;
    for (int frame = 0; frame < kMostFrames; ++frame) {
        const auto* table = dynamic_cast<const CardTableScene*>(runningGameScene());
        if (table == nullptr || table->isAtRest()) {
            return;
        }
        engine::Director::instance().stepFrame(engine::Director::instance().getAnimationInterval());
    }
}

} // namespace

int runDesktopGame(const CommandLine& line)
{
    returnLargeBuffersAtOnce();
    // The desktop plays the Java side: sign-in, cloud folder, achievements, toasts.
    const std::string writable = engine::Files::instance().writablePath();
    const RaceSetup race = raceSetupFor(line, writable);
    if (!race.error.empty()) {
        std::cerr << "orvanta: " << race.error << "\n";
        return 2;
    }
    DesktopServicesOptions serviceOptions;
    serviceOptions.writablePath = writable;
    serviceOptions.cloudPath = line.cloudPath;
    serviceOptions.analyticsLog = line.analyticsLog;
    serviceOptions.copyToClipboard = engine::sdl::copyToClipboard;
    serviceOptions.version = ORVANTA_VERSION_TEXT;
    serviceOptions.broker = race.broker;
    serviceOptions.playerName = line.playerName;
    serviceOptions.playerCountry = line.playerCountry;
    serviceOptions.raceStartsLater = true;
    auto services = std::make_shared<DesktopServices>(serviceOptions);
    engine::setJavaBridge(services);
    auto audio = std::make_shared<engine::sdl::SdlAudioEngine>(engine::sdl::SdlAudioEngine::Open::Later);
    engine::setAudioEngine(audio);

    engine::sdl::DesktopWindowOptions options;
    options.initialScale = line.windowScale;
    options.frameLimit = line.frameLimit;
    options.screenshotAtExit = line.screenshotAtExit;
    options.geometryPath = engine::Files::instance().writablePath() + engine::sdl::kWindowGeometryFile;

    engine::sdl::DesktopLoopHooks hooks;
    hooks.didFinishLaunching = [services] {
        AppDelegate::instance().applicationDidFinishLaunching();
        services->announceSignIn();
        listenForOverlayKeys(services);
    };
    hooks.didEnterBackground = [] { AppDelegate::instance().applicationDidEnterBackground(); };
    hooks.willEnterForeground = [] { AppDelegate::instance().applicationWillEnterForeground(); };
    // What the first frame does not need waits for it: the sound device, the race's network.
    hooks.firstFramePresented = [weak = std::weak_ptr(audio), services] {
        if (auto opened = weak.lock()) {
            opened->openDevice();
        }
        services->startRace();
    };
    hooks.willClose = letTheTableSettle;
    const int status = engine::sdl::runDesktopWindow(options, hooks);
    services->stopRace();
    engine::setJavaBridge(nullptr);
    engine::setAudioEngine(nullptr);
    return status;
}

ScriptDriver::ScreenshotFunction desktopScreenshotFunction()
{
    return [](const std::string& path) { return engine::sdl::renderScreenshot(path); };
}
