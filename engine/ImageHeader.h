#pragma once
// A picture's size read from the first bytes of its file, so it can be laid out before (and
// without) decoding it: PNG and the three kinds of WebP.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Enough bytes for every header it reads.
inline constexpr std::size_t kImageHeaderBytes = 32;

// nullopt for another format, a short or damaged header, or a zero side.
std::optional<ImageSize> imageSizeFromHeader(std::span<const std::uint8_t> bytes);
std::optional<ImageSize> imageSizeOfFile(const std::string& fullPath);

} // namespace engine
