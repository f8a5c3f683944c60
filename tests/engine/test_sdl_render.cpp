// The SDL renderer drawing known layouts into an off-screen surface, checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Files.h"
#include "engine/FrameGate.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace {

using engine::Color4B;
using engine::RefPtr;

// Every rectangle is filled with one colour; the picture is width x height pixels.
struct ColourBlock {
    // Whole pixels, with y counted down from the picture's top row, unlike design points, which
    // count upwards.
    int x, y, width, height;
    Color4B colour;
};

// Paints the blocks in order straight into RGBA bytes: a later block replaces an earlier one,
// alpha included, instead of blending with it. Pixels that no block covers stay fully transparent.
// Blocks must lie inside the picture, since the writes are not clipped.
RefPtr<engine::Texture> blockTexture(int width, int height, const std::vector<ColourBlock>& blocks)
{
    // The first factor is widened so that the whole product is computed as size_t.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (const ColourBlock& block : blocks) {
        for (int row = block.y; row < block.y + block.height; ++row) {
            for (int column = block.x; column < block.x + block.width; ++column) {
                std::uint8_t* at = pixels.data() + (static_cast<std::size_t>(row) * width + column) * 4;
                at[0] = block.colour.r;
                at[1] = block.colour.g;
                at[2] = block.colour.b;
                at[3] = block.colour.a;
            }
        }
    }
    return engine::Texture::createWithPixels(width, height, std::move(pixels));
}

// Takes design points and makes a picture of the matching pixel size, so 60 x 60 points become 120
// x 120 texels. A fraction of a pixel is cut off.
RefPtr<engine::Sprite> solidSprite(float widthPoints, float heightPoints, Color4B colour)
{
    const int width = static_cast<int>(widthPoints * engine::kContentScale);
    const int height = static_cast<int>(heightPoints * engine::kContentScale);
    return engine::Sprite::createWithTexture(blockTexture(width, height, {{0, 0, width, height, colour}}));
}

// `to_string` prints the channels as numbers; streaming bytes directly would print characters.
std::string describe(Color4B colour)
{
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ", "
        + std::to_string(colour.a) + ")";
}

// Each channel may differ by up to `tolerance`, inclusive. Alpha counts too, so a transparent
// pixel never passes for an opaque one of the same colour.
bool near(Color4B actual, Color4B expected, int tolerance)
{
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance
        && std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

// A design point, where it is sampled, and what it must show.
struct Probe {
    // Only the pointer is kept, so the text must outlive the probe: a literal, or a string held in
    // `m_names`.
    const char* what;
    float x, y;
    Color4B expected;
};

constexpr Color4B kBackground{20, 40, 60, 255};

// Each test adds nodes to a running scene, then `expectProbes` draws one frame into a software
// canvas and compares single pixels with hand-computed colours. No window is opened.
class SdlRenderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_canvas = engine::sdl::SoftwareCanvas::create(engine::sdl::kScreenshotWidth, engine::sdl::kScreenshotHeight);
        // A fatal failure here stops the setup, so the lines below can rely on a canvas.
        ASSERT_NE(m_canvas, nullptr) << SDL_GetError();
        m_scene = runScene();
        // A z of -100 keeps the backdrop behind the nodes the tests add, including those with a
        // negative z.
        m_scene->addChild(engine::LayerColor::create(kBackground), -100);
    }
    void TearDown() override
    {
        // Released in the reverse order of `SetUp`, before the base fixture takes the engine down.
        m_scene.reset();
        m_canvas.reset();
        EngineTest::TearDown();
    }

    // The canvas is the design space at 2x: a point is a 2 x 2 pixel square.
    Color4B sample(float x, float y) const
    {
        const int column = static_cast<int>(x * 2);
        // Design y counts up and pixel rows count down: y = 700 is row (800 - 700) x 2 = 200.
        const int row = static_cast<int>((800 - y) * 2);
        // Outside the canvas the sample is transparent black, which fails against the opaque
        // colours the probes expect.
        return m_canvas->pixel(column, row).value_or(Color4B{0, 0, 0, 0});
    }

    // Draws once, then checks all the probes, so one run reports each wrong spot. The default
    // tolerance allows for rounding when colours are tinted and blended.
    void expectProbes(const std::vector<Probe>& probes, int tolerance = 3)
    {
        m_canvas->drawDirectorFrame();
        for (const Probe& probe : probes) {
            const Color4B actual = sample(probe.x, probe.y);
            EXPECT_TRUE(near(actual, probe.expected, tolerance))
                << probe.what << " at (" << probe.x << ", " << probe.y << "): got " << describe(actual) << ", want "
                << describe(probe.expected);
        }
    }

    std::unique_ptr<engine::sdl::SoftwareCanvas> m_canvas;
    RefPtr<engine::Scene> m_scene;
    // A list, because adding to it never moves the strings already there. In a growing vector,
    // short strings would move and the `c_str()` pointers held by the probes would dangle.
    std::list<std::string> m_names; // probe names built at run time
};

