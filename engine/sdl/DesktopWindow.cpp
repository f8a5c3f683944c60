#include "engine/sdl/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/FrameGate.h"
#include "engine/ImageCodec.h"
#include "engine/Plist.h"
#include "engine/sdl/DesktopEvents.h"
#include "engine/sdl/FramePacing.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlRenderTarget.h"

namespace engine::sdl {

namespace {

constexpr const char* kWindowTitle = "Orvanta";
// Room for the title bar and the panels the usable bounds may not count.
constexpr float kScreenMargin = 0.92f;
// A frame that took longer than this (a dragged window, a debugger) does not fast-forward the game.
constexpr double kLongestFrameSeconds = 0.25;

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal)
{
    g_stopSignal = signal;
}

// SIGINT, SIGTERM and SIGHUP end the game the way closing the window does, from the frame loop;
// the handlers before are put back when the window goes.
class StopSignals {
public:
    StopSignals()
    {
        g_stopSignal = 0;
        struct sigaction action { };
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            sigaction(kSignals[i], &action, &m_previous[i]);
        }
    }
    ~StopSignals()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            sigaction(kSignals[i], &m_previous[i], nullptr);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    static bool received() { return g_stopSignal != 0; }

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> m_previous{};
};

// An environment variable set for a scope, then put back as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* previous = std::getenv(name)) {
            m_previous = previous;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        if (m_previous) {
            setenv(m_name, m_previous->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

class VideoSubsystem {
public:
    VideoSubsystem()
        : m_ok(initialise())
    {
    }
    ~VideoSubsystem()
    {
        if (m_ok) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool ok() const { return m_ok; }

private:
    static bool initialise()
    {
        // The game takes keys, never typed text: on X11 the input method's compose table (every
        // dead-key and multi-key sequence of the locale) would be read for nothing, a third of the
        // CPU before the first frame. The variable is back before any other program could see it.
        const ScopedEnvironment noComposeTable("XCOMPOSEFILE", "/dev/null");
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }

    bool m_ok;
};

// What the window's events do to the game.
class GameInputSink : public DesktopInputSink {
public:
    explicit GameInputSink(const DesktopLoopHooks& hooks)
        : m_hooks(hooks)
    {
    }
    void touch(TouchPhase phase, Vec2 designPoint) override { Director::instance().injectTouch(phase, 0, designPoint); }
    void keyReleased(int keyCode) override { Director::instance().injectKeyRelease(keyCode); }
    void scrolled(Vec2 designPoint, Vec2 delta) override { Director::instance().injectScroll(designPoint, delta); }
    void fullscreenToggled() override { m_fullscreenToggles = true; }
    bool takeFullscreenToggle() { return std::exchange(m_fullscreenToggles, false); }
    void enteredBackground() override
    {
        if (m_hooks.didEnterBackground) {
            m_hooks.didEnterBackground();
        } else {
            Director::instance().pause();
        }
    }
    void enteringForeground() override
    {
        if (m_hooks.willEnterForeground) {
            m_hooks.willEnterForeground();
        } else {
            Director::instance().resume();
        }
    }
    void quitRequested() override { m_quit = true; }
    bool quit() const { return m_quit; }

private:
    const DesktopLoopHooks& m_hooks;
    bool m_quit = false;
    bool m_fullscreenToggles = false;
};

std::vector<ScreenArea> usableScreens()
{
    std::vector<ScreenArea> screens;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            screens.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        }
    }
    return screens;
}

std::optional<PlacedGeometry> storedGeometry(const DesktopWindowOptions& options)
{
    if (options.geometryPath.empty() || options.initialScale > 0) {
        return std::nullopt;
    }
    const std::optional<PlistDictionary> file = readPlistFile(options.geometryPath);
    const std::optional<WindowGeometry> stored = file ? geometryFromPlist(*file) : std::nullopt;
    return stored ? placeOnScreens(*stored, usableScreens()) : std::nullopt;
}

// The size and place of the window as a window, whatever it shows now; kept up to date while it
// is neither fullscreen, minimised nor maximised.
void noteWindowedGeometry(SDL_Window* window, WindowGeometry& geometry)
{
    const Uint32 flags = SDL_GetWindowFlags(window);
    geometry.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
        return;
    }
    SDL_GetWindowPosition(window, &geometry.x, &geometry.y);
    SDL_GetWindowSize(window, &geometry.width, &geometry.height);
}

