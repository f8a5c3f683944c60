/*
 * Turns SDL keys into the game's key codes, testing from the special to the general: Back keys,
 * then letters, then whatever has a scancode.
 */
#include "engine/sdl/DesktopKeys.h"

#include "engine/EventDispatcher.h"

namespace engine::sdl {

int keyCodeForKey(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers)
{
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        return kKeyCodeBack;
    }
    // Read after the Back test, so Ctrl+Escape gives plain Back without the modifier.
    const int control = (modifiers & KMOD_CTRL) != 0 ? kKeyModifierControl : 0;
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL's letter keycodes are the lowercase ASCII values, so the cast loses nothing.
        return keyCodeForLetter(static_cast<char>(key)) | control;
    }
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return 0;
    }
    return (kKeyCodeOtherBase + static_cast<int>(scancode)) | control;
}

bool isFullscreenToggle(SDL_Keycode key, Uint16 modifiers)
{
    return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0);
}

} // namespace engine::sdl
