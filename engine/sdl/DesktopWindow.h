#pragma once
// The desktop game window: the frame loop, input as touches, keys and the wheel, the lifecycle
// hooks, fullscreen, and the window's size and place kept between runs.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/sdl/WindowGeometry.h"

namespace engine::sdl {

struct DesktopWindowOptions {
    float initialScale = 0; // window size as a share of 480 x 800 points; 0 fits the screen, at most 1
    bool vsync = true;
    int frameLimit = 0; // ends the loop after this many frames (tests); 0 runs until closed
    std::string screenshotAtExit; // a PNG of the last frame, as the driver's screenshot draws it
    std::string iconAsset = "card/card_0_0.webp";
    std::function<void()> presented; // after each frame put on screen (tests count them)
    // Where the window's size and place are kept; empty keeps nothing. Read only when no scale
    // was asked for.
    std::string geometryPath;
    // The bars beside the table when the window's shape is not the table's: the table's edge.
    Color4B barColor{30, 62, 40, 255};
};

struct DesktopLoopHooks {
    std::function<void()> didFinishLaunching;
    std::function<void()> didEnterBackground;
    std::function<void()> willEnterForeground;
    std::function<void()> firstFramePresented; // slow start-up work (the sound device) goes here
    // The window is closing, before the game goes to the background for the last time.
    std::function<void()> willClose;
};

// Opens the window titled "Orvanta", runs until it is closed or the director ends, and returns
// the process exit code (1 when no window can be opened). Closing the window, SIGINT, SIGTERM and
// SIGHUP first put the game in the background, as a phone does before it ends an application,
// so the game in progress is kept.
int runDesktopWindow(const DesktopWindowOptions& options, const DesktopLoopHooks& hooks);

// The window's size at start in screen units: the design size times the scale, shrunk to fit
// the usable screen while keeping its shape.
Size initialWindowSize(Size designSize, float requestedScale, Size usableScreen);

} // namespace engine::sdl
