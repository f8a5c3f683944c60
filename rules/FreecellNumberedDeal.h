#pragma once
// The classic numbered FreeCell deals that players and other solvers share: deal N comes from a
// linear congruential generator seeded with N. A test fixture and a source of known deals for the
// solver; the game itself deals at random.
#include <cstdint>

#include "rules/FreecellTable.h"

namespace FreecellNumberedDeal {

inline constexpr std::uint32_t kFirst = 1;
// Numbers past this go through a different generator in the shared tradition; not offered.
inline constexpr std::uint32_t kLast = 0x7fffffffu;

// Deal `number` on the game's table: 7, 7, 7, 7, 6, 6, 6, 6 cards from row 1, the top row empty.
FreecellTable deal(std::uint32_t number);

} // namespace FreecellNumberedDeal
