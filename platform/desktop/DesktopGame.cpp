#include "platform/desktop/DesktopGame.h"

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/AppDelegate.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/sdl/DesktopWindow.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudioEngine.h"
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

} // namespace

int runDesktopGame(const CommandLine& line)
{
    returnLargeBuffersAtOnce();
    // The desktop plays the Java side: sign-in, cloud folder, achievements, toasts.
    auto services = std::make_shared<DesktopServices>(
        DesktopServicesOptions{engine::Files::instance().writablePath(), line.cloudPath, line.analyticsLog});
    engine::setJavaBridge(services);
    auto audio = std::make_shared<engine::sdl::SdlAudioEngine>(engine::sdl::SdlAudioEngine::Open::Later);
    engine::setAudioEngine(audio);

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
    hooks.firstFramePresented = [weak = std::weak_ptr(audio)] {
        if (auto opened = weak.lock()) {
            opened->openDevice();
        }
    };
    const int status = engine::sdl::runDesktopWindow(options, hooks);
    engine::setJavaBridge(nullptr);
    engine::setAudioEngine(nullptr);
    return status;
}

ScriptDriver::ScreenshotFunction desktopScreenshotFunction()
{
    return [](const std::string& path) { return engine::sdl::renderScreenshot(path); };
}
