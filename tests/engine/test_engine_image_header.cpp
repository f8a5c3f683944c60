// Picture sizes from file headers, and pictures decoded once, when first needed, at the density
// asked for, and let go.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/ImageCodec.h"
#include "engine/ImageHeader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Works on its own copy of the bytes, so calls can be nested and the caller's buffer stays as it
// was. The text's closing zero is not written. There is no bounds check: at plus the length of the
// text must fit in the buffer.
Bytes withText(Bytes bytes, std::size_t at, const char* text)
{
    for (std::size_t index = 0; text[index] != 0; ++index) {
        bytes[at + index] = static_cast<std::uint8_t>(text[index]);
    }
    return bytes;
}

// Builds 32 zero bytes with "RIFF" at 0, "WEBP" at 8 and the four-letter chunk name at 12. The
// length fields at 4 and 16 stay zero, so the cases below also need a reader that does not insist
// on them. Chunk data starts at byte 20, which is what the indexes in the test count from.
Bytes riff(const char* chunk)
{
    return withText(withText(withText(Bytes(32, 0), 0, "RIFF"), 8, "WEBP"), 12, chunk);
}

// Each header is written by hand, byte by byte, so a wrong offset, byte order or bit mask in the
// reader shows up as a wrong number. The refused cases are mostly a good header with one thing
// spoiled.
TEST(ImageHeader, ReadsTheSizeOfEachKindItKnows)
{
    // PNG stores its sides big-endian: the width at bytes 16 to 19 is 0x03c0 = 960, the height at
    // 20 to 23 is 0x0640 = 1600. The array stops right after the height, so the reader has to
    // manage with 24 bytes.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x03, 0xc0, 0, 0,
        0x06, 0x40};
    Bytes lossy = riff("VP8 ");
    // A lossy frame has a three-byte tag at 20, then this start code, then two little-endian
    // 16-bit sides. The width reads 0xc080, and 0xc080 & 0x3fff leaves 128.
    lossy[23] = 0x9d;
    lossy[24] = 0x01;
    lossy[25] = 0x2a;
    lossy[26] = 0x80; // 128, with the two scale bits set above the 14
    lossy[27] = 0xc0;
    lossy[28] = 0xb4; // 180
    Bytes lossless = riff("VP8L");
    // The signature byte of lossless data; the packed sides follow directly after it.
    lossless[20] = 0x2f;
    // width - 1 = 127, height - 1 = 179, packed 14 bits each
    const std::uint32_t packed = 127u | (179u << 14);
    // Lowest byte first: 127 + 179 * 16384 is 0x2cc07f, stored as 7f c0 2c 00. The height starts
    // in the middle of a byte, so a reader that takes whole bytes gets it wrong.
    for (int index = 0; index < 4; ++index) {
        lossless[21 + static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(packed >> (8 * index));
    }
    Bytes extended = riff("VP8X");
    // Here each side is a 24-bit little-endian number, one less than the real size: 0x0003bf + 1 =
    // 960 and 0x00063f + 1 = 1600.
    extended[24] = 0xbf; // 960 - 1
    extended[25] = 0x03;
    extended[27] = 0x3f; // 1600 - 1
    extended[28] = 0x06;
    Bytes badStart = lossy;
    // Copied after the sides were filled in, so the start code is the sole reason to refuse it.
    badStart[23] = 0;
    Bytes zeroSide = png;
    // The upper two width bytes are zero already, so the width becomes 0 while the height stays
    // 1600: one bad side is enough to refuse.
    zeroSide[18] = zeroSide[19] = 0;

    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<std::pair<int, int>> size;
    };
    // An empty size means the reader must refuse. The PNG cut to 20 bytes still has its whole
    // width but none of its height.
    const Case cases[] = {
        {"png", png, std::pair{960, 1600}},
        {"lossy webp", lossy, std::pair{128, 180}},
        {"lossless webp", lossless, std::pair{128, 180}},
        {"extended webp", extended, std::pair{960, 1600}},
        {"png cut short", Bytes(png.begin(), png.begin() + 20), std::nullopt},
        {"lossy webp without its start code", badStart, std::nullopt},
        {"a side of zero", zeroSide, std::nullopt},
        {"another kind of file", withText(Bytes(32, 0), 0, "GIF89a"), std::nullopt},
        {"nothing", Bytes{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto size = engine::imageSizeFromHeader(c.bytes);
        // An assertion, not an expectation: past this line a found size implies an expected one,
        // so c.size can be dereferenced below.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.what;
        if (size) {
            EXPECT_EQ(size->width, c.size->first) << c.what;
            EXPECT_EQ(size->height, c.size->second) << c.what;
        }
    }
}

// Runs the header reader against SDL_image on real files, which covers encoder variants that the
// handmade headers do not.
TEST(ImageHeader, AgreesWithTheDecoderOnEveryShippedPicture)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORVANTA_TEST_ASSETS)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".webp") {
            continue;
        }
        const auto header = engine::imageSizeOfFile(entry.path().string());
        ASSERT_TRUE(header.has_value()) << entry.path();
        // The surface belongs to the caller and is freed at the end of each round, or the walk
        // would pile up every decoded picture.
        SDL_Surface* decoded = IMG_Load(entry.path().c_str());
        ASSERT_NE(decoded, nullptr) << entry.path();
        EXPECT_EQ(header->width, decoded->w) << entry.path();
        EXPECT_EQ(header->height, decoded->h) << entry.path();
        SDL_FreeSurface(decoded);
        ++checked;
    }
    // Without a floor the test would pass on a folder that is empty or holds no pictures.
    EXPECT_GT(checked, 50);
}

