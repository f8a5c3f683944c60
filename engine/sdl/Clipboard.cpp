/*
 * Hands text to SDL's clipboard only while its video subsystem is initialised.
 */
#include "engine/sdl/Clipboard.h"

#include <SDL.h>

namespace engine::sdl {

bool copyToClipboard(const std::string& text)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace engine::sdl
