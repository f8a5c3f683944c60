// The half-size copy of a picture: averaged by coverage, so edges thin out without darkening.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/TextureUpload.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

// Each case shrinks one 2 x 2 picture to a single pixel, so expected holds one RGBA quad. Alpha
// comes out as the plain mean of the four alphas, colour as the mean weighted by alpha.
TEST(HalveStraightAlpha, AveragesEachBlockByCoverage)
{
    struct Case {
        const char* what;
        Pixels block; // a 2 x 2 picture, rows top to bottom
        Pixels expected;
    };
    // Results round to the nearest value: 255 / 4 = 63.75 gives alpha 64, and 510 / 4 = 127.5
    // gives grey 128. In the fourth case the weights 255 and 85 sum to 340, so red is 255 * 255 /
    // 340 = 191.25, kept as 191, and blue 255 * 85 / 340 = 63.75, kept as 64. The last case has a
    // weight sum of 0 and must still give zeros.
    const Case cases[] = {
        {"one opaque colour stays itself", {9, 99, 199, 255, 9, 99, 199, 255, 9, 99, 199, 255, 9, 99, 199, 255},
            {9, 99, 199, 255}},
        {"red beside clear black thins but stays red", {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            {255, 0, 0, 64}},
        {"black and white average to grey", {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255},
            {128, 128, 128, 255}},
        {"the more covering colour weighs more", {255, 0, 0, 255, 0, 0, 255, 85, 0, 0, 0, 0, 0, 0, 0, 0},
            {191, 0, 64, 85}},
        {"fully clear stays clear", Pixels(16, 0), {0, 0, 0, 0}},
    };
    for (const Case& check : cases) {
        EXPECT_EQ(engine::sdl::halveStraightAlpha(2, 2, check.block), check.expected) << check.what;
    }
}

TEST(HalveStraightAlpha, KeepsRowsAndColumnsInPlace)
{
    // 4 x 2: left block red, right block blue.
    Pixels picture;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool left = column < 2;
            // The casts are needed because a choice between two ints is an int, and braces refuse
            // to narrow it to a byte.
            picture.insert(picture.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    }
    EXPECT_EQ(engine::sdl::halveStraightAlpha(4, 2, picture), (Pixels{255, 0, 0, 255, 0, 0, 255, 255}));
}

// A refusal is an empty result: an odd width, an odd height, then even sizes whose buffer holds 7
// bytes instead of 16.
TEST(HalveStraightAlpha, RefusesSizesThatDoNotHalve)
{
    EXPECT_TRUE(engine::sdl::halveStraightAlpha(3, 2, Pixels(3 * 2 * 4, 255)).empty());
    EXPECT_TRUE(engine::sdl::halveStraightAlpha(2, 1, Pixels(2 * 1 * 4, 255)).empty());
    EXPECT_TRUE(engine::sdl::halveStraightAlpha(2, 2, Pixels(7, 255)).empty());
}

TEST(OpaqueBox, FindsTheOpaqueInsideOfACard)
{
    using engine::sdl::PixelBox;
    // Pictures drawn as rows of alphas: '#' opaque, '+' half, '.' clear.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        PixelBox expected;
    };
    // A box reads left, top, right, bottom, with right and bottom one past the last opaque pixel.
    // In the third case the middle row is opaque from 0 to 4; row 0 has a gap at column 2 and row
    // 3 one at column 1, so the box keeps rows 1 and 2.
    const Case cases[] = {
        {"all opaque", {"###", "###", "###"}, {0, 0, 3, 3}},
        {"a card: soft edges, rounded corners", {".+++.", "+###+", "+###+", "+###+", ".+++."}, {1, 1, 4, 4}},
        {"grown only while the rows above and below stay opaque over it", {"##.#", "####", "####", "#.##"},
            {0, 1, 4, 3}},
        {"the longer run across the middle", {"#.###", "#.###", "#.###"}, {2, 0, 5, 3}},
        {"the first of two as long", {"##.##", "##.##"}, {0, 0, 2, 2}},
        {"nothing opaque across the middle", {"###", "+++", "###"}, {}},
        {"nothing opaque at all", {"..", ".."}, {}},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.rows.front().size());
        Pixels picture;
        for (const std::string& row : c.rows) {
            for (char pixel : row) {
                const std::uint8_t alpha = pixel == '#' ? 255 : pixel == '+' ? 128 : 0;
                picture.insert(picture.end(), {10, 20, 30, alpha});
            }
        }
        EXPECT_EQ(engine::sdl::opaqueBox(width, static_cast<int>(c.rows.size()), picture), c.expected) << c.what;
    }
    EXPECT_EQ(engine::sdl::opaqueBox(2, 2, Pixels(7, 255)), PixelBox{}) << "a size that does not match";
}

TEST(IsOpaque, LooksAtEveryAlpha)
{
    EXPECT_TRUE(engine::sdl::isOpaque({1, 2, 3, 255, 4, 5, 6, 255}));
    // One step below 255 in the last pixel is enough to fail.
    EXPECT_FALSE(engine::sdl::isOpaque({1, 2, 3, 255, 4, 5, 6, 254}));
}

} // namespace
