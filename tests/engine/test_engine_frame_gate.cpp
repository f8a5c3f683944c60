// Frames reach the screen only when their picture changes; the loop knows how long it may sleep.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/FrameGate.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTarget.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/FramePacing.h"

namespace {

using engine::Director;
using engine::RefPtr;

// Drives the shared director through a headless backend that counts presented frames. The tests
// with case tables call Director::reset() and then SetUp() again for each case, so SetUp has to
// build the scene, card and label anew and end on a settled screen.
class FrameGateTest : public EngineTest {
protected:
    // A table with a card and a label, settled: the launch frame is already on screen.
    void SetUp() override
    {
        // Has to come first: it resets the director, which would drop a scene set before it.
        EngineTest::SetUp();
        m_scene = runScene();
        m_card = sprite(64, 90);
        m_card->setPosition(100, 100);
        m_scene->addChild(m_card);
        m_label = engine::Label::createWithSystemFont("00:00", "Helvetica", 20);
        m_label->setPosition(240, 700);
        m_scene->addChild(m_label);
        m_backend.countPresents(true);
        // Every frame is compared in full, so a change no setter noted shows up.
        m_backend.gate().setAuditing(true);
        // Presents the launch picture once, so the counts taken in the tests start from a still
        // screen.
        m_backend.stepFrames(1);
    }

    long presentsOverOneSecond()
    {
        // A difference and not a total, because the backend lives through the repeated SetUp calls
        // of the case loops and its count may already be above zero.
        const long before = m_backend.presentCount();
        m_backend.stepFrames(60);
        return m_backend.presentCount() - before;
    }

