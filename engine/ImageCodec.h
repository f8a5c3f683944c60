#pragma once
// PNG and WebP to straight-alpha RGBA pixels, and RGBA pixels to PNG: the two formats the game
// ships and the one its screenshots are written in, with no other picture library loaded.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // row 0 at the top, 4 bytes a pixel
};

// nullopt for another format or a damaged file.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decodeImageFile(const std::string& fullPath);

enum class PixelOrder { Rgba, Bgra };
// RGBA bytes to BGRA or back: the red and blue of every pixel trade places.
void swapRedAndBlue(std::span<std::uint8_t> pixels);
// The PNG file's bytes for `height` rows of `width` pixels, `stride` bytes apart; empty on failure.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* pixels, int stride, PixelOrder order);

} // namespace engine
