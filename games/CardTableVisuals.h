#pragma once
// The card table's pictures in motion that every game shows, with each game's numbers as
// parameters: the card flight with its halfway turn, the hint ghosts and the line-up overlay.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

// A card's flight to its place, turning over on the way when its face changes.
struct CardFlight {
    float moveSeconds = 0.2f;
    float halfTurnSeconds = 0.1f; // squeezing to an edge, then opening again
    float scale = 1.0f; // the card pictures' scale on this table
};
inline constexpr CardFlight kSolitaireFlight{0.2f, 0.1f, 1.0f};
inline constexpr CardFlight kSpiderFlight{0.2f, 0.1f, 0.72f};

// Appends the flight to `steps` (a sequence the caller runs): the move to `to`, and with `turn`
// at the same time the squeeze to a fifth of the width, `onTurn`, the opening again; `onArrive`
// ends it either way.
void appendCardFlight(std::vector<engine::RefPtr<engine::FiniteTimeAction>>& steps, const CardFlight& flight,
    engine::Vec2 to, bool turn, std::function<void()> onTurn, std::function<void()> onArrive);

// A hint: a ghost of the card waits, moves to where the card could go, waits and goes.
struct HintGhostTiming {
    float waitSeconds = 0.5f;
    float moveSeconds = 0.5f;
    float holdSeconds = 0.5f;
    float scale = 1.0f;
};
inline constexpr HintGhostTiming kSolitaireHintGhost{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr HintGhostTiming kSpiderHintGhost{0.4f, 0.5f, 0.4f, 0.72f};
inline constexpr HintGhostTiming kFreecellHintGhost{0.5f, 0.5f, 0.5f, 0.85f};
inline constexpr const char* kHintShadowFile = "game/game_img_hintbg.webp";

// The ghost's timing as one action; `onDone` runs as it ends (the caller removes the ghost).
engine::RefPtr<engine::FiniteTimeAction> hintGhostAction(
    const HintGhostTiming& timing, engine::Vec2 to, std::function<void()> onDone);
// A ghost of the face picture `face` at `from` with the hint shadow under it as its child,
// running `hintGhostAction`; `onDone` gets the ghost. Null when the picture cannot be loaded.
engine::RefPtr<engine::Sprite> makeHintGhost(const std::string& face, const HintGhostTiming& timing, engine::Vec2 from,
    engine::Vec2 to, std::function<void(engine::Sprite*)> onDone);

// The line-up item's overlay: a dimmer over the table and a pulsing marker on each column that
// can be sorted.
struct LineUpOverlay {
    std::uint8_t dimmerOpacity = 100;
    float markerScale = 1.1f;
    std::uint8_t markerLowOpacity = 170;
};
inline constexpr LineUpOverlay kSolitaireLineUp{100, 1.1f, 170};
inline constexpr LineUpOverlay kSpiderLineUp{60, 0.8f, 170};
inline constexpr LineUpOverlay kFreecellLineUp{100, 1.0f, 200};
inline constexpr const char* kLineUpMarkerFile = "game/game_img_lineup.webp";

engine::RefPtr<engine::LayerColor> makeLineUpDimmer(const LineUpOverlay& overlay);
// Null when the marker picture cannot be loaded.
engine::RefPtr<engine::Sprite> makeLineUpMarker(const LineUpOverlay& overlay, engine::Vec2 at);
