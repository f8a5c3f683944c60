#pragma once
// Key codes the desktop window sends with a key release (engine/KeyCodes.h).
//   Escape, Backspace and the keyboard's Back key: kKeyCodeBack (6), the phone's Back key.
//   A letter key: the letter it types in the current layout, so Ctrl+Z is Ctrl+Z on any keyboard.
//   Every other key: kKeyCodeOtherBase + its SDL scancode (its place on the keyboard; SDL's
//   scancodes are the USB HID usage ids), e.g. Enter 1040, Space 1044, F1 1058.
//   Control held adds kKeyModifierControl.
#include <SDL.h>

#include "engine/KeyCodes.h"

namespace engine::sdl {

using engine::kKeyCodeEnter;
using engine::kKeyCodeOtherBase;
using engine::kKeyCodeSpace;

// The code for a released key; 0 for a key SDL cannot place.
int keyCodeForKey(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE);

// F11, and Enter with Alt held, switch the window between fullscreen and a window.
bool isFullscreenToggle(SDL_Keycode key, Uint16 modifiers);

} // namespace engine::sdl
