/*
 * Draws one director frame into a temporary software canvas, then saves it as a PNG.
 */
#include "engine/sdl/Screenshot.h"

#include "engine/Director.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace engine::sdl {

bool renderScreenshot(const std::string& pngPath)
{
    auto canvas = SoftwareCanvas::create(kScreenshotWidth, kScreenshotHeight, Director::instance().getVisibleSize());
    // Without a canvas the result is also false, and nothing is drawn.
    if (!canvas) {
        return false;
    }
    canvas->drawDirectorFrame();
    return canvas->savePng(pngPath);
}

} // namespace engine::sdl
