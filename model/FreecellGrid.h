#pragma once
// The FreeCell table as 8 columns of 20 cells; a cell is (suit, rank), (-1, -1) when empty.
// Row 0 holds the free cells (columns 0-3) and the home cells (column 4 + suit, top card only);
// rows 1-19 are the tableau columns.
#include <array>

#include "engine/Geometry.h"

inline constexpr int kFreecellColumns = 8;
inline constexpr int kFreecellRows = 20;

using FreecellGrid = std::array<std::array<engine::Vec2, kFreecellRows>, kFreecellColumns>;

// In a saved grid: nothing is saved.
inline constexpr engine::Vec2 kFreecellNothingSaved{-2, -2};
inline constexpr engine::Vec2 kFreecellEmptyCell{-1, -1};

FreecellGrid makeFreecellGrid(engine::Vec2 fill);
// Every cell "nothing saved": what a fresh or discarded save holds.
bool isFreecellNothingSaved(const FreecellGrid& grid);
// 52 distinct cards counting the cards implied below each home cell's top card, every other cell
// empty, every value an exact integer in range.
bool isFreecellDeckIntact(const FreecellGrid& grid);
