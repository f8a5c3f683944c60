#pragma once
// A PNG of what the window shows: the running scene drawn off screen, the design space at 2x.
#include <string>

namespace engine::sdl {

inline constexpr int kScreenshotWidth = 960;
inline constexpr int kScreenshotHeight = 1600;

// Needs no window (works with SDL_VIDEODRIVER=dummy); false when the file cannot be written.
bool renderScreenshot(const std::string& pngPath);

} // namespace engine::sdl
