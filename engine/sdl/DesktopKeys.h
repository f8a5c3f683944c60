#pragma once
// Key codes the desktop window sends with a key release.
//   Escape, Backspace and the keyboard's Back key: kKeyCodeBack (6), the phone's Back key.
//   Every other key: kKeyCodeOtherBase + its SDL scancode (the key's place on the keyboard, not
//   the letter it types), e.g. Enter 1040, Space 1044, F1 1058.
#include <SDL.h>

namespace engine::sdl {

inline constexpr int kKeyCodeOtherBase = 1000;
inline constexpr int kKeyCodeEnter = kKeyCodeOtherBase + SDL_SCANCODE_RETURN;
inline constexpr int kKeyCodeSpace = kKeyCodeOtherBase + SDL_SCANCODE_SPACE;

// The code for a released key; 0 for a key SDL cannot place.
int keyCodeForKey(SDL_Keycode key, SDL_Scancode scancode);

} // namespace engine::sdl