class TexturePixelsTest : public EngineTest { };

// Follows one texture through its states: size known but no pixels, decoded by pixels(), released,
// decoded again.
TEST_F(TexturePixelsTest, APictureFromAFileIsDecodedWhenFirstNeededAndCanLetGo)
{
    const std::string path = engine::Files::instance().fullPathForAsset("card/card_0_0.webp");
    auto texture = engine::Texture::createFromFile(path, "card/card_0_0.webp");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->holdsPixels()) << "loading reads the size only";
    EXPECT_EQ(texture->contentSize().width * engine::kContentScale, static_cast<float>(texture->pixelWidth()));
    // Kept in a vector of its own, because the texture's pixels are released before the
    // comparison.
    const std::vector<std::uint8_t> first = texture->pixels();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(texture->pixelWidth()) * texture->pixelHeight() * 4);
    EXPECT_TRUE(texture->holdsPixels());
    texture->releasePixels();
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->pixels(), first) << "decoded again, the same picture";

    // A drawn picture has no file to come back from: it keeps its pixels.
    auto drawn = engine::Texture::createWithPixels(2, 2, std::vector<std::uint8_t>(16, 200));
    // Has no effect on a drawn texture, whose 16 bytes (2 * 2 * 4) exist nowhere else.
    drawn->releasePixels();
    EXPECT_TRUE(drawn->holdsPixels());
}

// The first 64 bytes are enough to read a size from but not to decode, so creation succeeds and
// the failure appears later, as an empty pixel vector.
TEST_F(TexturePixelsTest, AFileDamagedAfterItsHeaderDrawsNothing)
{
    const std::string source = engine::Files::instance().fullPathForAsset("card/card_0_0.webp");
    const auto damaged = std::filesystem::temp_directory_path() / "orvanta_damaged.webp";
    {
        // The streams live in a block of their own: leaving it closes and flushes the copy before
        // the texture reads it.
        std::ifstream in(source, std::ios::binary);
        std::vector<char> head(64);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream out(damaged, std::ios::binary);
        out.write(head.data(), in.gcount());
    }
    auto texture = engine::Texture::createFromFile(damaged.string(), "damaged");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->pixels().empty());
    // The same path then serves for the missing-file check, where creation itself must return
    // null.
    std::filesystem::remove(damaged);
    EXPECT_EQ(engine::Texture::createFromFile(damaged.string(), "gone"), nullptr) << "a missing file is no picture";
}

} // namespace

// Runs the same steps for a plain scene change and a slide, since each takes its own route to
// dropping the old scene.
TEST_F(TexturePixelsTest, ASceneThatGoesLetsGoOfThePicturesOnlyItHeld)
{
    engine::TextureCache& cache = engine::TextureCache::instance();
    struct Case {
        const char* what;
        bool slides;
    };
    for (const Case& c : {Case{"a plain change of scene", false}, Case{"a scene slid in", true}}) {
        SCOPED_TRACE(c.what);
        cache.removeAll();
        auto first = runScene();
        first->addChild(engine::Sprite::create("card/card_0_0.webp"));
        first->addChild(engine::Sprite::create("card/card_0_1.webp"));
        auto next = engine::Scene::create();
        auto shared = engine::Sprite::create("card/card_0_1.webp");
        next->addChild(shared);
        // Held by something besides a scene: it stays as well.
        const engine::RefPtr<engine::Texture> held = cache.addImage("card/card_0_2.webp");
        // Four requests but three pictures: card_0_1 is asked for by both scenes and counted once.
        ASSERT_EQ(cache.size(), 3u);
        // Drops the test's own hold on the scene; otherwise its sprites would live on and keep
        // their textures in use.
        first.reset();
        if (c.slides) {
            engine::Director::instance().replaceSceneWithSlide(next, engine::SlideFrom::Left, 0.1f);
        } else {
            engine::Director::instance().replaceScene(next);
        }
        // Half a second, well past the 0.1 second slide, so the old scene is gone in both cases.
        frames(30);
        EXPECT_EQ(cache.size(), 2u) << "only the picture of the scene that went is let go";
        // Compares addresses: a second load of the same file would not be the object the sprite
        // shows.
        EXPECT_EQ(cache.addImage("card/card_0_1.webp").get(), shared->getTexture()) << "the picture both used is kept";
        // Comes last because it puts card_0_0 back in the cache, which would spoil the count
        // above.
        EXPECT_NE(cache.addImage("card/card_0_0.webp"), nullptr) << "a let-go picture loads again when asked for";
    }
    cache.removeAll();
}

