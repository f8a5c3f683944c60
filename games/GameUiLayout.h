#pragma once
// The screen tables of the three games as pure functions of the screen size, the card picture's
// size and the home-cell side setting: one place for every table point the HUD stores.
#include "engine/Geometry.h"

// Spider: the ten column base points. cardWidth is the back picture's width at its full size.
engine::Vec2 spiderBasePoint(int column, float cardWidth, engine::Size screen);
inline constexpr float kSpiderCardScale = 0.72f;
inline constexpr float kSpiderMarkerScale = 0.75f;

// FreeCell: cell (column 0..7, row 0..19). cardSize is the back picture's size at full size.
// Row 0 holds the free cells (columns 0-3) and the home cells (columns 4-7); the setting 0 puts
// the free cells on the left, any other value the home cells.
engine::Vec2 freecellCellPoint(int column, int row, engine::Size cardSize, engine::Size screen, int homeCellPosition);
inline constexpr float kFreecellCardScale = 0.85f;

// Klondike. cardWidth is the back picture's width; the column pitch is cardWidth + 1.
inline constexpr int kSolitaireInitialRowGap = 22;
engine::Vec2 solitaireFieldCellPoint(int column, int row, int rowGap, float cardWidth, engine::Size screen);
// Setting 1 puts the home piles above columns 0-3, any other value at the right edge.
engine::Vec2 solitaireHomeCellPoint(int pile, float cardWidth, engine::Size screen, int homeCellPosition);
// Slots 0-2 are the waste fan (position indexes 52-54), slot 3 the stock (55).
engine::Vec2 solitaireDeckPoint(int slot, float cardWidth, engine::Size screen, int homeCellPosition);
engine::Vec2 solitaireDealOrigin(engine::Size screen);
// The vertical gap of a column holding `cardCount` cards.
int solitaireColumnGap(int cardCount);
// The z-order of a Klondike position index.
int solitaireIndexZOrder(int index);

// HUD points shared by the modes.
float hudTopBarLine(engine::Size screen);
// The race clock (its colon lands in the top panel) and the item cool-down time (on the button).
inline constexpr engine::Vec2 kMultiClockPoint{216, 657};
inline constexpr engine::Vec2 kItemDelayTimePoint{130, -150};