TEST_F(SdlRenderTest, SpritesBlendTintAndOpacityOverAColourLayer)
{
    auto layer = engine::LayerColor::create({0, 0, 255, 255}, 200, 200);
    layer->setPosition(20, 20);
    m_scene->addChild(layer);

    // Picture (200, 100, 50) tinted (255, 128, 255): the texel times the tint, then half opacity over blue.
    auto tinted = solidSprite(60, 60, {200, 100, 50, 255});
    tinted->setColor({255, 128, 255});
    tinted->setOpacity(128);
    // Child positions count from the layer's own corner at (20, 20), so the sprite's centre is at
    // (90, 90) on the screen, where it is probed.
    tinted->setPosition(70, 70);
    layer->addChild(tinted);

    // A picture whose own alpha is a half: straight alpha blends by it without darkening.
    auto halfAlpha = solidSprite(40, 40, {255, 255, 255, 128});
    halfAlpha->setPosition(170, 170);
    layer->addChild(halfAlpha);

    // Tinted: green is 100 x 128 / 255 = 50. At 128 / 255 opacity red is 200 x 0.502 = 100, green
    // 25, and blue 50 x 0.502 + 255 x 0.498 = 152. White at half alpha gives 128, 128 and 128 +
    // 127 = 255. Had the colour been treated as already multiplied by alpha, the results would be
    // brighter.
    expectProbes({
        {"screen background", 300, 700, kBackground},
        {"blue layer", 30, 200, {0, 0, 255, 255}},
        {"tinted sprite at half opacity", 90, 90, {100, 25, 152, 255}},
        {"white at half alpha over blue", 190, 190, {128, 128, 255, 255}},
        {"just outside the layer", 225, 100, kBackground},
    });
}

