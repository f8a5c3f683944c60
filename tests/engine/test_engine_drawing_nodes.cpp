/*
 * Checks text, progress timers, nine-slice panels, table views and particles by their measured
 * sizes, positions and drawn geometry. Where getters are not enough, a test passes a small
 * RenderTarget subclass to visit(), which records the triangles the node submits. Layout and
 * geometry can be asked of a node straight after it is created; what depends on time, such as
 * particles, needs a running scene and stepped frames first.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTarget.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/TextRenderer.h"

using namespace engine;

using DrawingNodeTest = EngineTest;

TEST_F(DrawingNodeTest, LabelSizesComeFromTheRealFont)
{
    // Stops the test here, since the widths compared below mean nothing without a font.
    ASSERT_TRUE(textRendererHasFonts()) << "no system font found through fontconfig";
    auto shortLabel = Label::createWithSystemFont("Moves", "Helvetica", 20);
    auto longLabel = Label::createWithSystemFont("Moves Moves", "Helvetica", 20);
    auto bigLabel = Label::createWithSystemFont("Moves", "Helvetica", 40);
    EXPECT_GT(shortLabel->getContentSize().width, 20);
    EXPECT_LT(shortLabel->getContentSize().width, 120);
    // The long text holds the short one twice plus a space, so its width should be more than
    // double. The factor of 1.8 leaves room for a margin that is counted once per label.
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width * 1.8f);
    // Twice the font size gives twice the box. Four points of slack cover glyph and line metrics
    // that are rounded at either size.
    EXPECT_NEAR(bigLabel->getContentSize().width, shortLabel->getContentSize().width * 2, 4);
    EXPECT_NEAR(bigLabel->getContentSize().height, shortLabel->getContentSize().height * 2, 4);
    // A narrow "i" string is narrower than a wide "W" string in a proportional face.
    EXPECT_LT(Label::createWithSystemFont("iiii", "Arial", 20)->getContentSize().width,
        Label::createWithSystemFont("WWWW", "Arial", 20)->getContentSize().width);
}

TEST_F(DrawingNodeTest, WrappingBreaksAtSpacesOrAnywhereInScriptsWithoutThem)
{
    // A width of 0 means no wrapping, so only line feeds split the text. The line count is a lower
    // bound because the exact breaks depend on the fonts installed.
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::size_t minimumLines;
    };
    const Case cases[] = {
        {"explicit breaks", "Would you like to\nquit the game?", 0, 2},
        {"latin wraps at spaces", "Do you want to forfeit and restart the game?", 120, 3},
        {"korean wraps", "저장된 게임이 있습니다. 새 게임을 하시겠습니까?", 120, 3},
        {"japanese breaks between characters", "セーブデータがあります。新しいゲームを始めますか？", 120, 3},
        {"thai breaks between characters", "มีข้อมูลที่บันทึกไว้ต้องการเริ่มเกมใหม่หรือไม่", 120, 2},
    };
    for (const Case& testCase : cases) {
        TextLayoutRequest request;
        request.text = testCase.text;
        request.fontSize = 20;
        request.wrapWidth = testCase.width;
        const auto lines = wrapTextLines(request);
        EXPECT_GE(lines.size(), testCase.minimumLines) << testCase.name;
        std::string joined;
        for (const auto& line : lines) {
            joined += line;
        }
        // Nothing but spaces and line feeds may go missing.
        std::string expected;
        // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are 0x80 or
        // above and so cannot be taken for a space or a line feed.
        for (const char* c = testCase.text; *c; ++c) {
            if (*c != ' ' && *c != '\n') {
                expected += *c;
            }
        }
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected) << testCase.name;
        // With a wrap width set, the measured width is that width itself and not the width of the
        // longest line.
        if (testCase.width > 0) {
            EXPECT_EQ(measureText(request).width, testCase.width) << testCase.name;
        }
    }
}

TEST_F(DrawingNodeTest, EveryScriptOfTheLanguagesHasAFaceThatDrawsIt)
{
    // Rendering a glyph the fonts lack would draw a box; count covered pixels instead.
    for (const char* text : {"Orvanta", "오반타", "ソリティア", "纸牌", "Пасьянс", "ไพ่", "ताश"}) {
        TextLayoutRequest request;
        request.text = text;
        request.fontSize = 20;
        const RenderedText rendered = renderText(request);
        std::size_t inked = 0;
        // Four bytes per pixel with alpha last, so the walk starts at 3 and looks at alpha alone.
        // Only pixels more than half covered count, which keeps faint glyph edges out of the sum.
        for (std::size_t index = 3; index < rendered.rgba.size(); index += 4) {
            inked += rendered.rgba[index] > 128 ? 1 : 0;
        }
        EXPECT_GT(inked, 30u) << text;
    }
}

TEST_F(DrawingNodeTest, DigitAtlasIsOneCellPerCharacter)
{
    // The width is the number of characters times the cell width: 4 * 24 = 96, then 5 * 24 = 120.
    // The colon fits an atlas starting at '0' because it follows '9' in ASCII.
    auto label = LabelAtlas::create("0123", "global/global_text_whitenum.webp", 24, 28, '0');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(96, 28));
    label->setString("12:34");
    EXPECT_EQ(label->getContentSize(), Size(120, 28));
}

TEST_F(DrawingNodeTest, BarProgressGrowsFromItsMidpointAlongItsChangingAxis)
{
    // On an axis with rate 1 the filled length is the percentage of the side, and it starts at
    // midpoint * (side - length): 25 % from midpoint 1 gives 1 * (100 - 25) = 75, and 50 % from
    // 0.5 gives 25. An axis with rate 0 keeps its full side.
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 50, {0, 0, 50, 20}}, // left to right
        {{1, 0.5f}, {1, 0}, 25, {75, 0, 25, 20}}, // right to left
        {{0.5f, 0}, {0, 1}, 50, {0, 0, 100, 10}}, // bottom up
        {{0.5f, 0.5f}, {1, 0}, 50, {25, 0, 50, 20}}, // from the centre out
        {{0, 0}, {1, 0}, 0, {0, 0, 0, 20}}, {{0, 0}, {1, 0}, 150, {0, 0, 100, 20}}, // clamped to 100
    };
    for (const Case& testCase : cases) {
        auto bar = ProgressTimer::create(sprite(100, 20));
        bar->setType(ProgressTimerType::Bar);
        bar->setMidpoint(testCase.midpoint);
        bar->setBarChangeRate(testCase.rate);
        bar->setPercentage(testCase.percentage);
        EXPECT_EQ(bar->barRect(), testCase.expected) << testCase.percentage;
    }
}

TEST_F(DrawingNodeTest, NineSliceKeepsCornersAndDrawsNineParts)
{
    // Reduces each draw call to the bounding box of its vertices, so a node that draws one part
    // per call yields one rect per part. It reads vertices[0] and therefore needs at least one
    // vertex in a call.
    struct QuadRecorder : RenderTarget {
        std::vector<Rect> quads;
        void drawTriangles(const Texture*, std::span<const Vertex> vertices, std::span<const int>) override
        {
            float left = vertices[0].position.x, right = left, bottom = vertices[0].position.y, top = bottom;
            for (const Vertex& vertex : vertices) {
                left = std::min(left, vertex.position.x);
                right = std::max(right, vertex.position.x);
                bottom = std::min(bottom, vertex.position.y);
                top = std::max(top, vertex.position.y);
            }
            quads.push_back({left, bottom, right - left, top - bottom});
        }
        void pushClip(const Rect&) override { }
        void popClip() override { }
    };
    // The middle starts 18 in and is 12 wide and high, so the left and top borders are 18 and the
    // opposite ones are the source size less 30.
    auto panel = Scale9Sprite::create("global/global_popup_bg.webp", Rect(18, 18, 12, 12));
    ASSERT_TRUE(panel);
    panel->setContentSize({400, 300});
    // With the anchor at the corner and a default transform, the recorded rects are in the panel's
    // own coordinates.
    panel->setAnchorPoint({0, 0});
    QuadRecorder recorder;
    panel->visit(recorder, {});
    ASSERT_EQ(recorder.quads.size(), 9u);
    const Size source = panel->getTexture()->contentSize();
    // The bottom-left corner keeps the source corner's size.
    EXPECT_EQ(recorder.quads[6], Rect(0, 0, 18, source.height - 30));
    // Parts come row by row from the top, so index 4 is the middle and index 6 the bottom-left
    // corner. The middle takes what the fixed borders leave of 400 x 300.
    EXPECT_EQ(recorder.quads[4].size, Size(400 - 18 - (source.width - 30), 300 - 18 - (source.height - 30)));
}

TEST_F(DrawingNodeTest, TableViewLaysRowsTopDownAndStartsAtTheFirst)
{
    struct Rows : TableViewDataSource {
        Size tableCellSizeForIndex(TableView*, long) override { return {100, 150}; }
        RefPtr<TableViewCell> tableCellAtIndex(TableView*, long) override { return TableViewCell::create(); }
        long numberOfCellsInTableView(TableView*) override { return 10; }
    } rows;
    auto scene = runScene();
    auto table = TableView::create(&rows, {480, 600});
    table->setVerticalFillOrder(VerticalFillOrder::TopDown);
    table->reloadData();
    scene->addChild(table);
    // Ten rows of 150 make 1500. Showing the top of that in a window 600 high needs an offset of
    // 600 - 1500 = -900.
    EXPECT_EQ(table->getContainerSize().height, 1500);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -900));
    // Row 0 at the top of the window, row 3 just below the window's bottom edge.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 150}).y, 600);
    // Local y 150 is a cell's top edge, as y runs upwards. Three rows below 600 gives 600 - 3 *
    // 150 = 150.
    EXPECT_EQ(table->cellAtIndex(3)->convertToWorldSpace({0, 150}).y, 150);
    // Row 5 begins 750 below the top of the content, so the offset that brings it to the window's
    // top is -900 + 750 = -150.
    table->setContentOffset(table->offsetForRowAtTop(5));
    EXPECT_EQ(table->cellAtIndex(5)->convertToWorldSpace({0, 150}).y, 600);
    table->setContentOffset({0, 100});
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 100)); // a bouncing list may be placed past its end
    table->setBounceable(false);
    table->setContentOffset({0, 100});
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
}

TEST_F(DrawingNodeTest, ParticlesEmitAndDieAndAFiniteSystemRemovesItself)
{
    ParticleDescription description;
    description.maxParticles = 20;
    description.lifespan = 0.5f;
    description.duration = 0.5f;
    description.speed = 100;
    auto scene = runScene();
    auto particles = ParticleSystem::createWithDescription(description);
    particles->setAutoRemoveOnFinish(true);
    scene->addChild(particles);
    frames(15);
    EXPECT_GT(particles->getParticleCount(), 5u);
    EXPECT_LE(particles->getParticleCount(), 20u);
    // 75 frames in all are 1.25 s, past the 1 s at which a particle emitted at the very end has
    // lived its half second. The local pointer keeps the system alive, so it can still be asked
    // after the scene has dropped it.
    frames(60);
    EXPECT_EQ(particles->getParticleCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(DrawingNodeTest, RadialProgressCoversExactlyItsShareOfTheSprite)
{
    // Sums half the absolute cross product of two sides of each triangle, so winding does not
    // matter. Overlapping triangles would count twice, so a timer that covered some spot twice
    // would fail as well.
    struct AreaRecorder : RenderTarget {
        double area = 0;
        void drawTriangles(const Texture*, std::span<const Vertex> vertices, std::span<const int> indices) override
        {
            for (std::size_t index = 0; index + 2 < indices.size(); index += 3) {
                const Vec2 a = vertices[static_cast<std::size_t>(indices[index])].position;
                const Vec2 b = vertices[static_cast<std::size_t>(indices[index + 1])].position;
                const Vec2 c = vertices[static_cast<std::size_t>(indices[index + 2])].position;
                area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            }
        }
        void pushClip(const Rect&) override { }
        void popClip() override { }
    };
    // From the centre of a square, each quarter of the sweep covers a quarter of the area.
    for (float percentage : {25.0f, 50.0f, 80.0f, 100.0f}) {
        auto timer = ProgressTimer::create(sprite(40, 40));
        timer->setType(ProgressTimerType::Radial);
        timer->setAnchorPoint({0, 0});
        timer->setPercentage(percentage);
        AreaRecorder recorder;
        timer->visit(recorder, {});
        // The hand runs along a straight side, so area does not grow evenly with the angle. The
        // extra 5 % of the turn is 18 degrees: 20 * 20 * tan(18°) / 2 is about 65, which makes
        // 1265. The plain share would be 1280, well outside the tolerance of 1.
        if (percentage == 80.0f) {
            // Past three corners: 3/4 of the square plus the triangle up to 80 % of the turn.
            const double beyond = 20.0 * 20.0 * std::tan((0.80 - 0.75) * 2 * 3.14159265358979) / 2;
            EXPECT_NEAR(recorder.area, 1200.0 + beyond, 1.0);
        } else {
            EXPECT_NEAR(recorder.area, 1600.0 * percentage / 100.0, 1.0) << percentage;
        }
    }
}

TEST_F(DrawingNodeTest, StarDustAddsLightAndLeavesTheBlendAsItFoundIt)
{
    // Remembers the blend mode in force at each draw call. It starts at Alpha, so a draw made
    // before any mode is set counts as a normal one.
    struct BlendRecorder : RenderTarget {
        std::vector<BlendMode> modes;
        std::vector<BlendMode> perDraw;
        BlendMode current = BlendMode::Alpha;
        void setBlendMode(BlendMode mode) override
        {
            current = mode;
            modes.push_back(mode);
        }
        void drawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override
        {
            perDraw.push_back(current);
        }
        void pushClip(const Rect&) override { }
        void popClip() override { }
    };
    const auto description = loadParticleDescription("effect/stardust.plist");
    ASSERT_TRUE(description.has_value());
    EXPECT_TRUE(description->additive);
    auto scene = runScene();
    auto dust = ParticleSystem::createWithDescription(*description);
    scene->addChild(dust);
    auto after = sprite(10, 10);
    // The higher z puts this sprite after the dust in drawing order, which makes the last recorded
    // draw call the sprite's.
    scene->addChild(after, 5);
    frames(10);
    ASSERT_GT(dust->getParticleCount(), 0u);
    BlendRecorder recorder;
    scene->visit(recorder, {});
    // At least two calls, so that front() and back() below are different draws.
    ASSERT_GE(recorder.perDraw.size(), 2u);
    EXPECT_EQ(recorder.perDraw.front(), BlendMode::Additive);
    EXPECT_EQ(recorder.perDraw.back(), BlendMode::Alpha) << "the sprite after the sparks blends normally";
}
