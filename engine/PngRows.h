#pragma once
// The PNG kinds the game ships (8-bit RGBA or RGB, not interlaced) read straight: the pixel data
// inflated with libdeflate, several times faster than zlib, and the row filters undone here.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct DirectPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class DirectPngResult { Decoded, OtherKind, Damaged };

// OtherKind for a PNG this path does not read (palette, grey, 16 bits, interlaced, a colour key):
// the general decoder takes those. Damaged for a bad checksum, a short or oversized stream.
DirectPngResult decodePngDirectly(std::span<const std::uint8_t> bytes, DirectPng& image);

} // namespace engine
