#pragma once
// Which SDL renderer to ask for, decided before any GL context exists: where OpenGL would be
// drawn by the CPU (Mesa's llvmpipe or softpipe), SDL's own software renderer does the same
// pictures for a fraction of the time and memory.
#include <string>

namespace engine::sdl {

struct GraphicsFacts {
    std::string requestedDriver; // SDL_RENDER_DRIVER: the player's own choice wins
    std::string galliumDriver; // GALLIUM_DRIVER
    std::string alwaysSoftware; // LIBGL_ALWAYS_SOFTWARE
    bool renderNode = false; // a GPU render node (/dev/dri/renderD*) this process may open
};

GraphicsFacts gatherGraphicsFacts();

// "software", or empty for SDL's own first choice.
std::string chooseRenderDriver(const GraphicsFacts& facts);

} // namespace engine::sdl
