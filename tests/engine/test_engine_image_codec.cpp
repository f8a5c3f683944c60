// The game's own PNG and WebP decoding gives the pixels SDL's all-format picture library gave,
// and its PNG writing reads back as what was written.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ImageCodec.h"
#include "engine/sdl/SdlHandles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream is read to its end in binary mode, so no byte is translated. A file that cannot be
// opened yields an empty vector, not an error, so callers must check the size.
Bytes fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What SDL_image made of a picture, as straight RGBA rows (palettes looked up).
std::optional<engine::DecodedImage> decodedBySdl(SDL_Surface* loaded)
{
    // A null surface is how SDL_image reports a failed load. It becomes nullopt here, so callers
    // can pass the result of a load straight in.
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is what lets
    // the result be compared byte by byte.
    engine::sdl::SurfaceHandle converted(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    // This function takes over the loaded surface and frees it before looking at the conversion,
    // so it is released on both paths. Callers must not use it afterwards.
    SDL_FreeSurface(loaded);
    if (!converted) {
        return std::nullopt;
    }
    engine::DecodedImage image{converted->w, converted->h, {}};
    // Rows are copied one at a time because a surface's pitch may be larger than width times 4.
    // Copying the pixels as one block would carry that padding into the image.
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch;
        image.rgba.insert(image.rgba.end(), row, row + converted->w * 4);
    }
    return image;
}

std::optional<engine::DecodedImage> decodedBySdl(const std::filesystem::path& path)
{
    return decodedBySdl(IMG_Load(path.c_str()));
}

TEST(ImageCodec, EveryShippedPictureDecodesToThePixelsSdlImageGave)
{
    ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP) & (IMG_INIT_PNG | IMG_INIT_WEBP), 0);
    int pngs = 0;
    int webps = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORVANTA_TEST_ASSETS)) {
        // The comparison is case-sensitive, so a file ending in ".PNG" would be passed over and
        // not counted.
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".webp") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const auto ours = engine::decodeImageFile(entry.path().string());
        const auto theirs = decodedBySdl(entry.path());
        // These are ASSERTs because the lines below dereference both results. A picture that
        // either side cannot decode ends the whole test.
        ASSERT_TRUE(ours.has_value());
        ASSERT_TRUE(theirs.has_value()) << IMG_GetError();
        EXPECT_EQ(ours->width, theirs->width);
        EXPECT_EQ(ours->height, theirs->height);
        // Byte for byte: a swapped channel, a premultiplied alpha or a row out of place all show.
        EXPECT_TRUE(ours->rgba == theirs->rgba);
        // The conditional yields the counter itself, not a copy, so the increment lands on the one
        // chosen.
        ++(extension == ".png" ? pngs : webps);
    }
    IMG_Quit();
    // The floors keep the loop from passing with little or nothing compared, for instance when the
    // asset folder is empty.
    EXPECT_GT(pngs, 5);
    EXPECT_GT(webps, 50);
}

// A PNG of the given kind written by libpng itself, every row with the one filter asked for.
Bytes pngOfKind(int colourType, int depth, int filter, bool interlaced, int width, int height)
{
    Bytes file;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    // libpng hands each piece of output to the callback, which finds the vector again through the
    // io pointer and appends to it. The vector must therefore outlive the writer.
    png_set_write_fn(
        writer, &file,
        [](png_structp png, png_bytep data, png_size_t length) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
        interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};
    // The palette and the colour key have to be set before png_write_info, which writes the chunks
    // that precede the pixel data.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(writer, info, palette, 4);
    }
    if (colourType == PNG_COLOR_TYPE_RGB && filter < 0) {
        png_color_16 key{};
        key.red = 7;
        png_set_tRNS(writer, info, nullptr, 0, &key);
    }
    // A single flag forces that filter on the rows, while a negative value lets libpng choose
    // among all of them row by row.
    png_set_filter(writer, 0, filter < 0 ? PNG_ALL_FILTERS : filter);
    png_write_info(writer, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const int bytesPerSample = depth / 8;
    png_set_interlace_handling(writer);
    // The buffer is packed, with no padding between rows. A 37 by 11 RGB picture at 8 bits takes
    // 37 * 11 * 3 = 1221 bytes, and 16-bit samples double the size per channel.
    Bytes pixels(static_cast<std::size_t>(width) * height * channels * bytesPerSample);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        // Gradients with a jump in them: every filter has something to predict and something to miss.
        pixels[index] = static_cast<std::uint8_t>(
            colourType == PNG_COLOR_TYPE_PALETTE ? index % 4 : (index * 7 + (index / 13) * 31) % 251);
    }
    // The row pointers point into the pixel buffer, so it must not be resized before the image is
    // written.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)]
            = pixels.data() + static_cast<std::size_t>(y) * width * channels * bytesPerSample;
    }
    // Whole rows are handed over once even for an interlaced picture, since png_write_image goes
    // through the Adam7 passes itself.
    png_write_image(writer, rows.data());
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return file;
}

