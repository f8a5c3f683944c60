/*
 * Reads a picture's width and height from fixed offsets in its first bytes, leaving the pixel data
 * alone. imageSizeOfFile loads the start of the file and hands it to imageSizeFromHeader, which
 * tells the format by its signature and picks the byte order and bit layout to match. Sizes from
 * either format go through checked() on the way out.
 */
#include "engine/ImageHeader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Neither this nor littleEndian checks bounds: the caller must already know the bytes are there.
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8)
        | bytes[at + 3];
}

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    // Runs from the last byte down, so the first ends up lowest: 0x80 0x02 gives 0x0280, or 640.
    for (int index = count - 1; index >= 0; --index) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(index)];
    }
    return value;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text)
{
    const std::size_t length = std::strlen(text);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

std::optional<ImageSize> checked(std::uint32_t width, std::uint32_t height)
{
    // Far past any picture the game ships: a damaged header, not a size.
    constexpr std::uint32_t kLargest = 1 << 15;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

std::optional<ImageSize> imageSizeFromHeader(std::span<const std::uint8_t> bytes)
{
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, 8) == 0 && startsWith(bytes, 12, "IHDR")) {
        return checked(bigEndian32(bytes, 16), bigEndian32(bytes, 20));
    }
    // 30 bytes cover the furthest read below, the VP8X height in bytes 27 to 29.
    if (!startsWith(bytes, 0, "RIFF") || !startsWith(bytes, 8, "WEBP") || bytes.size() < 30) {
        return std::nullopt;
    }
    if (startsWith(bytes, 12, "VP8 ")) {
        // Lossy: a key frame's start code, then 14-bit sides.
        if (bytes[23] != 0x9d || bytes[24] != 0x01 || bytes[25] != 0x2a) {
            return std::nullopt;
        }
        return checked(littleEndian(bytes, 26, 2) & 0x3fff, littleEndian(bytes, 28, 2) & 0x3fff);
    }
    if (startsWith(bytes, 12, "VP8L")) {
        // Lossless: a signature byte, then width - 1 and height - 1 in 14 bits each.
        if (bytes[20] != 0x2f) {
            return std::nullopt;
        }
        // Width fills the low 14 bits and height the next 14: 640 by 480 is stored as 639 and 479.
        const std::uint32_t bits = littleEndian(bytes, 21, 4);
        return checked((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
    }
    if (startsWith(bytes, 12, "VP8X")) {
        // Extended (alpha, animation): width - 1 and height - 1 in 24 bits each.
        return checked(littleEndian(bytes, 24, 3) + 1, littleEndian(bytes, 27, 3) + 1);
    }
    return std::nullopt;
}

std::optional<ImageSize> imageSizeOfFile(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    std::vector<std::uint8_t> bytes(kImageHeaderBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was read: a file that won't open leaves no bytes and so gives nullopt, and a
    // short one can't have the buffer's zeros taken for header.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return imageSizeFromHeader(bytes);
}

} // namespace engine
