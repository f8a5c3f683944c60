#pragma once
// Pictures as the renderer takes them: converted, blended for straight alpha, filtered; and the
// half-size copy that a small window samples instead of skipping texels.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sdl/SdlHandles.h"

namespace engine::sdl {

struct TextureLevel {
    TextureHandle texture;
    int width = 0;
    int height = 0;
};

// rgba is straight alpha, row 0 at the top; nullopt when the renderer cannot make the texture.
std::optional<TextureLevel> uploadTexture(
    SDL_Renderer* renderer, int width, int height, const std::vector<std::uint8_t>& rgba);

// Every 2 x 2 block averaged by coverage, so a transparent neighbour thins a colour without
// darkening it. Empty when a side is odd or shorter than 2.
std::vector<std::uint8_t> halveStraightAlpha(int width, int height, const std::vector<std::uint8_t>& rgba);

bool isOpaque(const std::vector<std::uint8_t>& rgba);

} // namespace engine::sdl
