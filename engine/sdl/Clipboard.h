#pragma once
// The desktop's clipboard, reachable while the window is open.
#include <string>

namespace engine::sdl {

// False when there is no window system to hold it.
bool copyToClipboard(const std::string& text);

} // namespace engine::sdl
