// The number displays on screen: comma groups, the count sequences and their sounds, the gauge.
#include "results/MyCommaNumberLayer.h"
#include "results/MyTimeNumberLayer.h"
#include "results/scoreGaugeLayer.h"
#include "test_hud_fixture.h"

namespace {
constexpr const char* kStrip = "global/global_text_whitenum.webp";
constexpr const char* kComma = "game/game_img_comma.webp";
constexpr const char* kColon = "game/game_img_colon.webp";

// Every test gets a fresh running scene, and m_scene keeps a reference to it so layers can be
// added and their scheduled counts driven by frames() and wait(). The base set-up has to come
// first because it prepares the services that the scene and the sound log depend on.
class NumberDisplayTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = engine::Scene::create();
        engine::Director::instance().runWithScene(m_scene);
        frames(1);
    }
    void TearDown() override
    {
        // Give up this reference before the base tears the services down, so the scene is not held
        // past them by the fixture.
        m_scene.reset();
        SceneTest::TearDown();
    }
    // Counts the ticks in the whole sound log, not just the latest ones. A test that runs two
    // counts sees the sum, which lets the time test prove that its first count made no sound.
    std::size_t countSounds() const
    {
        std::size_t count = 0;
        for (const auto& event : m_sounds->events()) {
            count += event.kind == "play-effect" && event.path == "sound/13.wav";
        }
        return count;
    }
    engine::RefPtr<engine::Scene> m_scene;
};

// Groups are kept in child order, and the layer adds its lowest three digits first. So 1234567
// reads "567", "234", "1".
struct Drawn {
    std::vector<std::string> groups;
    int commas = 0;
};

// Reads a layer back from its children: a LabelAtlas is a digit group, and any other node showing
// the comma picture is a comma. The tag check covers both kinds, so an untagged child fails the
// test even when the text is right.
Drawn drawn(const MyCommaNumberLayer& layer)
{
    Drawn result;
    for (const auto& child : layer.getChildren()) {
        EXPECT_EQ(child->getTag(), MyCommaNumberLayer::kTagDigits);
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child.get())) {
            result.groups.push_back(label->getString());
        } else if (child->imageName() == kComma) {
            ++result.commas;
        }
    }
    return result;
}
} // namespace

TEST_F(NumberDisplayTest, CommaLayoutGroupsAndCommas)
{
    // The values sit on both sides of the group boundary: 999 needs no comma, while 1000 needs one
    // and must keep its zeros as "000". A lone 0 still draws one digit.
    const struct {
        int value;
        std::vector<std::string> groups;
        int commas;
    } cases[] = {
        {0, {"0"}, 0},
        {999, {"999"}, 0},
        {1000, {"000", "1"}, 1},
        {123456, {"456", "123"}, 1},
        {1234567, {"567", "234", "1"}, 2},
    };
    for (const auto& c : cases) {
        auto layer = MyCommaNumberLayer::createWithResultLayer(c.value, kStrip, kComma, 24, 28, 0.64f);
        ASSERT_NE(layer, nullptr);
        const Drawn shown = drawn(*layer);
        EXPECT_EQ(shown.groups, c.groups) << c.value;
        EXPECT_EQ(shown.commas, c.commas) << c.value;
    }
}

TEST_F(NumberDisplayTest, CommaLayoutIsRightAlignedAndGrowsLeft)
{
    auto layer = MyCommaNumberLayer::createWithResultLayer(1234567, kStrip, kComma, 24, 28, 0.5f);
    ASSERT_NE(layer, nullptr);
    const float commaWidth = 10; // 20 pixels at 2x
    // With the anchor at x 1, a child's position is its right edge, so these numbers describe the
    // layout directly.
    std::vector<float> rightEdges;
    for (const auto& child : layer->getChildren()) {
        EXPECT_FLOAT_EQ(child->getAnchorPoint().x, 1);
        EXPECT_FLOAT_EQ(child->getAnchorPoint().y, 0);
        EXPECT_FLOAT_EQ(child->getScale(), 0.5f);
        EXPECT_FLOAT_EQ(child->getPositionY(), 0);
        rightEdges.push_back(child->getPositionX());
    }
    // "567" at 0, comma left of it, "234" left of the comma, comma, then "1".
    const std::vector<float> expected{0, -36, -36 - commaWidth * 0.5f, -72 - commaWidth * 0.5f, -72 - commaWidth};
    // At scale 0.5 a three-digit group is 3 * 24 * 0.5 = 36 wide and a comma 10 * 0.5 = 5, which
    // gives 0, -36, -41, -77, -82. The vectors are compared exactly, which works because whole
    // numbers and halves have exact float values.
    EXPECT_EQ(rightEdges, expected);
    // Unscaled digit widths plus half of each comma.
    EXPECT_FLOAT_EQ(layer->getSizeWidth(), 7 * 24 + commaWidth);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 28);
    // A redraw measures afresh.
    layer->setScore(5);
    // One digit is 24 wide. A width carried over from the seven digits would give 178 + 24 = 202.
    EXPECT_FLOAT_EQ(layer->getSizeWidth(), 24);
}

