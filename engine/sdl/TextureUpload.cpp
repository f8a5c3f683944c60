/*
 * Makes renderer textures from decoded four-byte pixels and finds which part of a picture needs no
 * blending. uploadTexture calls opaqueBox first, because the box decides the texture's format and
 * also goes into the returned level. The halving and the opacity test work on plain byte arrays
 * without a renderer, and rely only on alpha being the fourth byte.
 */
#include "engine/sdl/TextureUpload.h"

namespace engine::sdl {

namespace {
// Every renderer takes this one natively, and the software blitters have their fast paths for it.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// The pictures are decoded as B, G, R, A bytes: ARGB8888's order on a little-endian machine only.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "pictures are decoded in little-endian ARGB order");
} // namespace

std::optional<TextureLevel> uploadTexture(
    SDL_Renderer* renderer, int width, int height, std::span<const std::uint8_t> bgra, Uint32 opaqueFormat)
{
    // The later pixel reads and the pitch trust this exact size. The cast makes the product
    // size_t, so a large picture does not overflow int.
    if (width <= 0 || height <= 0 || bgra.size() != static_cast<std::size_t>(width) * height * 4) {
        return std::nullopt;
    }
    const PixelBox opaqueArea = opaqueBox(width, height, bgra);
    const bool opaque = opaqueArea == PixelBox{0, 0, width, height};
    // The other format is taken only if the opaque box covers the whole picture and a pixel has
    // four bytes, since the same pitch of width * 4 serves both formats. A 16-bit window format
    // therefore falls back to ARGB.
    const Uint32 format = opaque && SDL_BYTESPERPIXEL(opaqueFormat) == 4 ? opaqueFormat : kTextureFormat;
    TextureHandle texture(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) {
        return std::nullopt;
    }
    const int pitch = width * 4;
    // XRGB keeps ARGB's byte order and ignores the alpha byte, which is opaque here anyway.
    if (format == kTextureFormat || format == SDL_PIXELFORMAT_RGB888) {
        SDL_UpdateTexture(texture.get(), nullptr, bgra.data(), pitch);
    } else {
        std::vector<std::uint8_t> converted(bgra.size());
        SDL_ConvertPixels(width, height, kTextureFormat, bgra.data(), pitch, format, converted.data(), pitch);
        SDL_UpdateTexture(texture.get(), nullptr, converted.data(), pitch);
    }
    // Pixels are straight alpha: the plain blend is the right one.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Pictures are drawn at 2x and shown at whatever the window is: filter them.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return TextureLevel{std::move(texture), width, height, opaqueArea};
}

PixelBox opaqueBox(int width, int height, std::span<const std::uint8_t> pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        return {};
    }
    auto opaqueAt
        = [&](int column, int row) { return pixels[(static_cast<std::size_t>(row) * width + column) * 4 + 3] == 255; };
    const int middle = height / 2;
    PixelBox box;
    int runStart = 0;
    // The loop goes one column past the end so that a run touching the right edge is closed by the
    // same code. With width 6 and only columns 0 and 5 clear, the run is closed at column 5 and
    // the box spans [1, 5).
    for (int column = 0; column <= width; ++column) {
        if (column < width && opaqueAt(column, middle)) {
            continue;
        }
        if (column - runStart > box.width()) {
            box = {runStart, middle, column, middle + 1};
        }
        runStart = column + 1;
    }
    // Without this return, rowOpaque would be true for every row of an empty column range, and the
    // box would grow to the picture's full height with no width.
    if (box.width() == 0) {
        return {};
    }
    auto rowOpaque = [&](int row) {
        for (int column = box.left; column < box.right; ++column) {
            if (!opaqueAt(column, row)) {
                return false;
            }
        }
        return true;
    };
    // The columns stay fixed while the box grows, so the result is not necessarily the largest
    // opaque box in the picture.
    while (box.top > 0 && rowOpaque(box.top - 1)) {
        --box.top;
    }
    while (box.bottom < height && rowOpaque(box.bottom)) {
        ++box.bottom;
    }
    return box;
}

std::vector<std::uint8_t> halveStraightAlpha(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0
        || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return {};
    }
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * halfHeight * 4);
    for (int row = 0; row < halfHeight; ++row) {
        for (int column = 0; column < halfWidth; ++column) {
            unsigned weighted[3] = {0, 0, 0};
            unsigned coverage = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint8_t* source
                        = rgba.data() + (static_cast<std::size_t>(row * 2 + dy) * width + column * 2 + dx) * 4;
                    for (int channel = 0; channel < 3; ++channel) {
                        // Each colour counts by its alpha. One opaque pixel of 200 beside three
                        // clear ones gives 51000 over a coverage of 255, which is 200 again; a
                        // plain average would give 50.
                        weighted[channel] += static_cast<unsigned>(source[channel]) * source[3];
                    }
                    coverage += source[3];
                }
            }
            std::uint8_t* target = half.data() + (static_cast<std::size_t>(row) * halfWidth + column) * 4;
            for (int channel = 0; channel < 3; ++channel) {
                // Adding half the divisor rounds to nearest. A fully clear block has no coverage
                // to divide by and becomes 0.
                target[channel]
                    = coverage > 0 ? static_cast<std::uint8_t>((weighted[channel] + coverage / 2) / coverage) : 0;
            }
            // The alpha is a plain average over four pixels, rounded: one opaque pixel gives (255
            // + 2) / 4 = 64, four give 255.
            target[3] = static_cast<std::uint8_t>((coverage + 2) / 4);
        }
    }
    return half;
}

bool isOpaque(const std::vector<std::uint8_t>& rgba)
{
    // An array with no pixels counts as opaque.
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        if (rgba[alpha] != 255) {
            return false;
        }
    }
    return true;
}

} // namespace engine::sdl
