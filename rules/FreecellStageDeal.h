#pragma once
// FreeCell stage deals a player can win: drawn again while the solver cannot show a win within a
// small budget, so a stage (and its retry, which replays the same deal) is never hopeless.
#include "rules/FreecellDeal.h"
#include "rules/SolveBudget.h"
#include "rules/StageScreening.h"

namespace FreecellStageDeal {

// Most deals are won within a few thousand positions; the worst case stays far below the deal's
// own length.
constexpr SolveBudget kBudget{20'000, 0};
constexpr int kMaxDraws = StageScreening::kMaxDraws;

// After the last draw its deal stands. `draws`, when given, tells how many were used.
FreecellTable dealWinnable(const FreecellStageShape& shape, const FreecellRandom& random, int* draws = nullptr);

} // namespace FreecellStageDeal
