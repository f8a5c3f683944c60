#pragma once
// Spider stage deals a player can win: the shuffle is drawn again while the solver cannot show a
// win within a small budget, so a stage (and its retry, which replays the same deal) is never
// hopeless.
#include <functional>

#include "engine/Ref.h"
#include "rules/SolveBudget.h"
#include "rules/SpiderDeal.h"
#include "rules/StageScreening.h"

namespace SpiderStageDeal {

// The whole screening, every draw used up, stays well within the deal's own animation on a phone.
constexpr SolveBudget kBudget{15'000, 0};
constexpr int kMaxDraws = StageScreening::kMaxDraws;

// `emptyColumnDeal` is the game's setting, so the win shown is one the player's table allows.
// After the last draw its deal stands; `draws`, when given, tells how many were used. Null only
// where SpiderDeal::shuffle gives null (a level it does not know).
engine::RefPtr<PosInfo_Spider> dealWinnable(const SpiderDealDescription& description,
    const std::function<int()>& random, bool emptyColumnDeal, int* draws = nullptr);

} // namespace SpiderStageDeal