    engine::headless::HeadlessBackend m_backend;
    RefPtr<engine::Scene> m_scene;
    RefPtr<engine::Sprite> m_card;
    RefPtr<engine::Label> m_label;
};

TEST_F(FrameGateTest, AStillScreenPresentsNothing)
{
    EXPECT_EQ(m_backend.presentCount(), 1) << "the first frame is always presented";
    EXPECT_EQ(presentsOverOneSecond(), 0);
    // A schedule that runs every frame but changes nothing keeps the screen still.
    int ticks = 0;
    m_scene->schedule("check", [&ticks](float) { ++ticks; });
    EXPECT_EQ(presentsOverOneSecond(), 0);
    // A schedule given no interval runs on each step, so 60 stepped frames make 60 ticks even
    // though none of them was presented.
    EXPECT_EQ(ticks, 60) << "the logic still ticks every frame";
    // So does setting a property to the value it has.
    m_card->setPosition(100, 100);
    m_label->setString("00:00");
    EXPECT_EQ(presentsOverOneSecond(), 0);
}

TEST_F(FrameGateTest, EachKindOfChangePresents)
{
    // The bounds hold for the frames presented in the 60 frames after make(). A one-off change
    // must give exactly one. Changes that last get some slack, as rounding can shift their end by
    // a frame.
    struct Case {
        const char* change;
        std::function<void()> make;
        long atLeast;
        long atMost;
    };
    // The entries capture this and not the nodes, so they act on the card and label that the
    // latest SetUp made.
    const Case cases[] = {
        // Moving for half a second: a new picture every frame of the move, then still again.
        {"moving card",
            [this] {
                // Half a second is 30 frames, and the bounds allow one either way.
                m_card->runAction(engine::MoveBy::create(0.5f, {100, 0}));
            },
            29, 31},
        {"label text",
            [this] {
                // Fires in the middle of the measured second, so exactly one of its 60 frames
                // differs from the one before.
                m_scene->scheduleOnce(
                    "tick", [this](float) { m_label->setString("00:01"); }, 0.5f);
            },
            1, 1},
        {"scene change",
            [] {
                auto next = engine::Scene::create();
                next->addChild(sprite(10, 10));
                Director::instance().replaceScene(next);
            },
            1, 1},
        // The new scene slides in over the old one for 0.3 s.
        {"scene slide",
            [] {
                auto next = engine::Scene::create();
                next->addChild(sprite(480, 800));
                // 0.3 s are 18 frames of sliding, again with one frame of slack on both sides.
                Director::instance().replaceSceneWithSlide(next, engine::SlideFrom::Left);
            },
            17, 19},
        {"opacity", [this] { m_card->setOpacity(128); }, 1, 1},
        {"colour",
            [this] {
                m_label->setColor({166, 166, 166});
            },
            1, 1},
        {"hidden", [this] { m_card->setVisible(false); }, 1, 1},
        {"z-order", [this] { m_card->setLocalZOrder(5); }, 1, 1},
        {"removed", [this] { m_card->removeFromParent(); }, 1, 1},
        {"new picture", [this] { m_scene->addChild(sprite(20, 20, 10)); }, 1, 1},
        {"scale", [this] { m_card->setScale(1.5f); }, 1, 1},
        {"scale of one side", [this] { m_card->setScaleY(0.5f); }, 1, 1},
        {"rotation", [this] { m_card->setRotation(10); }, 1, 1},
        {"anchor",
            [this] {
                m_card->setAnchorPoint({0, 0});
            },
            1, 1},
        {"size",
            [this] {
                m_card->setContentSize({32, 45});
            },
            1, 1},
        {"another picture",
            [this] {
                // The donor sprite is gone at the end of this statement, so the texture is passed
                // in a RefPtr that shares its ownership. Size and rect match the old picture,
                // which leaves the texture as the only difference.
                m_card->setTexture(engine::RefPtr<engine::Texture>(sprite(64, 90, 20)->getTexture()), {0, 0, 64, 90});
            },
            1, 1},
        {"part of the picture",
            [this] {
                m_card->setTextureRect({0, 0, 32, 90});
            },
            1, 1},
        {"mirrored", [this] { m_card->setFlippedX(true); }, 1, 1},
        {"label size", [this] { m_label->setSystemFontSize(30); }, 1, 1},
        {"label wrapped", [this] { m_label->setDimensions(30, 0); }, 1, 1},
        {"a parent's fade reaching its children",
            [this] {
                // The fade is set and shown first, in a frame that falls before the measured
                // second. The one present counted afterwards can then only come from switching the
                // cascade on.
                m_scene->setOpacity(100);
                m_backend.stepFrames(1);
                m_scene->setCascadeOpacityEnabled(true);
            },
            1, 1},
        {"a parent's tint reaching its children",
            [this] {
                m_scene->setColor({200, 0, 0});
                m_backend.stepFrames(1);
                m_scene->setCascadeColorEnabled(true);
            },
            1, 1},
        {"shown again",
            [this] {
                // Hiding is presented on its own first. Without the step between them the two
                // calls would cancel out and leave nothing to present.
                m_card->setVisible(false);
                m_backend.stepFrames(1);
                m_card->setVisible(true);
            },
            1, 1},
        {"progress",
            [this] {
                auto bar = engine::ProgressTimer::create(sprite(100, 10));
                bar->setType(engine::ProgressTimerType::Bar);
                bar->setPercentage(50);
                bar->setPosition(240, 300);
                m_scene->addChild(bar);
                // Puts the bar on screen at 50 first, so that the counted present belongs to the
                // percentage and not to the new node.
                m_backend.stepFrames(1);
                bar->setPercentage(80);
            },
            1, 1},
        {"progress direction",
            [this] {
                auto timer = engine::ProgressTimer::create(sprite(40, 40));
                timer->setPercentage(30);
                timer->setPosition(240, 300);
                m_scene->addChild(timer);
                m_backend.stepFrames(1);
                // At 30 % the two directions cover different parts of the sprite, so turning round
                // changes the picture while the percentage stays the same.
                timer->setReverseDirection(true);
            },
            1, 1},
        // A burst that lives a third of a second: a new picture every frame until the last one goes.
        {"particles",
            [this] {
                // Emission lasts 0.1 s and a particle lives 0.2 s, so the burst is over after
                // about 0.3 s, or 18 frames. The range is wide because the first and last visible
                // frames depend on when particles are emitted.
                engine::ParticleDescription burst;
                burst.maxParticles = 10;
                burst.duration = 0.1f;
                burst.lifespan = 0.2f;
                burst.speed = 100;
                auto particles = engine::ParticleSystem::createWithDescription(burst);
                particles->setPosition(240, 400);
                m_scene->addChild(particles);
            },
            15, 25},
        {"overlay",
            [] {
                auto overlay = engine::Node::create();
                overlay->addChild(sprite(30, 30, 40));
                // The overlay is handed to the director and is not a child of the scene, so this
                // covers a change outside the scene's own tree.
                Director::instance().setOverlay(overlay);
            },
            1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Starts each case from an empty director and a settled table, so that no action, timer or
        // overlay of the case before can add presents.
        Director::instance().reset();
        SetUp();
        c.make();
        const long presents = presentsOverOneSecond();
        EXPECT_GE(presents, c.atLeast);
        EXPECT_LE(presents, c.atMost);
        // A second quiet second catches a change that keeps asking for frames after its picture
        // has settled.
        EXPECT_EQ(presentsOverOneSecond(), 0) << "still again afterwards";
        // The audit compares whole pictures even when no setter noted anything. A count above zero
        // means that some setter altered the picture silently, and an ordinary gate would have
        // left the old picture on screen.
        EXPECT_EQ(m_backend.gate().unnotedChanges(), 0) << "a change the gate would have missed";
    }
}

// A node whose look changes behind its setters' back: what the audit is there to find.
class Blinker : public engine::Node {
public:
    bool lit = false;

protected:
    // The flag alone decides whether a quad is submitted. Writing to it goes through no setter, so
    // nothing tells the gate that the picture is different.
    void draw(engine::RenderTarget& target, const engine::AffineTransform& worldTransform) override
    {
        if (lit) {
            engine::drawQuad(target, nullptr, worldTransform, {0, 0, 10, 10}, 0, 0, 1, 1, {255, 255, 255, 255});
        }
    }
};

TEST_F(FrameGateTest, AStillPictureCostsNoWalkAndTheAuditFindsAnUnnotedChange)
{
    engine::RefPtr<Blinker> blinker(new Blinker());
    m_scene->addChild(blinker);
    // A gate separate from the backend's and with auditing off, so the test decides when it looks
    // and what it last saw.
    engine::FrameGate gate;
    Director& director = Director::instance();
    ASSERT_TRUE(gate.check(director).changed);
    blinker->lit = true;
    EXPECT_FALSE(gate.check(director).changed) << "nothing noted: the tree is not walked";
    EXPECT_EQ(gate.unnotedChanges(), 0);

    engine::FrameGate audited;
    audited.setAuditing(true);
    // Turned off before the new gate's first look, so the picture that gate remembers is the unlit
    // one and lighting it again is a real difference.
    blinker->lit = false;
    ASSERT_TRUE(audited.check(director).changed);
    blinker->lit = true;
    EXPECT_TRUE(audited.check(director).changed) << "an audited gate walks every frame";
    EXPECT_EQ(audited.unnotedChanges(), 1);
    // Moving the card goes through a setter, which notes the change. The audit therefore reports a
    // new picture without raising its count.
    m_card->setPosition(120, 100);
    EXPECT_TRUE(audited.check(director).changed);
    EXPECT_EQ(audited.unnotedChanges(), 1) << "a noted change is not counted";
}

TEST_F(FrameGateTest, TheChangedAreaCoversWhatMovedAndLeavesTheRest)
{
    engine::FrameGate gate;
    Director& director = Director::instance();
    ASSERT_TRUE(gate.check(director).everything) << "the first frame is drawn whole";
    // Shared edges count as inside, so an area that fits a box exactly contains it.
    auto contains = [](const engine::Rect& outer, const engine::Rect& inner) {
        return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX()
            && outer.maxY() >= inner.maxY();
    };
    // Strict comparisons: boxes that only touch along an edge do not overlap.
    auto overlaps = [](const engine::Rect& first, const engine::Rect& second) {
        return first.minX() < second.maxX() && second.minX() < first.maxX() && first.minY() < second.maxY()
            && second.minY() < first.maxY();
    };

    // Taken before the move, since the box is worked out from where the node stands at the time of
    // the call.
    const engine::Rect cardBefore = m_card->getWorldBoundingBox();
    m_card->setPosition(130, 100);
    // The area has to take in both places: the old one to wipe the card away and the new one to
    // draw it.
    engine::FrameChange change = gate.check(director);
    ASSERT_TRUE(change.changed);
    EXPECT_FALSE(change.everything);
    EXPECT_TRUE(contains(change.area, cardBefore)) << "where the card was";
    EXPECT_TRUE(contains(change.area, m_card->getWorldBoundingBox())) << "where it is";
    EXPECT_FALSE(overlaps(change.area, m_label->getWorldBoundingBox())) << "the label is left alone";

    m_label->setString("12:34");
    change = gate.check(director);
    ASSERT_TRUE(change.changed);
    EXPECT_FALSE(overlaps(change.area, m_card->getWorldBoundingBox()));

    // Two overlapping cards trading places in z: where they overlap is drawn again.
    auto other = sprite(64, 90, 10);
    // Set off from the card by 20 points both ways. As both are 64 x 90, they overlap by 44 x 70.
    other->setPosition(150, 120);
    m_scene->addChild(other);
    // Also uses up the change made by adding the node, so the next check sees nothing but the new
    // order.
    EXPECT_TRUE(contains(gate.check(director).area, other->getWorldBoundingBox())) << "a new node";
    // No box moves here, only the drawing order. A comparison of positions alone would miss it.
    m_card->setLocalZOrder(3);
    change = gate.check(director);
    ASSERT_TRUE(change.changed);
    EXPECT_TRUE(contains(change.area, m_card->getWorldBoundingBox()));
    const engine::Rect cardBox = m_card->getWorldBoundingBox();
    const engine::Rect otherBox = other->getWorldBoundingBox();
    const float overlapLeft = std::max(cardBox.minX(), otherBox.minX());
    const float overlapBottom = std::max(cardBox.minY(), otherBox.minY());
    const engine::Rect overlap{overlapLeft, overlapBottom, std::min(cardBox.maxX(), otherBox.maxX()) - overlapLeft,
        std::min(cardBox.maxY(), otherBox.maxY()) - overlapBottom};
    // Makes sure the cards really overlap, as the containment check below would say little about
    // an empty rect.
    ASSERT_GT(overlap.size.width, 0);
    ASSERT_GT(overlap.size.height, 0);
    EXPECT_TRUE(contains(change.area, overlap));

    // Nothing was touched since the last check, so there is no change. After invalidate() the same
    // picture counts as wholly new.
    EXPECT_FALSE(gate.check(director).changed);
    gate.invalidate();
    EXPECT_TRUE(gate.check(director).everything);
}

TEST_F(FrameGateTest, CardsFarApartAreRedrawnAsSeparateAreas)
{
    engine::FrameGate gate;
    Director& director = Director::instance();
    ASSERT_TRUE(gate.check(director).everything);
    auto far = sprite(64, 90, 10);
    far->setPosition(400, 650);
    m_scene->addChild(far);
    // Uses up the change from adding the second card, so the areas below come from the two moves
    // alone.
    ASSERT_TRUE(gate.check(director).changed);

    const engine::Rect cardBefore = m_card->getWorldBoundingBox();
    const engine::Rect farBefore = far->getWorldBoundingBox();
    // Both cards move by at most 10 points, so the old and new box of one card nearly coincide,
    // while the two cards stay hundreds of points apart.
    m_card->setPosition(110, 105);
    far->setPosition(390, 640);
    const engine::FrameChange change = gate.check(director);
    ASSERT_TRUE(change.changed);
    ASSERT_EQ(change.areas.size(), 2u) << "one area around each card";
    // A box has to lie within one single area. Being covered piecemeal by two of them does not
    // count.
    auto covered = [&](const engine::Rect& box) {
        for (const engine::Rect& area : change.areas) {
            if (area.minX() <= box.minX() && area.minY() <= box.minY() && area.maxX() >= box.maxX()
                && area.maxY() >= box.maxY()) {
                return true;
            }
        }
        return false;
    };
    for (const engine::Rect& box : {cardBefore, m_card->getWorldBoundingBox(), farBefore, far->getWorldBoundingBox()}) {
        EXPECT_TRUE(covered(box)) << box.minX() << ", " << box.minY();
    }
    for (const engine::Rect& area : change.areas) {
        // One rect around both cards would contain this point, so the check fails if the areas are
        // merged into one.
        EXPECT_FALSE(area.containsPoint({240, 400})) << "the table between the cards is left alone";
    }
}

TEST_F(FrameGateTest, ACardTakenOutOfTheDrawingOrderRedrawsOnlyWhereItWasAndIs)
{
    // Cards far apart, drawn after the first card: lifting that one above them all, or dropping
    // one of them, shifts every later call, and none of the others may be redrawn.
    std::vector<RefPtr<engine::Sprite>> row;
    for (int i = 0; i < 4; ++i) {
        // The reds differ from card to card, so no two of these sprites show the same picture.
        row.push_back(sprite(30, 40, static_cast<std::uint8_t>(10 + i)));
        // Steps of 120 across and 170 up keep cards of 30 x 40 well clear of one another: (60,
        // 200), (180, 370), (300, 540), (420, 710).
        row.back()->setPosition(60.0f + 120.0f * static_cast<float>(i), 200.0f + 170.0f * static_cast<float>(i));
        m_scene->addChild(row.back());
    }
    engine::FrameGate gate;
    Director& director = Director::instance();
    ASSERT_TRUE(gate.check(director).everything);
    auto overlaps = [](const engine::Rect& first, const engine::Rect& second) {
        return first.minX() < second.maxX() && second.minX() < first.maxX() && first.minY() < second.maxY()
            && second.minY() < first.maxY();
    };
    // The plain pointers stay valid because row and m_card hold references, even for the card that
    // is removed from the scene.
    struct Case {
        const char* what;
        std::function<void()> make;
        engine::Sprite* redrawn; // null: only what was removed
        std::vector<engine::Sprite*> untouched;
    };
    // The cases share one scene and one gate, so their order matters: each starts from the drawing
    // order the one before has left, and the removal comes last.
    const Case cases[] = {
        {"raised above the row", [this] { m_card->setLocalZOrder(5); }, m_card.get(),
            {row[0].get(), row[1].get(), row[2].get(), row[3].get()}},
        {"lowered under the row again", [this] { m_card->setLocalZOrder(-1); }, m_card.get(),
            {row[0].get(), row[1].get(), row[2].get(), row[3].get()}},
        {"a card of the row raised", [&row] { row[1]->setLocalZOrder(7); }, row[1].get(),
            {m_card.get(), row[0].get(), row[2].get(), row[3].get()}},
        {"raised and moved with another moving",
            [&row] {
                row[0]->setLocalZOrder(8);
                row[0]->setPosition(65, 205);
                // This card moves as well, so it is missing from the untouched list.
                row[3]->setPosition(415, 705);
            },
            row[0].get(), {m_card.get(), row[1].get(), row[2].get()}},
        {"a card of the row removed", [&row] { row[2]->removeFromParent(); }, nullptr,
            {m_card.get(), row[0].get(), row[1].get(), row[3].get()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before make(), when the card still stands in its old place. With a null pointer the
        // empty rect is not used.
        const engine::Rect before = c.redrawn != nullptr ? c.redrawn->getWorldBoundingBox() : engine::Rect{};
        c.make();
        const engine::FrameChange change = gate.check(director);
        ASSERT_TRUE(change.changed);
        ASSERT_FALSE(change.everything);
        if (c.redrawn != nullptr) {
            EXPECT_TRUE(overlaps(change.area, before));
            EXPECT_TRUE(overlaps(change.area, c.redrawn->getWorldBoundingBox()));
        }
        for (const engine::Sprite* other : c.untouched) {
            // Goes through the separate areas and not change.area: one rect around two distant
            // changes would also cover cards lying between them.
            for (const engine::Rect& area : change.areas) {
                EXPECT_FALSE(overlaps(area, other->getWorldBoundingBox()))
                    << "a card that only moved in the list, at " << other->getPositionX();
            }
        }
    }
}

TEST(ChangedAreas, BoxesJoinWhenCloseAndStayFewWhenMany)
{
    using engine::Rect;
    // The boxes are added in the order given, and areas is the number of rects expected to be left
    // after the last one.
    struct Case {
        const char* what;
        std::vector<Rect> boxes;
        std::size_t areas;
    };
    // A card in each corner of the table: any two are far apart; and a grid of cards far apart,
    // more than there may be areas.
    const std::vector<Rect> corners{{0, 0, 60, 90}, {420, 0, 60, 90}, {0, 710, 60, 90}, {420, 710, 60, 90}};
    std::vector<Rect> grid;
    for (int row = 0; row < 4; ++row) {
        // Columns are 160 apart and cards 60 wide, rows 200 apart and cards 90 high, which leaves
        // gaps of 100 and 110. Nothing joins for being close, so the limit alone brings the twelve
        // boxes down.
        for (int column = 0; column < 3; ++column) {
            grid.push_back({160.0f * static_cast<float>(column), 200.0f * static_cast<float>(row), 60, 90});
        }
    }
    // Closeness counts, not just overlap: cards at x 0 and 70 have a gap of 10 and join, while 0
    // and 120 leave a gap of 60 and stay apart. The bridging box reaches from 50 to 410, so it
    // overlaps both earlier areas, and the two have to fold into one.
    const Case cases[] = {
        {"one box", {{10, 10, 60, 90}}, 1},
        {"a card and where it was, overlapping", {{10, 10, 60, 90}, {20, 15, 60, 90}}, 1},
        {"two cards across the table", {{10, 10, 60, 90}, {400, 700, 60, 90}}, 2},
        {"two cards across a row", {{0, 0, 60, 90}, {400, 0, 60, 90}}, 2},
        {"a third box that bridges them", {{0, 0, 60, 90}, {400, 0, 60, 90}, {50, 0, 360, 90}}, 1},
        {"two cards a few points apart", {{0, 0, 60, 90}, {70, 0, 60, 90}}, 1},
        {"two cards a card apart", {{0, 0, 60, 90}, {120, 0, 60, 90}}, 2},
        {"an empty box adds nothing", {{10, 10, 60, 90}, {300, 300, 0, 0}}, 1},
        {"a card in every corner", corners, 4},
        {"twelve cards far apart", grid, engine::kMostChangedAreas},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<Rect> areas;
        for (const Rect& box : test.boxes) {
            engine::addChangedBox(areas, box);
        }
        EXPECT_EQ(areas.size(), test.areas);
        for (const Rect& box : test.boxes) {
            // An empty box has nothing to redraw, so no area is required to contain it.
            if (box.size.width <= 0 && box.size.height <= 0) {
                continue;
            }
            bool covered = false;
            for (const Rect& area : areas) {
                // Joining may make areas larger but must not lose a box, so each one has to lie
                // fully inside a single area, even when the limit forces distant boxes together.
                covered = covered
                    || (area.minX() <= box.minX() && area.minY() <= box.minY() && area.maxX() >= box.maxX()
                        && area.maxY() >= box.maxY());
            }
            EXPECT_TRUE(covered) << "box at " << box.minX() << ", " << box.minY();
        }
    }
}

TEST_F(FrameGateTest, InvalidatingForcesTheNextFrame)
{
    engine::FrameGate gate;
    // Asking also records the picture as shown: the second call says no although nothing happened
    // between the two.
    EXPECT_TRUE(gate.needsPresent(Director::instance()));
    EXPECT_FALSE(gate.needsPresent(Director::instance()));
    gate.invalidate();
    EXPECT_TRUE(gate.needsPresent(Director::instance()));
    EXPECT_FALSE(gate.needsPresent(Director::instance()));
}

TEST_F(FrameGateTest, TheDirectorSaysHowLongNothingCanChange)
{
    Director& director = Director::instance();
    const double never = std::numeric_limits<double>::infinity();
    // Infinity stands for nothing planned at all, which lets the loop wait without a deadline of
    // its own.
    EXPECT_EQ(director.secondsUntilNextWork(), never);

    m_scene->scheduleOnce(
        "later", [](float) {}, 0.5f);
    EXPECT_NEAR(director.secondsUntilNextWork(), 0.5, 1e-6);
    // 15 frames use up 0.25 s of the half second, so the other 0.25 s is left.
    m_backend.stepFrames(15);
    EXPECT_NEAR(director.secondsUntilNextWork(), 0.25, 1e-3);
    m_scene->schedule(
        "clock", [](float) {}, 1.0f);
    EXPECT_NEAR(director.secondsUntilNextWork(), 0.25, 1e-3) << "the sooner of two";
    m_scene->unschedule("later");
    // No frame has been stepped since the clock was scheduled, so its whole interval is still
    // ahead.
    EXPECT_NEAR(director.secondsUntilNextWork(), 1.0, 1e-6);

    // A target outside the running scene does not advance its timers, so it is not waited for.
    auto offstage = engine::Node::create();
    offstage->scheduleOnce(
        "never", [](float) {}, 0.1f);
    // The offstage timer of 0.1 s would be the soonest if it were counted.
    EXPECT_NEAR(director.secondsUntilNextWork(), 1.0, 1e-6);

    struct Busy {
        const char* what;
        std::function<void()> start;
    };
    // Kinds of work that need the very next frame, so the answer is 0 and the loop may not sleep.
    const Busy busy[] = {
        {"an action",
            [this] {
                m_card->runAction(engine::MoveBy::create(1, {1, 1}));
            }},
        {"every frame", [this] { m_scene->schedule("each", [](float) {}); }},
        {"a pending scene", [] { Director::instance().replaceScene(engine::Scene::create()); }},
        {"a posted call", [] { Director::instance().postToMainThread([] {}); }},
    };
    for (const Busy& b : busy) {
        SCOPED_TRACE(b.what);
        Director::instance().reset();
        SetUp();
        b.start();
        EXPECT_EQ(director.secondsUntilNextWork(), 0);
    }
    Director::instance().reset();
    SetUp();
    director.pause();
    EXPECT_EQ(director.secondsUntilNextWork(), never) << "nothing ticks in the background";
}

TEST_F(FrameGateTest, ChecksThatRunEveryFrameAreToldApartFromOtherWork)
{
    Director& director = Director::instance();
    const double never = std::numeric_limits<double>::infinity();
    // The first time counts all planned work. The second leaves out checks, which the table shows
    // to be schedules that run each frame without an end, including scheduleUpdate. An infinite
    // second value means that only checks are left to run.
    struct Case {
        const char* what;
        std::function<void()> start;
        double untilWork;
        double untilWorkBesidesChecks;
    };
    const Case cases[] = {
        {"nothing", [] {}, never, never},
        {"a check every frame", [this] { m_scene->schedule("check", [](float) {}); }, 0, never},
        {"a per-frame update", [this] { m_scene->scheduleUpdate(); }, 0, never},
        {"a check beside a clock",
            [this] {
                // The check alone makes the first answer 0. Without it the clock's full second
                // remains.
                m_scene->schedule("check", [](float) {});
                m_scene->schedule(
                    "clock", [](float) {}, 1.0f);
            },
            0, 1.0},
        // Work for the next frame, not a check: it runs once.
        {"once, next frame",
            [this] {
                m_scene->scheduleOnce(
                    "soon", [](float) {}, 0);
            },
            0, 0},
        {"every frame three times",
            [this] {
                // Also runs each frame, but a limited number of times. That makes it work with an
                // end, so both answers are 0.
                m_scene->schedule(
                    "few", [](float) {}, 0, 3);
            },
            0, 0},
        {"every frame after a delay",
            [this] {
                // Interval 0, one repeat and a delay of 0.5 s: nothing is due before the delay is
                // over, and then it counts as ordinary work.
                m_scene->schedule(
                    "later", [](float) {}, 0, 1, 0.5f);
            },
            0.5, 0.5},
        {"an action beside a check",
            [this] {
                m_scene->schedule("check", [](float) {});
                m_card->runAction(engine::MoveBy::create(1, {1, 1}));
            },
            0, 0},
        {"a scene change beside a check",
            [this] {
                m_scene->schedule("check", [](float) {});
                Director::instance().replaceScene(engine::Scene::create());
            },
            0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        SetUp();
        c.start();
        // Infinity needs the exact comparison: the difference of two infinities is not a number,
        // so a check by tolerance would fail on equal values.
        auto expectSeconds = [](double seconds, double expected) {
            if (std::isinf(expected)) {
                EXPECT_EQ(seconds, expected);
            } else {
                EXPECT_NEAR(seconds, expected, 1e-6);
            }
        };
        expectSeconds(director.secondsUntilNextWork(), c.untilWork);
        expectSeconds(director.secondsUntilWorkBesidesChecks(), c.untilWorkBesidesChecks);
    }
}

TEST_F(FrameGateTest, APostedCallWakesTheLoop)
{
    int wakes = 0;
    Director::instance().setWakeHandler([&wakes] { ++wakes; });
    Director::instance().postToMainThread([] {});
    // The handler has run by the time postToMainThread returns. No frame is stepped here, as a
    // sleeping loop would not step one either.
    EXPECT_EQ(wakes, 1);
    // The handler refers to the local counter, so it has to be taken off the shared director
    // before the counter goes out of scope.
    Director::instance().setWakeHandler(nullptr);
}

TEST(FramePacing, TheLoopSleepsOnlyWhenAFrameOrMoreIsFree)
{
    const double frame = 1.0 / 60.0;
    struct Case {
        double untilWork;
        int waitMs;
    };
    // The wait is the time until the work less one frame, cut down to whole milliseconds: 100 -
    // 16.7 gives 83 and 500 - 16.7 gives 483. Up to two frames ahead there is no sleep. Long and
    // infinite times stop at the longest wait, and a value that is not a number gives 0, so the
    // loop keeps running.
    const Case cases[] = {
        {0, 0},
        {frame, 0},
        {2 * frame, 0},
        {0.1, 83}, // woken a frame before the work
        {0.5, 483},
        {5, engine::sdl::kLongestIdleWaitMs},
        {std::numeric_limits<double>::infinity(), engine::sdl::kLongestIdleWaitMs},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.untilWork);
        EXPECT_EQ(engine::sdl::idleWaitMilliseconds(c.untilWork, frame), c.waitMs);
    }
}

TEST(FramePacing, ChecksAreSteppedLateByWholeFramesAndNeverPastOtherWork)
{
    const double frame = 1.0 / 60.0;
    const int most = engine::sdl::kMostFramesLate;
    struct Case {
        double untilOtherWork;
        int waitMs;
    };
    // The wait covers whole frames, one fewer than are free, and is rounded up: 4 frames free give
    // 3 * 16.7 = 50 ms, and 3 give 2 * 16.7 = 33.3, so 34 ms. Beyond the limit the distance to the
    // other work no longer matters, which is why 10 s and infinity give the same wait.
    const Case cases[] = {
        {std::numeric_limits<double>::infinity(), static_cast<int>(std::ceil(most * frame * 1000))},
        {10, static_cast<int>(std::ceil(most * frame * 1000))},
        {4 * frame, 50}, // three frames, woken a frame before the work
        {3 * frame, 34},
        {2 * frame, 0}, // a single frame late saves nothing
        {frame, 0},
        {0, 0},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.untilOtherWork);
        const int wait = engine::sdl::checksWaitMilliseconds(c.untilOtherWork, frame);
        EXPECT_EQ(wait, c.waitMs);
        // The frames made after the wait are whole frames and come before the other work.
        if (wait > 0) {
            // Rounding up is what makes this division come out right: 34 ms hold two whole frames,
            // while 33 ms would hold only one.
            const double frames = std::floor(wait / 1000.0 / frame);
            EXPECT_GE(frames, 2);
            EXPECT_LE(frames, most);
            // One more frame has to fit between the late steps and the other work. With 3 frames
            // free, 2 + 1 fill the time exactly, so the small slack is for rounding alone.
            EXPECT_LE((frames + 1) * frame, c.untilOtherWork + 1e-9);
        }
    }
}

TEST(FramePacing, WindowEventsThatLoseThePictureForceARepaint)
{
    // The id means something only for SDL_WINDOWEVENT. The other event types carry the NONE value.
    struct Case {
        Uint32 type;
        SDL_WindowEventID id;
        bool repaint;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_RENDER_TARGETS_RESET, SDL_WINDOWEVENT_NONE, true},
        {SDL_MOUSEMOTION, SDL_WINDOWEVENT_NONE, false},
    };
    for (const Case& c : cases) {
        // SDL_Event is a union, so it is zeroed first. For types that are not window events the id
        // written below is 0 as well and changes nothing in their own fields.
        SDL_Event event{};
        event.type = c.type;
        event.window.event = static_cast<Uint8>(c.id);
        EXPECT_EQ(engine::sdl::eventNeedsRepaint(event), c.repaint) << c.type << " " << int(c.id);
    }
}

} // namespace