// A card's soft edges and rounded corners: the frame they make is blended, the box inside copied,
// and the two must meet without a seam, wherever the card stands.
TEST_F(SdlRenderTest, APictureWithAClearFrameIsBlendedThereAndCopiedInside)
{
    auto layer = engine::LayerColor::create({0, 0, 255, 255}, 300, 300);
    m_scene->addChild(layer);
    // 40 x 40 points: white at half alpha in the top 10, red in the middle 20 with a clear hole in
    // the left corner of its first row and a half-clear column down its right edge, clear in the
    // bottom 10.
    auto texture = blockTexture(80, 80,
        {{0, 0, 80, 20, {255, 255, 255, 128}}, {0, 20, 80, 40, {255, 0, 0, 255}}, {0, 20, 2, 1, {0, 0, 0, 0}},
            {76, 20, 4, 40, {255, 255, 255, 128}}});
    struct Case {
        const char* where;
        engine::Vec2 centre;
    };
    // A quarter of a point is half a pixel on this canvas, so the second card's edges fall between
    // pixels, where the blended and the copied parts could overlap or leave a gap.
    const Case cases[] = {{"on whole points", {100, 100}}, {"between points", {150.25f, 120.75f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto card = engine::Sprite::createWithTexture(texture);
        card->setPosition(c.centre);
        layer->addChild(card);
        const float left = c.centre.x - 20;
        const float top = c.centre.y + 20;
        // Two texels make a point, so the offsets pick single rows: 9.75 points down is texel row
        // 19, the last half-clear one, and 10.25 is row 20, the first opaque one. Across, 37.75
        // points is column 75, just before the half-clear columns 76 to 79.
        expectProbes({
            {"the half-clear rows, blended", left + 20, top - 5, {128, 128, 255, 255}},
            {"the last half-clear row", left + 20, top - 9.75f, {128, 128, 255, 255}},
            {"the first opaque row", left + 20, top - 10.25f, {255, 0, 0, 255}},
            {"the opaque rows", left + 20, top - 20, {255, 0, 0, 255}},
            {"the last opaque row", left + 30, top - 29.75f, {255, 0, 0, 255}},
            {"the clear rows", left + 20, top - 35, {0, 0, 255, 255}},
            {"the half-clear edge beside the opaque rows", left + 39, top - 20, {128, 128, 255, 255}},
            {"the opaque column next to it", left + 37.75f, top - 20, {255, 0, 0, 255}},
            {"beside the card", left - 2, top - 20, {0, 0, 255, 255}},
        });
        // Taken away so that it does not show through the clear parts of the next card.
        card->removeFromParent();
    }
}

TEST_F(SdlRenderTest, CardsLaidOverEachOtherShowWhatEachLeavesUncovered)
{
    // 40 x 40 points: opaque inside, a half-clear frame two points wide. The inside is copied and
    // the frame blended; an inside that the next card covers is left out, so what shows of each
    // card below must still be there.
    auto texture = blockTexture(80, 80, {{0, 0, 80, 80, {255, 255, 255, 128}}, {4, 4, 72, 72, {255, 255, 255, 255}}});
    // The picture is white, so the tint becomes the card's colour while the frame keeps its alpha
    // of 128. The z is passed in, so draw order follows z and not the order of these calls.
    auto card = [&](engine::Vec2 centre, Color4B tint, int z) {
        auto sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(centre);
        sprite->setColor({tint.r, tint.g, tint.b});
        m_scene->addChild(sprite, z);
        return sprite;
    };
    const Color4B red{255, 0, 0, 255};
    const Color4B green{0, 255, 0, 255};
    const Color4B blue{0, 0, 255, 255};
    // The frame of a card tinted `tint` over what is below it.
    auto frameOver = [](Color4B tint, Color4B below) {
        // Source-over with alpha 128 of 255: 255 over 0 gives 128, and 0 over 255 gives 127.
        auto channel = [](int top, int under) { return static_cast<std::uint8_t>((top * 128 + under * 127) / 255); };
        return Color4B{channel(tint.r, below.r), channel(tint.g, below.g), channel(tint.b, below.b), 255};
    };
    // A column fanned down, a row fanned right, three on one spot, one under a small square and
    // one drawn last of all; the tints differ on one picture.
    card({100, 600}, red, 1);
    // Spans y 570 to 610 with its inside from 572 to 608. At y = 612 the first card is uncovered,
    // and at 609 the second's frame lies over the first's inside.
    card({100, 590}, green, 2);
    auto third = card({100, 570}, blue, 3);
    card({300, 600}, red, 4);
    // Spans x 292 to 332, so the first card shows at 291 and this card's frame lies over it from
    // 292 to 294.
    card({312, 600}, green, 5);
    // The same, each card laid up and left of the one before.
    card({200, 600}, red, 12);
    // Reaches down to y = 590, so the first card shows at 587 and the frame is blended over it at
    // 591.5.
    card({200, 610}, green, 13);
    card({400, 450}, red, 14);
    // Reaches right to x = 408, so the first card shows at 409 and the frame is blended over it at
    // 406.5.
    card({388, 450}, green, 15);
    card({100, 300}, red, 6);
    card({100, 300}, green, 7);
    // The three insides coincide, so just this one shows, but the three frames are blended on top
    // of one another.
    card({100, 300}, blue, 8);
    card({300, 300}, red, 9);
    // Covers 295 to 305 of the card's 282 to 318 inside: a partial cover must not cause the whole
    // inside to be left out.
    auto small = solidSprite(10, 10, {250, 250, 0, 255});
    small->setPosition(300, 300);
    m_scene->addChild(small, 10);
    card({400, 100}, green, 11);
    // Built from the bottom up in drawing order: red over the background gives (137, 19, 29),
    // green over that (68, 137, 14), and blue over that (33, 68, 134).
    const Color4B threeFrames = frameOver(blue, frameOver(green, frameOver(red, kBackground)));
    expectProbes({
        {"the first of the column, above the second", 100, 612, red},
        {"the second's frame over the first", 100, 609, frameOver(green, red)},
        {"the second, above the third", 100, 595, green},
        {"the third", 100, 570, blue},
        {"the first of the row, left of the second", 291, 600, red},
        {"the second's frame over the first", 293, 600, frameOver(green, red)},
        {"the second of the row", 312, 600, green},
        {"the top of three on one spot", 100, 300, blue},
        {"their frames, three layers", 100, 281, threeFrames},
        {"a card under a small square", 300, 310, red},
        {"the small square", 300, 300, {250, 250, 0, 255}},
        {"the last card drawn", 400, 100, green},
        {"the first of the upward column, below the second", 200, 587, red},
        {"the second's frame over it", 200, 591.5f, frameOver(green, red)},
        {"the first of the leftward row, right of the second", 409, 450, red},
        {"the second's frame over it", 406.5f, 450, frameOver(green, red)},
    });

    // Drawn again in two areas, the first ending on the column's last card: its inside is copied
    // before the second area is begun.
    third->setVisible(false);
    m_canvas->drawDirectorFrame();
    third->setVisible(true);
    // Covers x 60 to 140 and y 530 to 640, which holds the whole column of three cards and none of
    // the others.
    m_canvas->target().beginFrame({0, 0, 0, 255}, engine::Rect{60, 530, 80, 110});
    engine::Director::instance().drawFrame(m_canvas->target());
    // Beginning another area without a flush in between is the point of this step: copies still
    // waiting from the first area must not be lost or limited to the new area.
    m_canvas->target().beginFrame({0, 0, 0, 255}, engine::Rect{360, 60, 80, 80});
    engine::Director::instance().drawFrame(m_canvas->target());
    // Completes the drawing that is still pending before the pixels are read.
    m_canvas->target().flush();
    const Color4B drawn = sample(100, 570);
    EXPECT_TRUE(near(drawn, blue, 3)) << describe(drawn);
}

TEST_F(SdlRenderTest, RotationAndScaleTurnAboutTheAnchor)
{
    // 40 x 20 points: red left half, green right half.
    auto sprite = engine::Sprite::createWithTexture(
        blockTexture(80, 40, {{0, 0, 40, 40, {255, 0, 0, 255}}, {40, 0, 40, 40, {0, 255, 0, 255}}}));
    sprite->setPosition(120, 600);
    sprite->setRotation(90);
    // After scale and turn the sprite covers x 105 to 135 and y 570 to 630. Unturned it would have
    // covered x 90 to 150, which is why (145, 605) must show the background.
    sprite->setScale(1.5f);
    m_scene->addChild(sprite);

    // Scaled to 60 x 30 and turned a quarter clockwise about its centre: 30 wide, 60 tall,
    // with the right (green) half now at the bottom.
    auto corner = engine::Sprite::createWithTexture(blockTexture(20, 20, {{0, 0, 20, 20, {255, 255, 0, 255}}}));
    // With the anchor at the bottom left, the position is that corner and scaling grows away from
    // it: 10 points stretched three times span x 300 to 330, while y stays 600 to 610.
    corner->setAnchorPoint({0, 0});
    corner->setPosition(300, 600);
    corner->setScaleX(3);
    m_scene->addChild(corner);

    expectProbes({
        {"upper half is red", 120, 620, {255, 0, 0, 255}},
        {"lower half is green", 120, 580, {0, 255, 0, 255}},
        {"inside the turned width", 107, 610, {255, 0, 0, 255}},
        {"left of the turned sprite", 102, 610, kBackground},
        {"where the unturned sprite would reach", 145, 605, kBackground},
        {"below the turned sprite", 120, 567, kBackground},
        {"anchor at the corner, stretched three times", 328, 608, {255, 255, 0, 255}},
        {"past the stretched width", 332, 608, kBackground},
        {"below a bottom-left anchor", 310, 598, kBackground},
    });
}

// Four different colours tell all the turns and flips apart, which a symmetrical picture could not
// do.
TEST_F(SdlRenderTest, TurnsAndFlipsShowThePictureTheRightWayRound)
{
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // The picture's quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
    auto quarters = blockTexture(
        80, 80, {{0, 0, 40, 40, red}, {40, 0, 40, 40, green}, {0, 40, 40, 40, blue}, {40, 40, 40, 40, white}});
    struct Case {
        const char* what;
        float rotation;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight; // as seen on the screen
    };
    const std::vector<Case> cases = {
        {"upright", 0, false, false, red, green, blue, white},
        {"quarter turn clockwise", 90, false, false, blue, red, white, green},
        {"half turn", 180, false, false, white, blue, green, red},
        {"three quarters", 270, false, false, green, white, red, blue},
        {"flipped across", 0, true, false, green, red, white, blue},
        {"flipped upside down", 0, false, true, blue, white, red, green},
        {"flipped and turned", 90, true, false, white, green, blue, red},
    };
    std::vector<Probe> probes;
    float x = 40;
    for (const Case& check : cases) {
        auto sprite = engine::Sprite::createWithTexture(quarters);
        sprite->setRotation(check.rotation);
        sprite->setFlippedX(check.flipX);
        sprite->setFlippedY(check.flipY);
        sprite->setPosition(x, 500);
        m_scene->addChild(sprite);
        // Ten points from the centre is the middle of a 20 point quarter, well away from the
        // colour edges.
        probes.push_back({check.what, x - 10, 510, check.topLeft});
        probes.push_back({check.what, x + 10, 510, check.topRight});
        probes.push_back({check.what, x - 10, 490, check.bottomLeft});
        probes.push_back({check.what, x + 10, 490, check.bottomRight});
        // The sprites are 40 points wide, so a step of 60 leaves a gap and no probe can hit a
        // neighbour.
        x += 60;
    }
    expectProbes(probes);
}

TEST_F(SdlRenderTest, RadialTimersSweepClockwiseFromTwelve)
{
    // The four flags are listed clockwise from the top right, in the order the sweep reaches them.
    struct Case {
        float percentage;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const Color4B shown{200, 220, 40, 255};
    const std::vector<Case> cases = {
        {25, true, false, false, false},
        {60, true, true, false, false}, // the sweep ends at 216 degrees, short of the bottom-left probe
        {80, true, true, true, false}, // 288 degrees: the top-left probe at 315 is not reached
        {100, true, true, true, true},
        {0, false, false, false, false},
    };
    std::vector<Probe> probes;
    float x = 60;
    for (const Case& check : cases) {
        auto timer = engine::ProgressTimer::create(solidSprite(60, 60, shown));
        timer->setType(engine::ProgressTimerType::Radial);
        timer->setPercentage(check.percentage);
        timer->setPosition(x, 300);
        m_scene->addChild(timer);
        const std::string what = "radial at " + std::to_string(static_cast<int>(check.percentage)) + " %";
        // The text is built at run time, so the fixture stores it; a pointer into the local `what`
        // would dangle before the probes are read.
        m_names.push_back(what);
        const char* name = m_names.back().c_str();
        // Probes on each quarter's diagonal, clear of the sweep's edges.
        probes.push_back({name, x + 15, 315, check.topRight ? shown : kBackground});
        probes.push_back({name, x + 15, 285, check.bottomRight ? shown : kBackground});
        probes.push_back({name, x - 15, 285, check.bottomLeft ? shown : kBackground});
        probes.push_back({name, x - 15, 315, check.topLeft ? shown : kBackground});
        x += 80;
    }
    expectProbes(probes);
}

TEST_F(SdlRenderTest, DrawOrderFollowsZOrderThenArrival)
{
    auto parent = solidSprite(40, 40, {255, 0, 0, 255});
    parent->setPosition(100, 300);
    m_scene->addChild(parent);
    // Negative z draws behind the parent even though it arrives later.
    auto behind = solidSprite(40, 40, {0, 255, 0, 255});
    // Relative to the parent's bottom-left corner at (80, 280), so the child is centred at (120,
    // 300) and sticks out to the right up to x = 140.
    behind->setPosition(40, 20);
    parent->addChild(behind, -1);
    // Same z: the later sibling is on top; a higher z wins over arrival.
    auto first = solidSprite(40, 40, {0, 0, 255, 255});
    first->setPosition(300, 300);
    m_scene->addChild(first, 5);
    auto second = solidSprite(40, 40, {255, 255, 255, 255});
    second->setPosition(320, 300);
    m_scene->addChild(second, 5);
    auto lowered = solidSprite(40, 40, {255, 0, 255, 255});
    lowered->setPosition(340, 300);
    // The siblings span x 280 to 320, 300 to 340 and 320 to 360. The probe at 310 therefore
    // compares the two equal z values, and 335 compares z 5 with a later arrival at z 4.
    m_scene->addChild(lowered, 4);

    expectProbes({
        {"parent over its negative-z child", 110, 310, {255, 0, 0, 255}},
        {"negative-z child outside the parent", 130, 300, {0, 255, 0, 255}},
        {"later sibling on top", 310, 300, {255, 255, 255, 255}},
        {"lower z below an earlier sibling", 335, 300, {255, 255, 255, 255}},
        {"lower z where nothing covers it", 355, 300, {255, 0, 255, 255}},
    });
}

// The outer window spans x 300 to 400 and y 100 to 200. The inner one would span x 350 to 550, so
// just its part up to x = 400 may show: 380 is inside both windows and 410 is inside the inner one
// alone.
TEST_F(SdlRenderTest, ScrollViewsClipTheirContainerAndNestedClipsIntersect)
{
    auto outer = engine::ScrollView::create({100, 100}, engine::LayerColor::create({255, 255, 0, 255}, 300, 300));
    outer->setPosition(300, 100);
    m_scene->addChild(outer);

    auto inner = engine::ScrollView::create({200, 40}, engine::LayerColor::create({255, 0, 255, 255}, 200, 40));
    inner->setPosition(50, 30); // sticks out to the right of the outer window
    outer->getContainer()->addChild(inner);

    expectProbes({
        {"inside the outer window", 310, 190, {255, 255, 0, 255}},
        {"container beyond the window's right edge", 420, 150, kBackground},
        {"container beyond the window's top edge", 350, 250, kBackground},
        {"inner view inside both", 380, 150, {255, 0, 255, 255}},
        {"inner view outside the outer window", 410, 150, kBackground},
    });
}

TEST_F(SdlRenderTest, NineSliceCornersKeepTheirSizeAndTheCentreStretches)
{
    // Nine regions in six colours: the corners differ from one another, so a swapped or mirrored
    // slice would show.
    const Color4B topLeft{255, 0, 0, 255}, topRight{0, 255, 0, 255}, bottomLeft{0, 0, 255, 255},
        bottomRight{255, 255, 255, 255}, edge{128, 128, 128, 255}, centre{0, 128, 128, 255};
    // 24 x 24 points, corners of 8 x 8 points (16 pixels), edges and centre in between.
    auto texture = blockTexture(48, 48,
        {{0, 0, 48, 48, edge}, {16, 16, 16, 16, centre}, {0, 0, 16, 16, topLeft}, {32, 0, 16, 16, topRight},
            {0, 32, 16, 16, bottomLeft}, {32, 32, 16, 16, bottomRight}});
    // `Scale9Sprite::create` takes a file name, so the generated picture is written out as a PNG
    // under a temporary asset root.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvanta_sdl_render_test";
    std::filesystem::create_directories(folder / "ui");
    // The surface borrows the texture's bytes instead of copying them, so `texture` must outlive
    // it. The const_cast is there because SDL takes a plain pointer; saving the PNG only reads the
    // pixels.
    engine::sdl::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture->pixels().data()), 48, 48, 32, 48 * 4, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SavePNG(surface.get(), (folder / "ui" / "panel.png").c_str()), 0);
    // The roots are shared by the whole process. They are put back straight after the load and
    // before the next assertion, so a failed load cannot leave them changed for later tests.
    const auto previousRoots = engine::Files::instance().assetRoots();
    engine::Files::instance().setAssetRoots({folder.string()});
    // The rectangle is the stretchable centre in points: from 8 to 16 on each axis, which is
    // texels 16 to 32.
    auto panel = engine::Scale9Sprite::create("ui/panel.png", engine::Rect(8, 8, 8, 8));
    engine::Files::instance().setAssetRoots(previousRoots);
    ASSERT_NE(panel, nullptr);
    panel->setContentSize({200, 100});
    panel->setPosition(240, 400); // spans x 140..340, y 350..450
    m_scene->addChild(panel);

    // (152, 446) is 12 points from the left and 4 from the top: past an unstretched 8 point
    // corner, so it shows the edge colour. Had the picture been scaled as a whole, corners would
    // be 200 / 3 = 67 points wide and would still cover it.
    expectProbes({
        {"top-left corner", 144, 446, topLeft},
        {"top-right corner", 336, 446, topRight},
        {"bottom-left corner", 144, 354, bottomLeft},
        {"bottom-right corner", 336, 354, bottomRight},
        {"corner ends after 8 points", 152, 446, edge},
        {"top edge stretched", 240, 446, edge},
        {"left edge stretched", 144, 400, edge},
        {"centre stretched", 240, 400, centre},
        {"centre near a corner", 152, 440, centre},
        {"outside the panel", 345, 400, kBackground},
    });
    std::filesystem::remove_all(folder);
}

TEST_F(SdlRenderTest, ProgressBarsShowTheirShareFromTheMidpoint)
{
    struct BarCase {
        const char* what;
        // The point the shown part grows from, as a fraction of the bar: 0 is the left end and 1
        // the right.
        engine::Vec2 midpoint;
        // How far each axis shrinks with the percentage. {1, 0} shortens the width and leaves the
        // full height.
        engine::Vec2 rate;
        float percentage;
        float y;
        std::vector<std::pair<float, bool>> shownAt; // x in 0..1 of the bar, shown or not
    };
    const std::vector<BarCase> cases = {
        {"from the left at 50 %", {0, 0.5f}, {1, 0}, 50, 700,
            {{0.1f, true}, {0.45f, true}, {0.55f, false}, {0.9f, false}}},
        {"from the right at 25 %", {1, 0.5f}, {1, 0}, 25, 650,
            {{0.1f, false}, {0.7f, false}, {0.8f, true}, {0.95f, true}}},
        {"from the middle at 50 %", {0.5f, 0.5f}, {1, 0}, 50, 600,
            {{0.2f, false}, {0.3f, true}, {0.7f, true}, {0.8f, false}}},
        {"empty", {0, 0.5f}, {1, 0}, 0, 550, {{0.05f, false}, {0.5f, false}}},
    };
    const Color4B barColour{255, 128, 0, 255};
    for (const BarCase& bar : cases) {
        // The bars stand at different heights, so all of them fit in one frame.
        auto timer = engine::ProgressTimer::create(solidSprite(200, 20, barColour));
        timer->setType(engine::ProgressTimerType::Bar);
        timer->setMidpoint(bar.midpoint);
        timer->setBarChangeRate(bar.rate);
        timer->setPercentage(bar.percentage);
        timer->setPosition(240, bar.y); // spans x 140..340
        m_scene->addChild(timer);
    }
    std::vector<Probe> probes;
    for (const BarCase& bar : cases) {
        for (const auto& [fraction, shown] : bar.shownAt) {
            // Fractions become points along the 200 wide bar: 0.45 is x = 230. The middle bar at
            // 50 % shows 0.25 to 0.75, so the probes at 0.2 and 0.8 must miss and those at 0.3 and
            // 0.7 must hit.
            probes.push_back({bar.what, 140 + 200 * fraction, bar.y, shown ? barColour : kBackground});
        }
    }
    expectProbes(probes);
}

TEST_F(SdlRenderTest, ResizedOutputStretchesEachAxisOnItsOwn)
{
    // A wide, short output: exact fit, not letterboxed.
    auto wide = engine::sdl::SoftwareCanvas::create(800, 200);
    ASSERT_NE(wide, nullptr);
    auto quarter = engine::LayerColor::create({255, 255, 255, 255}, 240, 400);
    m_scene->addChild(quarter); // the bottom-left quarter of the design space
    // The same scene is drawn into the second canvas, so the scale must come from the output drawn
    // into, not from the fixture's canvas.
    wide->drawDirectorFrame();
    struct Case {
        int x, y;
        Color4B expected;
    };
    // 800 / 480 is 1.67 pixels a point across and 200 / 800 is 0.25 down, so the white quarter
    // covers columns 0 to 399 and rows 100 to 199. The checks lie two pixels on either side of its
    // right and top edges.
    for (const Case& check : {Case{2, 198, {255, 255, 255, 255}}, Case{398, 102, {255, 255, 255, 255}},
             Case{402, 150, kBackground}, Case{100, 98, kBackground}, Case{799, 0, kBackground}}) {
        const Color4B actual = wide->pixel(check.x, check.y).value_or(Color4B{0, 0, 0, 0});
        EXPECT_TRUE(near(actual, check.expected, 1))
            << "pixel " << check.x << ", " << check.y << ": " << describe(actual);
    }
}

TEST_F(SdlRenderTest, ASmallOutputAveragesEveryTexelOfAShrunkPicture)
{
    // Columns black, white, white, black: sampling only the middle of each group of four would
    // show white; a quarter-size output must show their average.
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    std::vector<ColourBlock> stripes;
    // The pattern repeats every four texels with two black and two white, so any four neighbouring
    // texels average 127.5, wherever a group begins.
    for (int column = 0; column < 160; column += 4) {
        stripes.push_back({column, 0, 1, 160, black});
        stripes.push_back({column + 1, 0, 2, 160, white});
        stripes.push_back({column + 3, 0, 1, 160, black});
    }
    auto sprite = engine::Sprite::createWithTexture(blockTexture(160, 160, stripes));
    sprite->setPosition(240, 400);
    m_scene->addChild(sprite);
    auto small = engine::sdl::SoftwareCanvas::create(240, 400); // a quarter of a texel per pixel
    ASSERT_NE(small, nullptr);
    small->drawDirectorFrame();
    // The 80 point sprite covers columns 100 to 140 here. Its outer columns are left out, where
    // the background could mix in.
    for (int x = 105; x < 135; x += 3) {
        const Color4B shown = small->pixel(x, 200).value_or(Color4B{});
        // A wide margin for different averaging filters, still far from the 255 or 0 that picking
        // a single texel would give.
        EXPECT_NEAR(shown.r, 128, 24) << "pixel " << x << ": " << describe(shown);
    }
}

TEST_F(SdlRenderTest, UploadedPicturesAreFreedWhenTheirTextureDies)
{
    auto sprite = solidSprite(10, 10, {255, 0, 0, 255});
    sprite->setPosition(50, 50);
    m_scene->addChild(sprite);
    // A second canvas keeps its own upload of the same picture, so the texture's end has to be
    // noticed by both.
    auto second = engine::sdl::SoftwareCanvas::create(96, 160);
    ASSERT_NE(second, nullptr);
    m_canvas->drawDirectorFrame();
    second->drawDirectorFrame();
    // Background layers draw without a texture: the sprite's picture is the only upload.
    EXPECT_EQ(m_canvas->target().cachedTextureCount(), 1u);
    EXPECT_EQ(second->target().cachedTextureCount(), 1u);
    m_canvas->drawDirectorFrame();
    EXPECT_EQ(m_canvas->target().cachedTextureCount(), 1u) << "a picture is uploaded once";

    sprite->removeFromParent();
    // The scene held one reference and this variable the other. When the second goes, the sprite
    // and its texture are destroyed, and both caches must drop their entry at once, without
    // another frame being drawn.
    sprite.reset();
    EXPECT_EQ(m_canvas->target().cachedTextureCount(), 0u);
    EXPECT_EQ(second->target().cachedTextureCount(), 0u);
}

TEST_F(SdlRenderTest, TheWindowKeepsOneCopyOfAPictureAndAScreenshotDecodesItAgain)
{
    auto card = engine::Sprite::create("card/card_0_0.webp");
    ASSERT_NE(card, nullptr);
    card->setPosition(240, 400);
    m_scene->addChild(card);
    auto window = engine::sdl::SoftwareCanvas::create(480, 800); // a 1x window
    ASSERT_NE(window, nullptr);
    // Lets the target drop the decoded pixels once they are uploaded. The fixture's canvas is left
    // without this setting, so it keeps what it decodes.
    window->target().setReleasesPixelsAfterUpload(true);
    // The art is made for 960 x 1600 and this output is half as wide, so it is halved once. The
    // fixture's canvas has the full size and needs no halving.
    EXPECT_EQ(window->target().halvingsForOutput(), 1) << "1x art for a 1x window";
    window->drawDirectorFrame();
    // A plain pointer is enough because `card` keeps the texture alive to the end of the test.
    const engine::Texture* texture = card->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->holdsPixels()) << "uploaded, the decoded pixels are let go";
    const Color4B centre = window->pixel(240, 400).value_or(Color4B{}); // the design point (240, 400)

    // The screenshot canvas (2x) needs them again, and shows the same picture.
    m_canvas->drawDirectorFrame();
    EXPECT_TRUE(texture->holdsPixels());
    EXPECT_EQ(m_canvas->target().halvingsForOutput(), 0);
    // One value comes from a halved picture and the other from full-size art, so fine detail may
    // differ; a wrong or empty picture would be much further off.
    EXPECT_TRUE(near(sample(240, 400), centre, 24)) << describe(sample(240, 400)) << " vs " << describe(centre);
}