TEST_F(NumberDisplayTest, CommaCountTo305TicksEightTimes)
{
    auto layer = MyCommaNumberLayer::createWithResultLayer(77, kStrip, kComma, 24, 28, 0.64f);
    m_scene->addChild(layer);
    // The 77 on display plays no part: the count starts again at 1 within this call. It then
    // climbs by ones to the last digit, 5, skips the empty tens and climbs by hundreds to 305.
    // That makes 5 + 3 = 8 values and as many sounds.
    layer->setAniScore(305);
    EXPECT_TRUE(layer->isAniPlaying);
    EXPECT_EQ(layer->getIntValue(), 1);
    std::vector<int> seen{layer->getIntValue()};
    // The frame limit turns a count that never ends into a failed check instead of a hang. Values
    // are noted on change, so one that stays up for several frames is listed once.
    for (int frame = 0; frame < 60 && layer->isAniPlaying; ++frame) {
        frames(1);
        if (seen.back() != layer->getIntValue()) {
            seen.push_back(layer->getIntValue());
        }
    }
    EXPECT_FALSE(layer->isAniPlaying);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 105, 205, 305}));
    EXPECT_EQ(countSounds(), 8u);
    EXPECT_EQ(drawn(*layer).groups, (std::vector<std::string>{"305"}));
}

TEST_F(NumberDisplayTest, CommaCountToZeroEndsAtOnceSilently)
{
    auto layer = MyCommaNumberLayer::createWithResultLayer(40, kStrip, kComma, 24, 28, 0.64f);
    m_scene->addChild(layer);
    // Zero has no steps to show, so the flag is already down when the call returns and no frame
    // has to run.
    layer->setAniScore(0);
    EXPECT_FALSE(layer->isAniPlaying);
    EXPECT_EQ(layer->getIntValue(), 0);
    EXPECT_EQ(countSounds(), 0u);
}

TEST_F(NumberDisplayTest, TimeLayoutAroundTheColon)
{
    // 7000 seconds would be 116:40, more than two minute digits can show. The text stops at 99:59
    // while getIntValue still reports the full 7000.
    auto layer = MyTimeNumberLayer::createWithResultLayer(7000, kStrip, kColon, 24, 28);
    ASSERT_NE(layer, nullptr);
    auto* colon = layer->getChildByTag(MyTimeNumberLayer::kTagColon);
    auto* minutes = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(MyTimeNumberLayer::kTagMinutes));
    auto* seconds = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(MyTimeNumberLayer::kTagSeconds));
    ASSERT_TRUE(colon && minutes && seconds);
    EXPECT_EQ(colon->imageName(), kColon);
    EXPECT_EQ(minutes->getString() + ":" + seconds->getString(), "99:59");
    EXPECT_FLOAT_EQ(minutes->getPositionX(), -36);
    EXPECT_FLOAT_EQ(seconds->getPositionX(), 36);
    EXPECT_EQ(layer->getIntValue(), 7000);
}

