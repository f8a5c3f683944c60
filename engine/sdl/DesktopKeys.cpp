#include "engine/sdl/DesktopKeys.h"

#include "engine/EventDispatcher.h"

namespace engine::sdl {

int keyCodeForKey(SDL_Keycode key, SDL_Scancode scancode)
{
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        return kKeyCodeBack;
    }
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return 0;
    }
    return kKeyCodeOtherBase + static_cast<int>(scancode);
}

} // namespace engine::sdl
