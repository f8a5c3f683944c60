#pragma once
// The windowed game and the screenshot function the driver uses.
#include "platform/desktop/CommandLine.h"
#include "platform/desktop/ScriptDriver.h"

int runDesktopGame(const CommandLine& line);
ScriptDriver::ScreenshotFunction desktopScreenshotFunction();
