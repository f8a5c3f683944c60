/*
 * Collects the graphics settings and device access into one struct, then picks a renderer name
 * from that struct alone, so the choice can be run on made-up facts.
 */
#include "engine/sdl/RendererChoice.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::sdl {

namespace {

std::string environment(const char* name)
{
    // getenv gives null for an unset variable, which a std::string must not be built from.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool anyRenderNode()
{
    // With an error code passed, a missing /dev/dri gives an empty loop and false instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

GraphicsFacts gatherGraphicsFacts()
{
    return {environment("SDL_RENDER_DRIVER"), environment("GALLIUM_DRIVER"), environment("LIBGL_ALWAYS_SOFTWARE"),
        anyRenderNode()};
}

std::string chooseRenderDriver(const GraphicsFacts& facts)
{
    if (!facts.requestedDriver.empty()) {
        return {};
    }
    const bool cpuGallium = facts.galliumDriver == "llvmpipe" || facts.galliumDriver == "softpipe";
    // Unset, empty and "0" do not count as forced; any other text does, even "false".
    const bool forcedSoftware = !facts.alwaysSoftware.empty() && facts.alwaysSoftware != "0";
    // Without a render node Mesa has no GPU to hand GL to and falls back to llvmpipe.
    if (cpuGallium || forcedSoftware || !facts.renderNode) {
        return "software";
    }
    return {};
}

} // namespace engine::sdl
