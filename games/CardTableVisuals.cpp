/*
 * Turns timing numbers into engine actions and nodes for card flights, hint ghosts and the line-up
 * overlay. Nothing here adds its result to a scene: the makers return a RefPtr, and placing and
 * removing the node is left to the caller. appendCardFlight only queues steps, which start once
 * the caller runs them, while ghost and marker come back with their action already given to them.
 */
#include "games/CardTableVisuals.h"

#include <utility>

namespace {
// How narrow a card gets while its edge faces the player.
constexpr float kEdgeWidth = 0.2f;
constexpr float kMarkerFadeSeconds = 1.0f;
} // namespace

void appendCardFlight(std::vector<engine::RefPtr<engine::FiniteTimeAction>>& steps, const CardFlight& flight,
    engine::Vec2 to, bool turn, std::function<void()> onTurn, std::function<void()> onArrive)
{
    const auto move = engine::MoveTo::create(flight.moveSeconds, to);
    const auto arrive = engine::CallFunc::create(std::move(onArrive));
    // With a turn, the arrival stands behind the two scalings, not behind the move. Both flights
    // in the header make these meet: 0.1 + 0.1 s of turning against 0.2 s of moving. Without a
    // turn `onTurn` is dropped unused.
    if (!turn) {
        steps.push_back(move);
        steps.push_back(arrive);
        return;
    }
    // The card turns over halfway, while its edge faces the player.
    steps.push_back(engine::Spawn::create({move,
        engine::Sequence::create({engine::ScaleTo::create(flight.halfTurnSeconds, kEdgeWidth, flight.scale),
            engine::CallFunc::create(std::move(onTurn)),
            engine::ScaleTo::create(flight.halfTurnSeconds, flight.scale, flight.scale), arrive})}));
}

engine::RefPtr<engine::FiniteTimeAction> hintGhostAction(
    const HintGhostTiming& timing, engine::Vec2 to, std::function<void()> onDone)
{
    return engine::Sequence::create(
        {engine::DelayTime::create(timing.waitSeconds), engine::MoveTo::create(timing.moveSeconds, to),
            engine::DelayTime::create(timing.holdSeconds), engine::CallFunc::create(std::move(onDone))});
}

engine::RefPtr<engine::Sprite> makeHintGhost(const std::string& face, const HintGhostTiming& timing, engine::Vec2 from,
    engine::Vec2 to, std::function<void(engine::Sprite*)> onDone)
{
    auto ghost = engine::Sprite::create(face);
    if (!ghost) {
        return nullptr;
    }
    ghost->setPosition(from);
    if (timing.scale != 1.0f) {
        ghost->setScale(timing.scale);
    }
    // A shadow that cannot be loaded costs only the shadow; the ghost still flies.
    if (auto shadow = engine::Sprite::create(kHintShadowFile)) {
        const engine::Size size = ghost->getContentSize();
        shadow->setPosition(size.width / 2, size.height / 2);
        ghost->addChild(shadow);
    }
    // The ghost runs the action that holds this callback, so the callback keeps a plain pointer; a
    // RefPtr there would make the ghost hold itself.
    engine::Sprite* node = ghost.get();
    ghost->runAction(hintGhostAction(timing, to, [node, done = std::move(onDone)] { done(node); }));
    return ghost;
}

engine::RefPtr<engine::LayerColor> makeLineUpDimmer(const LineUpOverlay& overlay)
{
    return engine::LayerColor::create({0, 0, 0, overlay.dimmerOpacity});
}

engine::RefPtr<engine::Sprite> makeLineUpMarker(const LineUpOverlay& overlay, engine::Vec2 at)
{
    auto marker = engine::Sprite::create(kLineUpMarkerFile);
    if (!marker) {
        return nullptr;
    }
    marker->setPosition(at);
    marker->setScale(overlay.markerScale);
    // One pulse lasts two seconds, for Solitaire from 255 down to 170 and back, and repeats until
    // the marker's actions are stopped.
    marker->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(kMarkerFadeSeconds, overlay.markerLowOpacity),
            engine::FadeTo::create(kMarkerFadeSeconds, 255)})));
    return marker;
}
