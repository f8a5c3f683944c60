#pragma once
// Stage deals a player can win: the shuffle is drawn again while the solver cannot show a win
// within a small budget, so a stage (and its retry, which replays the same deal) is never hopeless.
#include "model/PosInfo_Solitaire.h"
#include "rules/SolveBudget.h"
#include "rules/StageScreening.h"

namespace SolitaireStageDeal {

// Small enough that the worst case (every draw used up) stays far below the deal's own length.
constexpr SolveBudget kBudget{10'000, 0};
constexpr int kMaxDraws = StageScreening::kMaxDraws;

// Shuffles an empty table; returns the draws used. After the last draw its deal stands.
int shuffleWinnable(PosInfo_Solitaire& table, const int* homeCounts, const int* columnCounts);

} // namespace SolitaireStageDeal
