/*
 * Decodes a PNG into RGBA bytes in three stages: the header is checked for a supported kind, the
 * chunks are walked to verify checksums and gather the compressed data, then everything is
 * inflated at once and unfiltered row by row. The header test comes first so that unsupported
 * kinds are handed back before any real work. The output image is touched only after inflation
 * succeeds, but a bad filter byte can still leave it partly filled, so its contents count only
 * when the result is Decoded.
 */
#include "engine/PngRows.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/ImageHeader.h"

namespace engine {

namespace {

// Each byte is widened before its shift, so a top byte of 128 or more does not overflow a signed
// int. The bytes 0, 0, 1, 2 give 258. Four bytes must be readable.
std::uint32_t bigEndian(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | bytes[3];
}

// Lets the unique_ptr free the decompressor on every way out of the decoder.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Picks the neighbour closest to left + up - upLeft; ties go to left, then up. With left 10, up 20
// and upLeft 12 the estimate is 18, the distances are 8, 2 and 6, and up wins. The arithmetic is
// in int because the estimate can fall below 0 or pass 255.
std::uint8_t paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// One row's filter undone in place; `previous` is the row above, already undone (null for the top).
bool unfilter(
    std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t length, std::size_t pixel)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        // Starts at the second pixel, as the first has no left neighbour. The order must be
        // ascending: each byte adds one that is already undone.
        for (std::size_t at = pixel; at < length; ++at) {
            row[at] = static_cast<std::uint8_t>(row[at] + row[at - pixel]);
        }
        return true;
    case 2:
        // The top row counts the missing row above as zeros, so it stays as it is.
        if (previous != nullptr) {
            for (std::size_t at = 0; at < length; ++at) {
                row[at] = static_cast<std::uint8_t>(row[at] + previous[at]);
            }
        }
        return true;
    case 3:
        for (std::size_t at = 0; at < length; ++at) {
            const int left = at >= pixel ? row[at - pixel] : 0;
            const int up = previous != nullptr ? previous[at] : 0;
            // The sum is halved as an int and so keeps its ninth bit: 101 and 200 average to 150.
            // The final addition wraps modulo 256, as the filter expects.
            row[at] = static_cast<std::uint8_t>(row[at] + ((left + up) >> 1));
        }
        return true;
    case 4:
        for (std::size_t at = 0; at < length; ++at) {
            const int left = at >= pixel ? row[at - pixel] : 0;
            const int up = previous != nullptr ? previous[at] : 0;
            const int upLeft = previous != nullptr && at >= pixel ? previous[at - pixel] : 0;
            row[at] = static_cast<std::uint8_t>(row[at] + paeth(left, up, upLeft));
        }
        return true;
    default:
        return false;
    }
}

} // namespace

DirectPngResult decodePngDirectly(std::span<const std::uint8_t> bytes, DirectPng& image)
{
    constexpr std::size_t kSignature = 8;
    // Signature, then the first chunk: 8 bytes of length and type, 13 of data, 4 of checksum, 33
    // in all.
    constexpr std::size_t kHeaderEnd = kSignature + 8 + 13 + 4;
    const std::optional<ImageSize> size
        = imageSizeFromHeader(bytes.first(std::min<std::size_t>(bytes.size(), kImageHeaderBytes)));
    if (!size || bytes.size() < kHeaderEnd || bigEndian(bytes.data() + kSignature) != 13) {
        return DirectPngResult::OtherKind;
    }
    const std::uint8_t* header = bytes.data() + kSignature + 8;
    const std::uint8_t depth = header[8];
    const std::uint8_t colour = header[9];
    if (depth != 8 || (colour != 6 && colour != 2) || header[10] != 0 || header[11] != 0 || header[12] != 0) {
        return DirectPngResult::OtherKind;
    }
    const std::size_t channels = colour == 6 ? 4 : 3;
    std::vector<std::uint8_t> compressed;
    bool ended = false;
    for (std::size_t at = kSignature; !ended;) {
        // A chunk without data takes 12 bytes: length, type and checksum. The checks keep `at`
        // within the buffer, so this subtraction cannot wrap.
        if (bytes.size() - at < 12) {
            return DirectPngResult::Damaged;
        }
        const std::uint32_t length = bigEndian(bytes.data() + at);
        // Compared with what remains instead of adding to `at`, so a huge length cannot overflow.
        // With 50 bytes left, a length of 39 is already too long.
        if (length > bytes.size() - at - 12) {
            return DirectPngResult::Damaged;
        }
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* data = type + 4;
        // The checksum covers the type and the data but not the length field, hence the extra 4.
        if (libdeflate_crc32(0, type, length + 4) != bigEndian(data + length)) {
            return DirectPngResult::Damaged;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined
            // before inflating.
            compressed.insert(compressed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return DirectPngResult::OtherKind; // a colour key: the general decoder turns it into alpha
        } else if ((type[0] & 0x20) == 0 && std::memcmp(type, "IHDR", 4) != 0 && std::memcmp(type, "PLTE", 4) != 0) {
            // Bit 0x20 is clear in an upper-case first letter, which marks a critical chunk.
            // Unknown chunks with a lower-case first letter are skipped.
            return DirectPngResult::Damaged; // a critical chunk no reader knows
        }
        at += 12 + std::size_t{length};
    }
    const auto width = static_cast<std::size_t>(size->width);
    const auto height = static_cast<std::size_t>(size->height);
    const std::size_t stride = width * channels;
    // Each row is led by its filter byte: an RGB row 10 pixels wide takes 31 bytes.
    std::vector<std::uint8_t> rows((stride + 1) * height);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    // Exactly the rows the header promises, no byte more or less.
    if (!decompressor
        || libdeflate_zlib_decompress(
               decompressor.get(), compressed.data(), compressed.size(), rows.data(), rows.size(), nullptr)
            != LIBDEFLATE_SUCCESS) {
        return DirectPngResult::Damaged;
    }
    image.width = size->width;
    image.height = size->height;
    // Filled with 255 so that RGB rows, which write three bytes of every four, come out opaque.
    image.rgba.assign(width * height * 4, 255);
    const std::uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + y * (stride + 1);
        if (!unfilter(row[0], row + 1, previous, stride, channels)) {
            return DirectPngResult::Damaged;
        }
        std::uint8_t* out = image.rgba.data() + y * width * 4;
        if (channels == 4) {
            std::memcpy(out, row + 1, stride);
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                std::memcpy(out + x * 4, row + 1 + x * 3, 3);
            }
        }
        // The next row's filter refers to the undone bytes of this one, so rows must be handled
        // from top to bottom.
        previous = row + 1;
    }
    return DirectPngResult::Decoded;
}

} // namespace engine