TEST(ImageCodec, EveryKindOfPngDecodesAsSdlImageDecodesIt)
{
    struct Case {
        const char* what;
        int colourType;
        int depth;
        int filter; // a libpng filter flag; -1: all, with a colour key for RGB
        bool interlaced;
    };
    const Case cases[] = {
        {"RGBA, no filter", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE, false},
        {"RGBA, sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB, false},
        {"RGBA, up", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP, false},
        {"RGBA, average", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG, false},
        {"RGBA, paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, false},
        {"RGB, paeth", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH, false},
        {"RGB, average", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG, false},
        {"RGB with a colour key", PNG_COLOR_TYPE_RGB, 8, -1, false},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE, true},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGBA, 16, PNG_FILTER_NONE, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_FILTER_UP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither 37 nor 11 is a multiple of 8, so the interlaced case also has incomplete 8 by 8
        // blocks at its edges.
        const Bytes png = pngOfKind(c.colourType, c.depth, c.filter, c.interlaced, 37, 11);
        const auto ours = engine::decodeImage(png);
        // The stream only borrows the PNG bytes, which must stay alive during the load. The final
        // 1 makes SDL_image close the stream, and decodedBySdl frees the surface.
        const auto theirs = decodedBySdl(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1));
        ASSERT_TRUE(ours.has_value());
        ASSERT_TRUE(theirs.has_value()) << IMG_GetError();
        EXPECT_EQ(ours->width, 37);
        EXPECT_EQ(ours->height, 11);
        if (c.depth == 16) {
            // 16-bit samples are rounded to 8 by one and cut by the other: within one step.
            ASSERT_EQ(ours->rgba.size(), theirs->rgba.size());
            for (std::size_t index = 0; index < theirs->rgba.size(); ++index) {
                // For example, the sample 0x01ff becomes 1 when cut and 2 when rounded.
                ASSERT_LE(std::abs(int(ours->rgba[index]) - int(theirs->rgba[index])), 1) << index;
            }
        } else {
            EXPECT_TRUE(ours->rgba == theirs->rgba);
        }
    }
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
        // The stride counts bytes, not pixels: a width of 5 with 12 bytes of padding gives 32.
        const int stride = c.width * 4 + c.stridePadding;
        // Padding keeps the 0xee filler, so an encoder that ignored the stride would put it into
        // the picture and fail the comparison.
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
                // At x = 1, y = 0 the colour is red 37, green 8, blue 114, alpha 238. Bgra stores
                // it as 114, 8, 37, 238.
                pixel[0] = rgba ? red : blue;
                pixel[1] = green;
                pixel[2] = rgba ? blue : red;
                pixel[3] = alpha;
                // The expected bytes are red first whatever the source order, because decoding
                // gives RGBA.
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
    // A single RGBA pixel needs a stride of at least 4, so 3 is refused. Refusal shows as an empty
    // result.
    const Bytes pixel(4, 0);
    EXPECT_TRUE(engine::encodePng(0, 1, pixel.data(), 4, engine::PixelOrder::Rgba).empty()) << "no pixels";
    EXPECT_TRUE(engine::encodePng(1, 1, pixel.data(), 3, engine::PixelOrder::Rgba).empty()) << "rows too short";
}

TEST(ImageCodec, ADamagedOrForeignFileDecodesToNothing)
{
    const Bytes png = fileBytes(std::filesystem::path(ORVANTA_TEST_ASSETS) / "effect" / "stardust.png");
    const Bytes webp = fileBytes(std::filesystem::path(ORVANTA_TEST_ASSETS) / "card" / "card_0_0.webp");
    // A missing file reads as empty and stops here. The sizes also keep the 60 and 64 byte cuts
    // and the subtraction of 12 below within range.
    ASSERT_GT(png.size(), 100u);
    ASSERT_GT(webp.size(), 100u);
    Bytes hugePng = png;
    // The header's width set to 2^30: a damaged file, not a picture to allocate for.
    hugePng[16] = 0x40;
    // The width follows the 8-byte signature and the chunk's 4-byte length and 4-byte type, most
    // significant byte first, so it fills bytes 16 to 19.
    hugePng[17] = hugePng[18] = hugePng[19] = 0;
    Bytes badPngData = png;
    // The signature and header chunk take the first 33 bytes and stay intact, as do the last 12,
    // the size of an end chunk. The damage is met only after the header has been read.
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
        // EXPECT lets the remaining cases run after one fails, and the label tells which it was.
        EXPECT_FALSE(engine::decodeImage(c.bytes).has_value()) << c.what;
    }
    EXPECT_FALSE(engine::decodeImageFile("/no/such/picture.png").has_value());
}

} // namespace
