// The game's own PNG and WebP decoding gives the pixels SDL's all-format picture library gave,
// and its PNG writing reads back as what was written.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ImageCodec.h"
#include "engine/sdl/SdlHandles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What SDL_image made of the file, as straight RGBA rows.
std::optional<engine::DecodedImage> decodedBySdl(const std::filesystem::path& path)
{
    engine::sdl::SurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        return std::nullopt;
    }
    engine::DecodedImage image{loaded->w, loaded->h, Bytes(static_cast<std::size_t>(loaded->w) * loaded->h * 4)};
    if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
            SDL_PIXELFORMAT_RGBA32, image.rgba.data(), loaded->w * 4)
        != 0) {
        return std::nullopt;
    }
    return image;
}

TEST(ImageCodec, EveryShippedPictureDecodesToThePixelsSdlImageGave)
{
    ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP) & (IMG_INIT_PNG | IMG_INIT_WEBP), 0);
    int pngs = 0;
    int webps = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORVANTA_TEST_ASSETS)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".webp") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const auto ours = engine::decodeImageFile(entry.path().string());
        const auto theirs = decodedBySdl(entry.path());
        ASSERT_TRUE(ours.has_value());
        ASSERT_TRUE(theirs.has_value()) << IMG_GetError();
        EXPECT_EQ(ours->width, theirs->width);
        EXPECT_EQ(ours->height, theirs->height);
        // Byte for byte: a swapped channel, a premultiplied alpha or a row out of place all show.
        EXPECT_TRUE(ours->rgba == theirs->rgba);
        ++(extension == ".png" ? pngs : webps);
    }
    IMG_Quit();
    EXPECT_GT(pngs, 5);
    EXPECT_GT(webps, 50);
}

TEST(ImageCodec, AWrittenPngReadsBackAsItsPixelsInEitherByteOrder)
{
    struct Case {
        const char* what;
        int width;
        int height;
        int stridePadding;
        engine::PixelOrder order;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 0, engine::PixelOrder::Rgba},
        {"odd sides", 7, 3, 0, engine::PixelOrder::Rgba},
        {"rows with room after them", 5, 4, 12, engine::PixelOrder::Rgba},
        {"blue first, as the canvas holds it", 6, 5, 0, engine::PixelOrder::Bgra},
        {"blue first with room after the rows", 3, 9, 8, engine::PixelOrder::Bgra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int stride = c.width * 4 + c.stridePadding;
        Bytes source(static_cast<std::size_t>(stride) * c.height, 0xee);
        Bytes expected;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Every channel different from the others and from pixel to pixel, alpha too.
                const std::uint8_t red = static_cast<std::uint8_t>(x * 37 + y * 11);
                const std::uint8_t green = static_cast<std::uint8_t>(x * 5 + y * 71 + 3);
                const std::uint8_t blue = static_cast<std::uint8_t>(x * 13 + y * 29 + 101);
                const std::uint8_t alpha = static_cast<std::uint8_t>(255 - x * 17 - y * 3);
                std::uint8_t* pixel = source.data() + static_cast<std::size_t>(y) * stride + x * 4;
                const bool rgba = c.order == engine::PixelOrder::Rgba;
                pixel[0] = rgba ? red : blue;
                pixel[1] = green;
                pixel[2] = rgba ? blue : red;
                pixel[3] = alpha;
                expected.insert(expected.end(), {red, green, blue, alpha});
            }
        }
        const Bytes png = engine::encodePng(c.width, c.height, source.data(), stride, c.order);
        ASSERT_FALSE(png.empty());
        const auto decoded = engine::decodeImage(png);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
        EXPECT_TRUE(decoded->rgba == expected);
    }
    const Bytes pixel(4, 0);
    EXPECT_TRUE(engine::encodePng(0, 1, pixel.data(), 4, engine::PixelOrder::Rgba).empty()) << "no pixels";
    EXPECT_TRUE(engine::encodePng(1, 1, pixel.data(), 3, engine::PixelOrder::Rgba).empty()) << "rows too short";
}

TEST(ImageCodec, ADamagedOrForeignFileDecodesToNothing)
{
    const Bytes png = fileBytes(std::filesystem::path(ORVANTA_TEST_ASSETS) / "effect" / "stardust.png");
    const Bytes webp = fileBytes(std::filesystem::path(ORVANTA_TEST_ASSETS) / "card" / "card_0_0.webp");
    ASSERT_GT(png.size(), 100u);
    ASSERT_GT(webp.size(), 100u);
    Bytes hugePng = png;
    // The header's width set to 2^30: a damaged file, not a picture to allocate for.
    hugePng[16] = 0x40;
    hugePng[17] = hugePng[18] = hugePng[19] = 0;
    Bytes badPngData = png;
    for (std::size_t index = 40; index < badPngData.size() - 12; ++index) {
        badPngData[index] ^= 0x5a;
    }
    const std::string gif = "GIF89a\x01\x00\x01\x00";
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"png cut after its header", Bytes(png.begin(), png.begin() + 60)},
        {"png with a huge side", hugePng},
        {"png with scrambled pixel data", badPngData},
        {"webp cut short", Bytes(webp.begin(), webp.begin() + 64)},
        {"another kind of picture", Bytes(gif.begin(), gif.end())},
        {"nothing", Bytes{}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine::decodeImage(c.bytes).has_value()) << c.what;
    }
    EXPECT_FALSE(engine::decodeImageFile("/no/such/picture.png").has_value());
}

} // namespace
