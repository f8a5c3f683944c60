#include "platform/desktop/DesktopGame.h"

#include <iostream>

int runDesktopGame(const CommandLine&)
{
    std::cerr << "orvanta: the desktop window is not available in this build; use --headless --script FILE\n";
    return 1;
}

ScriptDriver::ScreenshotFunction desktopScreenshotFunction()
{
    return nullptr;
}
