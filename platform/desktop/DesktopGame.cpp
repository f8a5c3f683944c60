#include "platform/desktop/DesktopGame.h"

#include <iostream>
#include <memory>

#include "app/AppDelegate.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/sdl/DesktopWindow.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudioEngine.h"
#include "platform/desktop/DesktopRaceSetup.h"
#include "platform/desktop/DesktopServices.h"

int runDesktopGame(const CommandLine& line)
{
    // The desktop plays the Java side: sign-in, cloud folder, achievements, toasts.
    const std::string writable = engine::Files::instance().writablePath();
    const RaceSetup race = raceSetupFor(line, writable);
    if (!race.error.empty()) {
        std::cerr << "orvanta: " << race.error << "\n";
        return 2;
    }
    auto services = std::make_shared<DesktopServices>(DesktopServicesOptions{
        writable, line.cloudPath, line.analyticsLog, race.broker, line.playerName, line.playerCountry});
    engine::setJavaBridge(services);
    engine::setAudioEngine(std::make_shared<engine::sdl::SdlAudioEngine>());

    engine::sdl::DesktopWindowOptions options;
    options.initialScale = line.windowScale;
    options.frameLimit = line.frameLimit;
    options.screenshotAtExit = line.screenshotAtExit;

    engine::sdl::DesktopLoopHooks hooks;
    hooks.didFinishLaunching = [services] {
        AppDelegate::instance().applicationDidFinishLaunching();
        services->announceSignIn();
    };
    hooks.didEnterBackground = [] { AppDelegate::instance().applicationDidEnterBackground(); };
    hooks.willEnterForeground = [] { AppDelegate::instance().applicationWillEnterForeground(); };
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