namespace {

using Pixels = std::vector<std::uint8_t>;

// Turns RGBA into BGRA and back: {1, 2, 3, 4} becomes {3, 2, 1, 4}, with green and alpha left in
// place. The at + 3 bound skips an incomplete last pixel and holds for an empty vector too.
Pixels swappedRedAndBlue(Pixels pixels)
{
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
        std::swap(pixels[at], pixels[at + 2]);
    }
    return pixels;
}

// The mean difference per byte: a few units for the same picture filtered another way, tens for
// another picture.
double meanDifference(const Pixels& first, const Pixels& second)
{
    // The largest difference a byte can have, so buffers of unequal size, or empty ones, fail any
    // sensible limit.
    if (first.size() != second.size() || first.empty()) {
        return 255;
    }
    double total = 0;
    for (std::size_t at = 0; at < first.size(); ++at) {
        // The bytes are promoted to int before subtracting, so the difference can go negative
        // instead of wrapping.
        total += std::abs(first[at] - second[at]);
    }
    return total / static_cast<double>(first.size());
}

// Deletes whatever an earlier run left under this name, then makes both card folders, since
// copy_file does not create directories. The name must be one nothing else uses.
std::filesystem::path freshFolder(const char* name)
{
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "card");
    std::filesystem::create_directories(folder / engine::kHalfSizeFolder / "card");
    return folder;
}

} // namespace

