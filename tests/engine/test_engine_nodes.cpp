/*
 * Builds small node trees and checks what they work out for themselves: drawing order, bounding
 * boxes, coordinate conversion, inherited colour and opacity, and lookup by tag. Those tests need
 * no running scene, because the values are read from the nodes or drawn into a recording target.
 * The two tests on removal do need one, as actions and schedules advance only when frames run.
 * They remove a node, add it again and count ticks to tell stopped work from paused work.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/RenderTarget.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// Keeps the texture of each draw call in order and ignores geometry and clipping. The pointers are
// not owned, so the sprites must outlive the comparison.
struct TagRecorder : engine::RenderTarget {
    std::vector<const engine::Texture*> drawn;
    void drawTriangles(const engine::Texture* texture, std::span<const engine::Vertex>, std::span<const int>) override
    {
        drawn.push_back(texture);
    }
    void pushClip(const engine::Rect&) override { }
    void popClip() override { }
};

} // namespace

using NodeTest = EngineTest;

// Expected order: d at -1, b at 0, then a and c, which share z 1 and keep the order they were
// added in.
TEST_F(NodeTest, ChildrenSortByZThenArrivalAndReorderMovesToTheBackOfItsBand)
{
    auto parent = Node::create();
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    auto d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    EXPECT_EQ(parent->getSortedChildren(), (std::vector<Node*>{d.get(), b.get(), a.get(), c.get()}));

    // Setting the same z again counts as a new arrival: a now draws after c.
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getSortedChildren(), (std::vector<Node*>{d.get(), b.get(), c.get(), a.get()}));
}

TEST_F(NodeTest, NegativeChildrenDrawBehindTheirParentAndPositiveInFront)
{
    auto parentSprite = sprite(10, 10, 1);
    auto behind = sprite(10, 10, 2);
    auto front = sprite(10, 10, 3);
    // The front child is added first, so order of arrival cannot produce the expected result.
    parentSprite->addChild(front, 1);
    parentSprite->addChild(behind, -1);
    TagRecorder recorder;
    parentSprite->visit(recorder, {});
    ASSERT_EQ(recorder.drawn.size(), 3u);
    EXPECT_EQ(recorder.drawn[0], behind->getTexture());
    EXPECT_EQ(recorder.drawn[1], parentSprite->getTexture());
    EXPECT_EQ(recorder.drawn[2], front->getTexture());
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation)
{
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        engine::Rect expected;
    };
    // The 40 x 90 card stands at (100, 200). With a centred anchor its box starts at 100 - 20 = 80
    // and 200 - 45 = 155. Scaled by 2 and 0.5 it is 80 x 45 and starts at (60, 177.5). Turned by
    // 90 degrees the sides trade places, giving 90 x 40 from (55, 180).
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {80, 155, 40, 90}},
        {{0.5f, 0.5f}, 2, 0.5f, 0, {60, 177.5f, 80, 45}},
        {{0, 0}, 2, 2, 0, {100, 200, 80, 180}},
        {{1, 1}, 1, 1, 0, {60, 110, 40, 90}},
        {{0.5f, 0.5f}, 1, 1, 90, {55, 180, 90, 40}},
    };
    for (const Case& testCase : cases) {
        auto card = sprite(40, 90);
        card->setAnchorPoint(testCase.anchor);
        card->setPosition(100, 200);
        card->setScaleX(testCase.scaleX);
        card->setScaleY(testCase.scaleY);
        card->setRotation(testCase.rotation);
        const engine::Rect box = card->getBoundingBox();
        EXPECT_NEAR(box.minX(), testCase.expected.minX(), 1e-3);
        EXPECT_NEAR(box.minY(), testCase.expected.minY(), 1e-3);
        EXPECT_NEAR(box.size.width, testCase.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, testCase.expected.size.height, 1e-3);
    }
}

TEST_F(NodeTest, LayersIgnoreTheirAnchorAndWorldConversionRoundTrips)
{
    auto layer = engine::Layer::create();
    layer->setPosition(30, 40);
    auto card = sprite(64, 90);
    card->setPosition(100, 100);
    card->setScale(0.5f);
    layer->addChild(card);
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(30, 40));
    // The card's far corner lies half its scaled size from its centre: 64 * 0.5 / 2 = 16 and 90 *
    // 0.5 / 2 = 22.5. The layer's and the card's positions are added to that.
    const Vec2 world = card->convertToWorldSpace({64, 90});
    EXPECT_NEAR(world.x, 30 + 100 + 16, 1e-3);
    EXPECT_NEAR(world.y, 40 + 100 + 22.5f, 1e-3);
    const Vec2 back = card->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 64, 1e-3);
    EXPECT_NEAR(back.y, 90, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({100, 200, 255});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::kColorWhite);
    // Switched on after the values were set, so the child that is already there must be updated
    // too: 128 * 128 / 255 is about 64. The colour passes unchanged through the child's white.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{100, 200, 255}));
}

// The work belongs to the child while the parent is removed, so cleanup has to reach down the
// tree.
TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndSchedulesOfTheWholeSubtree)
{
    auto scene = runScene();
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    child->schedule("tick", [&](float) { ++ticks; });
    child->runAction(engine::MoveBy::create(1.0f, {10, 0}));
    frames(1);
    EXPECT_EQ(ticks, 1);
    parent->removeFromParent(true);
    // Back in the running scene, merely paused work would start again; the tick count staying at 1
    // shows it was dropped.
    scene->addChild(parent);
    frames(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(child->isScheduled("tick"));
}

TEST_F(NodeTest, RemovingWithoutCleanupPausesAndKeepsThem)
{
    auto scene = runScene();
    auto child = Node::create();
    scene->addChild(child);
    int ticks = 0;
    child->schedule("tick", [&](float) { ++ticks; });
    child->removeFromParent(false);
    frames(3);
    EXPECT_EQ(ticks, 0);
    scene->addChild(child);
    // Two frames give two ticks: the three frames spent outside the scene are not made up for.
    frames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, ChildByTagAndRemoveByTag)
{
    auto parent = Node::create();
    auto a = Node::create();
    parent->addChild(a, 0, 100);
    parent->addChild(Node::create(), 0, 101);
    EXPECT_EQ(parent->getChildByTag(100), a.get());
    // The test still holds its own reference to a, so the node survives removal and its parent can
    // be asked for afterwards.
    parent->removeChildByTag(100);
    EXPECT_EQ(parent->getChildByTag(100), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}
