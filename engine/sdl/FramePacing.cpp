#include "engine/sdl/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

int idleWaitMilliseconds(double secondsUntilWork, double frameInterval)
{
    // Woken a frame early, so the step that does the work comes on its own frame time.
    const double spare = secondsUntilWork - frameInterval;
    if (!(spare > frameInterval)) {
        return 0;
    }
    return static_cast<int>(std::min<double>(kLongestIdleWaitMs, std::floor(spare * 1000.0)));
}

int checksWaitMilliseconds(double secondsUntilOtherWork, double frameInterval)
{
    if (!(frameInterval > 0) || !(secondsUntilOtherWork >= 0)) {
        return 0;
    }
    // Woken a frame before the other work, as an idle wait is.
    const double spareFrames = std::floor((secondsUntilOtherWork - frameInterval) / frameInterval + 1e-9);
    const double frames = std::min<double>(kMostFramesLate, spareFrames);
    if (frames < 2) {
        return 0;
    }
    return static_cast<int>(std::ceil(frames * frameInterval * 1000.0));
}

bool eventNeedsRepaint(const SDL_Event& event)
{
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
    default:
        return false;
    }
}

} // namespace engine::sdl