// Keeps one canvas up to date by redrawing only the areas the gate reports, and after each change
// compares it with a fresh canvas drawn in full. Too small an area, a wrong clip or a call left
// out appears as differing pixels.
TEST_F(SdlRenderTest, RedrawingOnlyTheChangedAreaGivesTheWholeFramesPicture)
{
    auto back = solidSprite(60, 60, {0, 120, 0, 255});
    back->setPosition(200, 300);
    m_scene->addChild(back);
    auto card = solidSprite(40, 60, {200, 30, 30, 180}); // see-through: what is below shows
    card->setPosition(100, 100);
    m_scene->addChild(card, 1);
    auto scroll = engine::LayerColor::create({20, 20, 200, 255}, 100, 50);
    scroll->setPosition(300, 600);
    m_scene->addChild(scroll);
    auto far = solidSprite(30, 40, {240, 240, 240, 220}); // at the other end of the table
    far->setPosition(420, 740);
    m_scene->addChild(far, 2);
    // A fanned pile, each card half over the one below, and a row of many small ones.
    std::vector<RefPtr<engine::Sprite>> pile;
    // `pile` holds references of its own, so its cards stay valid after they leave the scene.
    // Their alpha runs from 160 to 240, so a redraw that skips a card below changes the visible
    // colour.
    for (int i = 0; i < 5; ++i) {
        pile.push_back(
            solidSprite(40, 56, {static_cast<std::uint8_t>(40 * i), 200, 90, static_cast<std::uint8_t>(160 + 20 * i)}));
        pile.back()->setPosition(80, 420 - 14.0f * static_cast<float>(i));
        m_scene->addChild(pile.back(), 1);
    }
    auto strip = engine::Node::create();
    // Without cascading, setting the strip's opacity would not reach the chips, and the fade step
    // would change nothing.
    strip->setCascadeOpacityEnabled(true);
    m_scene->addChild(strip);
    for (int i = 0; i < 60; ++i) {
        auto chip = solidSprite(6, 6, {250, 200, static_cast<std::uint8_t>(4 * i), 255});
        chip->setPosition(12.0f + 7.5f * static_cast<float>(i), 20);
        strip->addChild(chip);
    }

    // Kept through all the steps and never redrawn in full by the test itself, so a mistake in one
    // step is still there to be found in the next.
    auto partly = engine::sdl::SoftwareCanvas::create(480, 800);
    ASSERT_NE(partly, nullptr);
    // Holds the last recorded frame to compare with, so it too has to live across the steps.
    engine::FrameGate gate;
    struct Step {
        const char* change;
        std::function<void()> make;
        // Checks that changes far from each other stay separate instead of being merged into one
        // large rectangle spanning the table.
        std::size_t leastAreas = 1; // drawn as this many separate rectangles at least
    };
    // The steps build on one another: each changes the scene the earlier ones left. The first
    // changes nothing, yet must be reported, since the gate has no frame to compare with.
    const Step steps[] = {
        {"first frame", [] {}},
        {"card moves over the square", [&] { card->setPosition(190, 290); }},
        {"card moves half a point", [&] { card->setPosition(190.5f, 290.25f); }},
        {"cards far apart move together",
            [&] {
                card->setPosition(195, 292);
                far->setPosition(410, 700);
            },
            2},
        {"a card over the square and one over the layer",
            [&] {
                card->setPosition(190.5f, 290.25f);
                far->setPosition(330, 610);
            },
            2},
        {"card goes under the square", [&] { card->setLocalZOrder(-1); }},
        // Every later call shifts in the list; only what moved in it may be drawn again.
        {"the bottom card of the pile raised to the top", [&] { pile[0]->setLocalZOrder(2); }},
        {"a card of the pile dropped under it", [&] { pile[3]->setLocalZOrder(0); }},
        {"a card of the pile taken away", [&] { pile[2]->removeFromParent(); }},
        {"a card added in the middle of the pile",
            [&] {
                auto extra = solidSprite(40, 56, {255, 255, 0, 200});
                extra->setPosition(90, 400);
                m_scene->addChild(extra, 1);
            }},
        {"every chip of the row fades", [&] { strip->setOpacity(120); }},
        {"square fades", [&] { back->setOpacity(90); }},
        {"layer hidden", [&] { scroll->setVisible(false); }},
        // Nothing opaque under the card any more: its old place shows the clear colour again.
        {"the screen's background goes", [&] { m_scene->getChildren().front()->setVisible(false); }},
        {"card moves over nothing", [&] { card->setPosition(100, 100); }},
        {"card moves half over the square", [&] { card->setPosition(160, 290); }},
        {"card leaves", [&] { card->removeFromParent(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // The scene must be changed before the check, which compares the director's current
        // drawing with the one recorded last.
        step.make();
        const engine::FrameChange change = gate.check(engine::Director::instance());
        ASSERT_TRUE(change.changed);
        // As the window draws: the gate's recorded calls made again in each area, one after another.
        engine::sdl::SdlRenderTarget& target = partly->target();
        if (change.everything) {
            // Without an area the whole output is cleared and the complete recording replayed.
            target.beginFrame({0, 0, 0, 255});
            gate.replay(target);
        } else {
            EXPECT_GE(change.areas.size(), step.leastAreas);
            for (const engine::Rect& area : change.areas) {
                // With an area, clearing and drawing are limited to it, so the rest of the canvas
                // keeps the pixels of earlier steps.
                target.beginFrame({0, 0, 0, 255}, area);
                // The area is also given to the gate, with the target's reach, to pick the
                // recorded calls that matter there.
                gate.replay(target, &area, target.areaReachInPoints());
            }
        }
        target.flush();
        // A new canvas for each step, so the reference carries nothing over from earlier frames.
        auto whole = engine::sdl::SoftwareCanvas::create(480, 800);
        ASSERT_NE(whole, nullptr);
        whole->drawDirectorFrame();
        // Counted instead of checked one by one, so a bad step gives one failure and not up to 480
        // x 800 = 384000.
        int differing = 0;
        for (int y = 0; y < 800; ++y) {
            for (int x = 0; x < 480; ++x) {
                if (!near(partly->pixel(x, y).value_or(Color4B{}), whole->pixel(x, y).value_or(Color4B{}), 2)) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(SdlRenderTest, ClipStackIntersectsAndRestoresOnPop)
{
    auto& target = m_canvas->target();
    target.beginFrame();
    // No value means that nothing is clipped. That must stay distinct from an empty clip, which
    // lets nothing through.
    EXPECT_FALSE(target.currentClip().has_value());
    // Points are doubled and y is turned over: the top edge at 300 becomes row (800 - 300) x 2 =
    // 1000.
    target.pushClip(engine::Rect(100, 100, 200, 200)); // pixels x 200..600, y 1000..1400
    target.pushClip(engine::Rect(250, 50, 100, 100)); // pixels x 500..700, y 1300..1500
    ASSERT_TRUE(target.currentClip().has_value());
    // The overlap of both clips: x from 500 to 600 and y from 1300 to 1400, not simply the
    // rectangle pushed last.
    const SDL_Rect inner = *target.currentClip();
    EXPECT_EQ(inner.x, 500);
    EXPECT_EQ(inner.y, 1300);
    EXPECT_EQ(inner.w, 100);
    EXPECT_EQ(inner.h, 100);
    target.pushClip(engine::Rect(0, 700, 10, 10)); // disjoint: nothing may draw
    // A disjoint push still leaves a clip in place, one with no area.
    EXPECT_EQ(target.currentClip()->w * target.currentClip()->h, 0);
    target.popClip();
    EXPECT_EQ(target.currentClip()->x, 500);
    target.popClip();
    // Each pop brings back the clip from before its push: 400 wide is the first rectangle alone.
    EXPECT_EQ(target.currentClip()->w, 400);
    target.popClip();
    EXPECT_FALSE(target.currentClip().has_value());
}

// The inner view lies wholly outside its parent's window, so the two clips have no overlap. If the
// empty result were taken for no clip at all, the inner colour would appear at (350, 350).
TEST_F(SdlRenderTest, NothingDrawsInsideAnEmptyClip)
{
    auto outer = engine::ScrollView::create({100, 100}, engine::LayerColor::create({255, 255, 0, 255}, 100, 100));
    outer->setPosition(0, 0);
    auto inner = engine::ScrollView::create({100, 100}, engine::LayerColor::create({255, 0, 255, 255}, 100, 100));
    inner->setPosition(300, 300); // entirely outside its parent's window
    outer->getContainer()->addChild(inner);
    m_scene->addChild(outer);
    expectProbes({
        {"outer window", 50, 50, {255, 255, 0, 255}},
        {"inner view outside the outer window", 350, 350, kBackground},
        {"inner view where the outer would be", 30, 30, {255, 255, 0, 255}},
    });
}

TEST_F(SdlRenderTest, ScreenshotIsTheDesignSpaceAtTwiceItsSize)
{
    auto corner = engine::LayerColor::create({250, 10, 10, 255}, 10, 10);
    corner->setPosition(470, 790); // the top-right corner
    m_scene->addChild(corner);
    const std::string path = (std::filesystem::temp_directory_path() / "orvanta_sdl_screenshot_test.png").string();
    // Takes no canvas: the function draws the running scene by itself and writes the file.
    ASSERT_TRUE(engine::sdl::renderScreenshot(path));
    engine::sdl::SurfaceHandle loaded(IMG_Load(path.c_str()));
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 960);
    EXPECT_EQ(loaded->h, 1600);
    // A loaded PNG may have another pixel layout. Converted to RGBA32, its bytes are red, green,
    // blue, alpha in memory, as the lambda below reads them.
    engine::sdl::SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int y) {
        // Rows are stepped by `pitch`, because a surface may pad them beyond width x 4 bytes.
        const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B{pixel[0], pixel[1], pixel[2], pixel[3]};
    };
    // The 10 point corner covers columns 940 to 959 and rows 0 to 19. (935, 5) lies just left of
    // it and (955, 25) just below, so a picture upside down or at the wrong scale fails.
    EXPECT_TRUE(near(at(955, 5), {250, 10, 10, 255}, 1)) << describe(at(955, 5));
    EXPECT_TRUE(near(at(935, 5), kBackground, 1)) << describe(at(935, 5));
    EXPECT_TRUE(near(at(955, 25), kBackground, 1)) << describe(at(955, 25));
    // A file that cannot be written must be reported through the return value.
    EXPECT_FALSE(engine::sdl::renderScreenshot("/nonexistent-folder/shot.png"));
    std::filesystem::remove(path);
}

} // namespace
