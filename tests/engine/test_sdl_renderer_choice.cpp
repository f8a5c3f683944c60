// The renderer is chosen from what the machine has, before any GL context is made.
#include <gtest/gtest.h>

#include "engine/sdl/RendererChoice.h"

namespace {

TEST(RendererChoice, GlDrawnByTheCpuGivesWayToTheSoftwareRenderer)
{
    struct Case {
        const char* machine;
        // Rows fill this by position: the player's renderer, the gallium driver, the GL software
        // switch, then whether a render node exists.
        engine::sdl::GraphicsFacts facts;
        const char* driver;
    };
    // One sign of CPU drawing is enough for "software", but the last row shows three of them
    // outranked by the player's "opengl".
    const Case cases[] = {
        {"a GPU", {"", "", "", true}, ""},
        {"no render node", {"", "", "", false}, "software"},
        {"llvmpipe asked for", {"", "llvmpipe", "", true}, "software"},
        {"softpipe asked for", {"", "softpipe", "", true}, "software"},
        {"another gallium driver", {"", "radeonsi", "", true}, ""},
        {"GL forced to software", {"", "", "1", true}, "software"},
        {"GL software switch off", {"", "", "0", true}, ""},
        {"the player's own renderer", {"opengl", "llvmpipe", "1", false}, ""},
    };
    for (const Case& c : cases) {
        // A mismatch doesn't end the loop, so one run names each failing machine.
        EXPECT_EQ(engine::sdl::chooseRenderDriver(c.facts), c.driver) << c.machine;
    }
}

} // namespace
