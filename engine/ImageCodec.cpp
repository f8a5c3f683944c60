/*
 * Turns PNG and WebP data into RGBA pixels and writes pixels out as PNG. The leading bytes choose
 * the decoder, so a file's name plays no part. PNG data goes through a direct decoder first and
 * reaches libpng only when that one reports another kind of file. Decoding failures come back as
 * an empty optional and encoding failures as an empty vector.
 */
#include "engine/ImageCodec.h"

#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/Files.h"
#include "engine/ImageHeader.h"
#include "engine/PngRows.h"

namespace engine {

namespace {

bool isPng(std::span<const std::uint8_t> bytes)
{
    // The length is tested first so that the comparison never reads past the end; png_sig_cmp
    // returns 0 for a match.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool isWebP(std::span<const std::uint8_t> bytes)
{
    // Bytes 4 to 7 hold the RIFF length, which differs between files, so they are skipped.
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0
        && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> bytes)
{
    DirectPng direct;
    switch (decodePngDirectly(bytes, direct)) {
    case DirectPngResult::Decoded:
        return DecodedImage{direct.width, direct.height, std::move(direct.rgba)};
    case DirectPngResult::Damaged:
        return std::nullopt;
    case DirectPngResult::OtherKind:
        break;
    }
    png_image image;
    // libpng expects the structure to be zeroed, with only the version set, before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    // The same limit as the header reader: a size past it is a damaged file, not a picture.
    const std::optional<ImageSize> size
        = imageSizeFromHeader(bytes.first(std::min<std::size_t>(bytes.size(), kImageHeaderBytes)));
    // Once reading has begun, libpng holds memory for the image, so leaving early has to free it.
    if (!size || static_cast<png_uint_32>(size->width) != image.width
        || static_cast<png_uint_32>(size->height) != image.height) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Straight alpha, no gamma change: the pixels exactly as the file holds them (libpng would
    // take 16-bit samples for linear light otherwise).
    image.format = PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    DecodedImage decoded{size->width, size->height, {}};
    // The size macro uses the format, so this must come after the format is set.
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}

std::optional<DecodedImage> decodeWebP(std::span<const std::uint8_t> bytes)
{
    int width = 0;
    int height = 0;
    if (WebPGetInfo(bytes.data(), bytes.size(), &width, &height) == 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    DecodedImage decoded{width, height, {}};
    // The cast comes first so that the whole product is calculated in size_t rather than int.
    decoded.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), decoded.rgba.data(), decoded.rgba.size(), width * 4)
        == nullptr) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes)
{
    if (isPng(bytes)) {
        return decodePng(bytes);
    }
    if (isWebP(bytes)) {
        return decodeWebP(bytes);
    }
    return std::nullopt;
}

std::optional<DecodedImage> decodeImageFile(const std::string& fullPath)
{
    const std::optional<std::string> file = Files::readWhole(fullPath);
    if (!file) {
        return std::nullopt;
    }
    // The span only borrows the file's bytes, which live until decoding has returned.
    return decodeImage({reinterpret_cast<const std::uint8_t*>(file->data()), file->size()});
}

void swapRedAndBlue(std::span<std::uint8_t> pixels)
{
    // Adding 3 to the index avoids subtracting from a small unsigned size. Of 10 bytes, the pixels
    // at 0 and 4 are swapped and the last two bytes stay as they are.
    for (std::size_t pixel = 0; pixel + 3 < pixels.size(); pixel += 4) {
        std::swap(pixels[pixel], pixels[pixel + 2]);
    }
}

std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* pixels, int stride, PixelOrder order)
{
    // The stride is in bytes and may exceed the row for padding. A negative one, meaning rows from
    // the bottom up, is refused too.
    if (width <= 0 || height <= 0 || pixels == nullptr || stride < width * 4) {
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = order == PixelOrder::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA;
    // Asked for its size first, then written into a buffer that size.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr) == 0 || size == 0) {
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, stride, nullptr) == 0) {
        return {};
    }
    // The second call sets size to the bytes it wrote, so the vector ends where the PNG ends.
    bytes.resize(size);
    return bytes;
}

} // namespace engine