TEST_F(TexturePixelsTest, HalfSizePicturesComeFromThe1xFileInTheRenderersByteOrder)
{
    const std::string name = "card/card_0_0.webp";
    const std::string assets = ORVANTA_TEST_ASSETS;
    const std::string twoX = assets + "/" + name;
    const std::string oneX = assets + "/" + engine::kHalfSizeFolder + name;
    const auto oneXFile = engine::decodeImageFile(oneX);
    ASSERT_TRUE(oneXFile.has_value());
    ASSERT_EQ(oneXFile->width, 64);

    // A texture cached earlier might hold pixels already, which would defeat the holdsPixels check
    // below.
    engine::TextureCache::instance().removeAll();
    const auto cached = engine::TextureCache::instance().addImage(name);
    ASSERT_NE(cached, nullptr);
    Pixels half;
    // The first argument counts halvings, not a divisor: 1 gives half of each side, 2 a quarter.
    ASSERT_TRUE(cached->decodeHalved(1, engine::PixelOrder::Bgra, half));
    EXPECT_TRUE(half == swappedRedAndBlue(oneXFile->rgba)) << "the cache finds the 1x file; red and blue trade places";
    EXPECT_FALSE(cached->holdsPixels()) << "the 2x picture is never decoded";
    Pixels rgba;
    ASSERT_TRUE(cached->decodeHalved(1, engine::PixelOrder::Rgba, rgba));
    EXPECT_TRUE(rgba == oneXFile->rgba);

    // Without a 1x file the decoder shrinks the 2x one: the same picture, filtered its own way.
    const auto only2x = engine::Texture::createFromFile(twoX, name);
    Pixels shrunk;
    ASSERT_TRUE(only2x->decodeHalved(1, engine::PixelOrder::Rgba, shrunk));
    EXPECT_LT(meanDifference(shrunk, oneXFile->rgba), 3.0);
    EXPECT_FALSE(shrunk == oneXFile->rgba) << "else the cases below could not tell the files apart";

    // A quarter: the 1x file shrunk once more.
    Pixels quarter;
    ASSERT_TRUE(cached->decodeHalved(2, engine::PixelOrder::Rgba, quarter));
    // The 128 x 180 picture halved twice is 32 x 45, at four bytes a pixel.
    EXPECT_EQ(quarter.size(), 32u * 45 * 4);

    // A PNG's 1x file is read whole, in either order; halved once more it is not the decoder's to shrink.
    const std::string introName = "intro/intro_img_ci.png";
    const auto introFile = engine::decodeImageFile(assets + "/" + engine::kHalfSizeFolder + introName);
    ASSERT_TRUE(introFile.has_value());
    const auto intro = engine::TextureCache::instance().addImage(introName);
    ASSERT_NE(intro, nullptr);
    Pixels introHalf;
    ASSERT_TRUE(intro->decodeHalved(1, engine::PixelOrder::Bgra, introHalf));
    EXPECT_TRUE(introHalf == swappedRedAndBlue(introFile->rgba));
    // Reuses the filled buffer: the result must replace the old content, not be added to it.
    ASSERT_TRUE(intro->decodeHalved(1, engine::PixelOrder::Rgba, introHalf));
    EXPECT_TRUE(introHalf == introFile->rgba);
    EXPECT_FALSE(intro->decodeHalved(2, engine::PixelOrder::Rgba, introHalf));

    // A 1x file that is not half this picture is passed over for the 2x one.
    const auto wrongTwin = engine::Texture::createFromFile(twoX, name, assets + "/flag/none.webp");
    Pixels fallback;
    ASSERT_TRUE(wrongTwin->decodeHalved(1, engine::PixelOrder::Rgba, fallback));
    // Equal to what the texture without a 1x file gave, byte for byte, so the unsuitable file had
    // no influence.
    EXPECT_TRUE(fallback == shrunk);

    struct Refusal {
        const char* what;
        engine::RefPtr<engine::Texture> texture;
        int halvings;
    };
    // Three halvings divide by 8: 128 gives 16, but 180 gives 22.5. The same texture accepts 1 and
    // 2 above, so the count alone is refused.
    const Refusal refusals[] = {
        {"full size is not a halving", cached, 0},
        {"a drawn picture has no file", engine::Texture::createWithPixels(4, 4, Pixels(64, 255)), 1},
        {"sides that do not halve evenly", cached, 3},
        {"a PNG without its 1x file", engine::Texture::createFromFile(assets + "/" + introName, introName), 1},
    };
    for (const Refusal& refusal : refusals) {
        ASSERT_NE(refusal.texture, nullptr) << refusal.what;
        Pixels untouched;
        EXPECT_FALSE(refusal.texture->decodeHalved(refusal.halvings, engine::PixelOrder::Rgba, untouched))
            << refusal.what;
    }
    engine::TextureCache::instance().removeAll();
}

// Two roots hold the same 2x picture, and one of them has the 1x file too. The shipped assets come
// second in both lists and do have a 1x file, so a search through all roots would be caught.
TEST_F(TexturePixelsTest, The1xFileIsTakenOnlyFromTheRootThatHoldsThe2xPicture)
{
    const std::string name = "card/card_0_0.webp";
    const std::string assets = ORVANTA_TEST_ASSETS;
    const auto own = freshFolder("orvanta_root_own_1x");
    const auto bare = freshFolder("orvanta_root_no_1x");
    for (const auto& root : {own, bare}) {
        std::filesystem::copy_file(assets + "/" + name, root / name);
    }
    std::filesystem::copy_file(assets + "/" + engine::kHalfSizeFolder + name, own / engine::kHalfSizeFolder / name);
    const auto oneX = engine::decodeImageFile(assets + "/" + engine::kHalfSizeFolder + name);
    ASSERT_TRUE(oneX.has_value());

    struct Case {
        const char* what;
        std::vector<std::string> roots;
        bool from1x;
    };
    const Case cases[] = {
        {"its own root's 1x file", {own.string() + "/", assets + "/"}, true},
        {"none in its root: not another root's", {bare.string() + "/", assets + "/"}, false},
    };
    for (const Case& c : cases) {
        engine::Files::instance().setAssetRoots(c.roots);
        // The picture's name is the same in both cases, so without this the second would get the
        // first one's texture, found under the old roots.
        engine::TextureCache::instance().removeAll();
        const auto texture = engine::TextureCache::instance().addImage(name);
        ASSERT_NE(texture, nullptr) << c.what;
        Pixels half;
        ASSERT_TRUE(texture->decodeHalved(1, engine::PixelOrder::Rgba, half)) << c.what;
        // False means the pixels were shrunk from the 2x file, which the test above shows to
        // differ from the 1x file.
        EXPECT_EQ(half == oneX->rgba, c.from1x) << c.what;
    }
    engine::TextureCache::instance().removeAll();
    std::filesystem::remove_all(own);
    std::filesystem::remove_all(bare);
}