// Leaving fullscreen puts the window back as it was, also where no window manager does.
void toggleFullscreen(SDL_Window* window, const WindowGeometry& windowed)
{
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::cerr << "orvanta: cannot switch fullscreen (" << SDL_GetError() << ")\n";
        return;
    }
    if (fullscreen && windowed.width > 0 && windowed.height > 0) {
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

// The window opens on the first display.
Size usableScreenSize()
{
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        return {0, 0};
    }
    return {static_cast<float>(bounds.w), static_cast<float>(bounds.h)};
}

RendererHandle createRenderer(SDL_Window* window, bool vsync)
{
    if (chooseRenderDriver(gatherGraphicsFacts()) == "software") {
        // Else SDL would back the window's pixels with a GL texture and load GL after all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
            return RendererHandle(renderer);
        }
    }
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    for (Uint32 flags : {accelerated, Uint32{SDL_RENDERER_ACCELERATED}, Uint32{SDL_RENDERER_SOFTWARE}}) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
            return RendererHandle(renderer);
        }
    }
    return nullptr;
}

// A screen faster than the game's frame rate would have vsync and the frame timer fight over
// each frame (a 75 Hz screen would show 37 frames a second): there the timer alone paces.
void keepVsyncAtTheFrameRate(SDL_Window* window, SDL_Renderer* renderer, float interval)
{
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0 || interval <= 0) {
        return;
    }
    if (static_cast<float>(mode.refresh_rate) > 1.05f / interval) {
        SDL_RenderSetVSync(renderer, 0);
    }
}

