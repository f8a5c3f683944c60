#pragma once
// Pictures as the renderer takes them: converted, blended for straight alpha, filtered; and the
// half-size copy that a small window samples instead of skipping texels.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/sdl/SdlHandles.h"

namespace engine::sdl {

// Pixels [left, right) x [top, bottom) of a picture, rows counted from its top.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelBox&) const = default;
};

struct TextureLevel {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    // A box in which every pixel is opaque: copied, not blended.
    PixelBox opaqueBox;
    bool opaque() const { return opaqueBox == PixelBox{0, 0, width, height}; }
};

// bgra is straight alpha in ARGB8888's memory order (B, G, R, A bytes on a little-endian machine,
// as the decoders write it), row 0 at the top; nullopt when the renderer cannot make the texture.
// A picture without a clear pixel is kept in opaqueFormat (the window's own, where a copy is a
// plain copy); one with clear pixels in ARGB. Copied as it is where the formats agree.
std::optional<TextureLevel> uploadTexture(SDL_Renderer* renderer, int width, int height,
    std::span<const std::uint8_t> bgra, Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888);

// A box of fully opaque pixels: the longest run of them across the middle row (the first of two
// as long), grown up and down while every pixel over it stays opaque. A card's, but for its soft
// edges and rounded corners. Empty when the middle row has no opaque pixel. Alpha is the fourth
// byte of each pixel, in either byte order.
PixelBox opaqueBox(int width, int height, std::span<const std::uint8_t> pixels);

// Every 2 x 2 block averaged by coverage, so a transparent neighbour thins a colour without
// darkening it. Empty when a side is odd or shorter than 2.
std::vector<std::uint8_t> halveStraightAlpha(int width, int height, const std::vector<std::uint8_t>& rgba);

bool isOpaque(const std::vector<std::uint8_t>& rgba);

} // namespace engine::sdl