TEST_F(NumberDisplayTest, TimeCountFrom0To125TakesFiveTenthSteps)
{
    // The game kind decides whether the count ticks, so it is set before the count starts.
    hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SolitaireClassic;
    auto layer = MyTimeNumberLayer::createWithResultLayer(0, kStrip, kColon, 24, 28);
    m_scene->addChild(layer);
    layer->setAniScore(125);
    // The first step happens inside setAniScore and moves minutes and seconds together: 60 + 1 =
    // 61. The target is 2:05, or 125.
    EXPECT_EQ(layer->getIntValue(), 61);
    wait(0.35f);
    EXPECT_TRUE(layer->isAniPlaying);
    EXPECT_EQ(layer->getIntValue(), 124);
    wait(0.1f);
    EXPECT_EQ(layer->getIntValue(), 125);
    // Reaching 125 does not end the count by itself. One more tenth has to pass before the flag
    // drops, hence this third wait.
    wait(0.1f);
    EXPECT_FALSE(layer->isAniPlaying);
    EXPECT_EQ(countSounds(), 0u);

    // Counting to the value already shown finishes inside the call.
    layer->setAniScore(125);
    EXPECT_FALSE(layer->isAniPlaying);
}

TEST_F(NumberDisplayTest, TimeCountTicksOnlyInSpiderClassic)
{
    hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SpiderClassic;
    auto layer = MyTimeNumberLayer::createWithResultLayer(0, kStrip, kColon, 24, 28);
    m_scene->addChild(layer);
    layer->setAniScore(125);
    wait(1);
    EXPECT_FALSE(layer->isAniPlaying);
    // Five steps and the final call that finds the target.
    EXPECT_EQ(countSounds(), 6u);
}

TEST_F(NumberDisplayTest, GaugeFillsToTheValueAndItsDigitsEndOnIt)
{
    // The gauge starts at 0 of 52. The fourth argument has no effect on the slash, which is looked
    // up below by the layer's own kSlashFile.
    auto gauge = scoreGaugeLayer::createWithGauge(
        "game/game_img_multigauge.webp", "game/game_img_multigaugebg.webp", kStrip, "ignored.webp", 0, 52);
    ASSERT_NE(gauge, nullptr);
    m_scene->addChild(gauge);
    // A midpoint at x 0 with no vertical change rate makes the bar grow sideways from its left
    // edge.
    EXPECT_EQ(gauge->gaugeBar->getType(), engine::ProgressTimerType::Bar);
    EXPECT_FLOAT_EQ(gauge->gaugeBar->getMidpoint().x, 0);
    EXPECT_FLOAT_EQ(gauge->gaugeBar->getBarChangeRate().y, 0);
    EXPECT_EQ(engine::findVisibleNodesWithImage(m_scene.get(), scoreGaugeLayer::kSlashFile).size(), 1u);
    const struct {
        int value;
        float percentage;
    } cases[] = {{52, 100}, {26, 50}, {13, 25}, {0, 0}};
    // All cases share one gauge, so each sweep starts where the last one ended: up from 0 to 100
    // percent, then down through 50 and 25 to 0.
    for (const auto& c : cases) {
        gauge->setScore(c.value);
        wait(0.25f);
        // Sampled while the sweep may still be running, the label must agree with the bar's own
        // percentage. After 0.55 seconds in total both must stand exactly on the target.
        const float midway = gauge->gaugeBar->getPercentage();
        EXPECT_EQ(gauge->scoreLabel->getString(), std::to_string(gaugeShownValue(52, midway)));
        wait(0.3f);
        EXPECT_FLOAT_EQ(gauge->gaugeBar->getPercentage(), c.percentage) << c.value;
        EXPECT_EQ(gauge->scoreLabel->getString(), std::to_string(c.value));
    }
}

TEST_F(NumberDisplayTest, GaugeRestartsFromWhereTheBarStands)
{
    auto gauge = scoreGaugeLayer::createWithGauge(
        "game/game_img_multigauge.webp", "game/game_img_multigaugebg.webp", kStrip, nullptr, 0, 52);
    m_scene->addChild(gauge);
    wait(0.6f);
    gauge->setScore(52);
    wait(0.25f);
    const float midway = gauge->gaugeBar->getPercentage();
    // The bounds are loose on purpose: they prove that the bar is caught between its ends, without
    // fixing the speed of the sweep.
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 90);
    gauge->setScore(0);
    frames(1);
    // One frame after the new target the bar may have dropped a little, but by less than 10
    // points. A sweep restarted from full would break the first check, and a jump straight to 0
    // the second.
    EXPECT_LE(gauge->gaugeBar->getPercentage(), midway);
    EXPECT_GT(gauge->gaugeBar->getPercentage(), midway - 10);
    wait(0.6f);
    EXPECT_FLOAT_EQ(gauge->gaugeBar->getPercentage(), 0);
    EXPECT_EQ(gauge->scoreLabel->getString(), "0");
}
