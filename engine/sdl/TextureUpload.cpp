#include "engine/sdl/TextureUpload.h"

namespace engine::sdl {

namespace {
// Every renderer takes this one natively, and the software blitters have their fast paths for it.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
} // namespace

std::optional<TextureLevel> uploadTexture(
    SDL_Renderer* renderer, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return std::nullopt;
    }
    TextureHandle texture(SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) {
        return std::nullopt;
    }
    const int pitch = width * 4;
    std::vector<std::uint8_t> converted(rgba.size());
    SDL_ConvertPixels(
        width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch, kTextureFormat, converted.data(), pitch);
    SDL_UpdateTexture(texture.get(), nullptr, converted.data(), pitch);
    // Pixels are straight alpha: the plain blend is the right one.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Pictures are drawn at 2x and shown at whatever the window is: filter them.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return TextureLevel{std::move(texture), width, height};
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
                        weighted[channel] += static_cast<unsigned>(source[channel]) * source[3];
                    }
                    coverage += source[3];
                }
            }
            std::uint8_t* target = half.data() + (static_cast<std::size_t>(row) * halfWidth + column) * 4;
            for (int channel = 0; channel < 3; ++channel) {
                target[channel]
                    = coverage > 0 ? static_cast<std::uint8_t>((weighted[channel] + coverage / 2) / coverage) : 0;
            }
            target[3] = static_cast<std::uint8_t>((coverage + 2) / 4);
        }
    }
    return half;
}

bool isOpaque(const std::vector<std::uint8_t>& rgba)
{
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        if (rgba[alpha] != 255) {
            return false;
        }
    }
    return true;
}

} // namespace engine::sdl
