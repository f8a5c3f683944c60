#include "platform/desktop/DesktopGame.h"

#include <iostream>

#include "engine/sdl/Screenshot.h"

int runDesktopGame(const CommandLine&)
{
    std::cerr << "orvanta: the desktop window is not available in this build; use --headless --script FILE\n";
    return 1;
}

ScriptDriver::ScreenshotFunction desktopScreenshotFunction()
{
    return [](const std::string& path) { return engine::sdl::renderScreenshot(path); };
}