// The card picture stood on a square of table green, as the installed icon shows it.
void setWindowIcon(SDL_Window* window, const std::string& asset)
{
    if (asset.empty()) {
        return;
    }
    std::optional<DecodedImage> decoded = decodeImageFile(Files::instance().fullPathForAsset(asset));
    SurfaceHandle loaded(decoded ? SDL_CreateRGBSurfaceWithFormatFrom(decoded->rgba.data(), decoded->width,
                             decoded->height, 32, decoded->width * 4, SDL_PIXELFORMAT_RGBA32)
                                 : nullptr);
    SurfaceHandle card(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    constexpr int kIconSize = 64;
    SurfaceHandle icon(SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!card || !icon || card->h <= 0) {
        return;
    }
    const int height = kIconSize - 8;
    const int width = card->w * height / card->h;
    // Shrunk smoothly first (the scaled blit only picks pixels), then laid over the green.
    SurfaceHandle shrunk(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shrunk || SDL_SoftStretchLinear(card.get(), nullptr, shrunk.get(), nullptr) != 0) {
        return;
    }
    SDL_FillRect(icon.get(), nullptr, SDL_MapRGBA(icon->format, 0x1f, 0x5e, 0x3a, 0xff));
    SDL_Rect place{(kIconSize - width) / 2, 4, width, height};
    SDL_SetSurfaceBlendMode(shrunk.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(shrunk.get(), nullptr, icon.get(), &place);
    SDL_SetWindowIcon(window, icon.get());
}

Size windowSize(SDL_Window* window)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace

Size initialWindowSize(Size designSize, float requestedScale, Size usableScreen)
{
    float scale = requestedScale > 0 ? requestedScale : 1.0f;
    if (usableScreen.width > 0 && usableScreen.height > 0) {
        const float fits = std::min(usableScreen.width * kScreenMargin / designSize.width,
            usableScreen.height * kScreenMargin / designSize.height);
        scale = std::min(scale, fits);
    }
    return {
        std::max(1.0f, std::round(designSize.width * scale)), std::max(1.0f, std::round(designSize.height * scale))};
}

int runDesktopWindow(const DesktopWindowOptions& options, const DesktopLoopHooks& hooks)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Leaving the window mid-drag must cancel the touch, so the mouse is not held on to.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // The click that brings the window forward is a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A game left open on a menu must not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const VideoSubsystem video;
    if (!video.ok()) {
        std::cerr << "orvanta: no display to open the window on (" << SDL_GetError() << ")\n";
        return 1;
    }
    Director& director = Director::instance();
    const Size design = director.getVisibleSize();
    const std::optional<PlacedGeometry> stored = storedGeometry(options);
    Size size = initialWindowSize(design, options.initialScale, usableScreenSize());
    int left = SDL_WINDOWPOS_CENTERED;
    int top = SDL_WINDOWPOS_CENTERED;
    if (stored) {
        size = {static_cast<float>(stored->width), static_cast<float>(stored->height)};
        if (stored->position) {
            left = static_cast<int>(stored->position->x);
            top = static_cast<int>(stored->position->y);
        }
    }
    WindowHandle window(SDL_CreateWindow(kWindowTitle, left, top, static_cast<int>(size.width),
        static_cast<int>(size.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window) {
        std::cerr << "orvanta: cannot open the window (" << SDL_GetError() << ")\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), kMinimumWindowWidth, kMinimumWindowHeight);
    RendererHandle renderer = createRenderer(window.get(), options.vsync);
    if (!renderer) {
        std::cerr << "orvanta: cannot draw into the window (" << SDL_GetError() << ")\n";
        return 1;
    }
    SdlRenderTarget target(renderer.get(), design);
    target.setReleasesPixelsAfterUpload(true);
    // The table keeps its shape; the phone's exact fit would squash the cards.
    target.setFitPolicy(FitPolicy::ShowAll);
    target.setBarColor(options.barColor);
    keepVsyncAtTheFrameRate(window.get(), renderer.get(), director.getAnimationInterval());

    if (hooks.didFinishLaunching) {
        hooks.didFinishLaunching();
    }
    SDL_ShowWindow(window.get());
    WindowGeometry geometry;
    noteWindowedGeometry(window.get(), geometry);
    if (stored && stored->fullscreen) {
        toggleFullscreen(window.get(), geometry);
    }

    const StopSignals signals;
    GameInputSink sink(hooks);
    DesktopEventTranslator translator(sink, design, FitPolicy::ShowAll);
    FrameGate gate;
    // A call posted from another thread ends a sleep waiting for events.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    director.setWakeHandler([wakeEvent] {
        SDL_Event wake{};
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
    });
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    double nextFrameAt = 0;
    int frames = 0;
    int idleWaitMs = 0;
    bool presentedOnce = false;
    auto step = [&](double seconds) {
        director.stepFrame(static_cast<float>(seconds));
        ++frames;
        return options.frameLimit > 0 && frames >= options.frameLimit;
    };
    bool limitReached = false;
    while (!sink.quit() && !StopSignals::received() && !director.hasEnded() && !limitReached) {
        const double interval = director.getAnimationInterval();
        const Uint64 intervalTicks = static_cast<Uint64>(interval * frequency);
        SDL_Event event;
        // In the background nothing draws: sleep until something happens.
        const bool waiting = translator.isInBackground();
        bool gotEvent = false;
        bool caughtUp = false;
        if (waiting) {
            gotEvent = SDL_WaitEventTimeout(&event, 100) != 0;
        } else if (idleWaitMs > 0) {
            // Nothing would change before the next schedule: sleep until it or an event, then
            // make the whole frame steps the sleep stood for, before the input that ended it.
            gotEvent = SDL_WaitEventTimeout(&event, idleWaitMs) != 0;
            const Uint64 woken = SDL_GetPerformanceCounter();
            while (!limitReached && !director.hasEnded() && intervalTicks > 0 && woken - previous >= intervalTicks) {
                limitReached = step(interval);
                previous += intervalTicks;
                caughtUp = true;
            }
            // The next frame comes a frame after the last one made.
            nextFrameAt = caughtUp ? static_cast<double>(previous) / frequency : 0;
        } else {
            gotEvent = SDL_PollEvent(&event) != 0;
        }
        if (gotEvent) {
            do {
                if (eventNeedsRepaint(event)) {
                    gate.invalidate();
                }
                translator.handle(event, windowSize(window.get()));
            } while (SDL_PollEvent(&event));
            if (sink.takeFullscreenToggle()) {
                toggleFullscreen(window.get(), geometry);
                gate.invalidate();
            }
            // Only events move or resize the window.
            noteWindowedGeometry(window.get(), geometry);
        }
        if (sink.quit() || StopSignals::received() || limitReached || director.hasEnded()) {
            break;
        }
        if (!caughtUp) {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double elapsed = std::min(kLongestFrameSeconds, static_cast<double>(now - previous) / frequency);
            previous = now;
            limitReached = step(elapsed);
        }
        if (translator.isInBackground()) {
            gate.invalidate();
            idleWaitMs = 0;
            continue;
        }
        // Drawn and presented only when the picture changed.
        const FrameChange change = gate.check(director);
        if (change.changed) {
            // The calls the gate recorded are made again: the tree is walked once a frame.
            if (!change.everything && target.keepsPixelsBetweenFrames()) {
                // Cards far apart: each place is drawn again, not the table between them.
                for (const Rect& area : change.areas) {
                    target.beginFrame(options.barColor, area);
                    gate.replay(target, &area, target.areaReachInPoints());
                }
            } else {
                target.beginFrame(options.barColor);
                gate.replay(target);
            }
            target.endFrame();
            target.present();
            if (options.presented) {
                options.presented();
            }
            if (!presentedOnce) {
                // The panel's icon is not needed to see the game: decoding and shrinking the card waits.
                setWindowIcon(window.get(), options.iconAsset);
                if (hooks.firstFramePresented) {
                    hooks.firstFramePresented();
                }
            }
            presentedOnce = true;
        }
        idleWaitMs = idleWaitMilliseconds(director.secondsUntilNextWork(), interval);
        if (idleWaitMs == 0 && !change.changed) {
            // A still screen whose only work is checks that run every frame.
            idleWaitMs = checksWaitMilliseconds(director.secondsUntilWorkBesidesChecks(), interval);
        }
        if (idleWaitMs > 0) {
            continue;
        }
        // Hold the director's frame rate even where vsync is off or faster.
        const double clock = static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
        nextFrameAt = std::max(nextFrameAt + interval, clock - interval);
        if (nextFrameAt > clock) {
            SDL_Delay(static_cast<Uint32>((nextFrameAt - clock) * 1000.0));
        }
    }
    director.setWakeHandler(nullptr);
    // Closing is leaving: what going to the background keeps is kept (the game in progress).
    // The game's own quit (the exit popup) has let go of everything already.
    if (!director.hasEnded() && !translator.isInBackground()) {
        if (hooks.willClose) {
            hooks.willClose();
        }
        sink.enteredBackground();
    }
    if (!options.geometryPath.empty() && !writePlistFile(options.geometryPath, geometryToPlist(geometry))) {
        std::cerr << "orvanta: cannot keep the window's place in " << options.geometryPath << "\n";
    }
    if (!options.screenshotAtExit.empty() && !renderScreenshot(options.screenshotAtExit)) {
        std::cerr << "orvanta: cannot write the screenshot " << options.screenshotAtExit << "\n";
    }
    return 0;
}

} // namespace engine::sdl
