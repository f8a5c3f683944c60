// The shared table visuals with each game's numbers: the flight turns the card at its middle and
// lands it at the table's scale, the hint ghost keeps its timing, the line-up marker pulses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SceneFixture.h"
#include "games/CardTableVisuals.h"

namespace {
class CardTableVisualsTest : public SceneTest {
protected:
    // Gives each pass of a test's loop a scene of its own, so nodes from the previous game's
    // numbers are not left on screen. The frame lets the replacement take effect before actions
    // are started.
    engine::RefPtr<engine::Scene> onScreen()
    {
        auto scene = engine::Scene::create();
        engine::Director::instance().replaceScene(scene);
        frames(1);
        return scene;
    }
};
} // namespace

TEST_F(CardTableVisualsTest, AFlightTurnsTheCardHalfwayAndLandsAtTheTablesScale)
{
    for (const CardFlight& flight : {kSolitaireFlight, kSpiderFlight}) {
        auto scene = onScreen();
        auto card = engine::Sprite::create("card/card.webp");
        ASSERT_TRUE(card);
        // Starts at the scale the flight should end with, so the checks after landing show that
        // the turn's narrowing was fully taken back.
        card->setScale(flight.scale);
        scene->addChild(card);
        int turns = 0;
        int arrivals = 0;
        // No scale at the turn can match this value, so the check fails if the callback never
        // runs.
        float scaleAtTurn = -1;
        std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
        engine::Sprite* node = card.get();
        // The callbacks hold references to locals of this loop pass, so the flight has to end
        // within it; the wait below outlasts the move by 0.1 s.
        appendCardFlight(
            steps, flight, {300, 200}, true,
            [&] {
                ++turns;
                scaleAtTurn = node->getScaleX();
            },
            [&] { ++arrivals; });
        card->runAction(engine::Sequence::create(steps));
        wait(flight.moveSeconds + 0.1f);
        EXPECT_EQ(turns, 1) << flight.scale;
        EXPECT_EQ(arrivals, 1) << flight.scale;
        // The width at the turn is expected to be 0.2 for both games, whatever their own scale is.
        EXPECT_NEAR(scaleAtTurn, 0.2f, 0.01f) << "the card turns while its edge faces the player";
        EXPECT_NEAR(card->getScaleX(), flight.scale, 0.001f);
        EXPECT_NEAR(card->getScaleY(), flight.scale, 0.001f);
        EXPECT_NEAR(card->getPosition().x, 300, 0.01f);
        EXPECT_NEAR(card->getPosition().y, 200, 0.01f);
    }
}

TEST_F(CardTableVisualsTest, AFlightWithoutTurnOnlyMoves)
{
    auto scene = onScreen();
    auto card = engine::Sprite::create("card/card.webp");
    ASSERT_TRUE(card);
    scene->addChild(card);
    int turns = 0;
    int arrivals = 0;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    appendCardFlight(
        steps, kSolitaireFlight, {100, 50}, false, [&] { ++turns; }, [&] { ++arrivals; });
    // Without a turn the flight adds no scaling steps, which is also why the card keeps its scale
    // of 1 below instead of taking the table's.
    ASSERT_EQ(steps.size(), 2u) << "the move and the landing";
    card->runAction(engine::Sequence::create(steps));
    wait(0.3f);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(card->getScaleX(), 1.0f);
}

TEST_F(CardTableVisualsTest, HintGhostsWaitMoveAndHoldAsEachGameSays)
{
    for (const HintGhostTiming& timing : {kSolitaireHintGhost, kSpiderHintGhost, kFreecellHintGhost}) {
        auto scene = onScreen();
        bool done = false;
        engine::Sprite* reported = nullptr;
        auto ghost = makeHintGhost("card/card_0_0.webp", timing, {10, 10}, {110, 10}, [&](engine::Sprite* node) {
            done = true;
            reported = node;
        });
        ASSERT_TRUE(ghost);
        scene->addChild(ghost);
        EXPECT_FLOAT_EQ(ghost->getScale(), timing.scale);
        EXPECT_EQ(ghost->getChildren().size(), 1u) << "the shadow under the ghost";
        // The three waits add up along the ghost's timeline: the first check falls 0.05 s before
        // the wait ends, the second at wait plus move, when the ghost has arrived and the hold
        // begins, and the third 0.05 s after the hold is over.
        wait(timing.waitSeconds - 0.05f);
        EXPECT_NEAR(ghost->getPosition().x, 10, 0.01f) << "still waiting";
        wait(timing.moveSeconds + 0.05f);
        EXPECT_NEAR(ghost->getPosition().x, 110, 0.01f);
        EXPECT_FALSE(done) << "holding at the target";
        wait(timing.holdSeconds + 0.05f);
        EXPECT_TRUE(done);
        EXPECT_EQ(reported, ghost.get());
    }
}

TEST_F(CardTableVisualsTest, TheLineUpOverlayDimsAndItsMarkersPulse)
{
    for (const LineUpOverlay& overlay : {kSolitaireLineUp, kSpiderLineUp, kFreecellLineUp}) {
        auto scene = onScreen();
        auto dimmer = makeLineUpDimmer(overlay);
        ASSERT_TRUE(dimmer);
        // The dimmer is never added to the scene, so its opacity must be right from creation,
        // without any action running.
        EXPECT_EQ(dimmer->getOpacity(), overlay.dimmerOpacity);
        auto marker = makeLineUpMarker(overlay, {50, 60});
        ASSERT_TRUE(marker);
        scene->addChild(marker);
        EXPECT_FLOAT_EQ(marker->getScale(), overlay.markerScale);
        // One pulse takes two seconds: down to the low opacity in the first, back to 255 in the
        // second. The tolerance of 2 allows for frame steps.
        wait(1.0f);
        EXPECT_NEAR(marker->getOpacity(), overlay.markerLowOpacity, 2);
        wait(1.0f);
        EXPECT_NEAR(marker->getOpacity(), 255, 2);
        EXPECT_EQ(marker->getNumberOfRunningActions(), 1) << "it pulses forever";
    }
}
