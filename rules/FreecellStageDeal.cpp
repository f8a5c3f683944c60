/*
 * Redraws stage deals until the solver shows a win, keeping the last draw if none is won.
 */
#include "rules/FreecellStageDeal.h"

#include "rules/FreecellSolver.h"

namespace FreecellStageDeal {

FreecellTable dealWinnable(const FreecellStageShape& shape, const FreecellRandom& random, int* draws)
{
    FreecellTable table;
    // Both lambdas share table, so the solver judges the newest draw.
    const int used = StageScreening::drawUntilWon([&] { table = FreecellDeal::stageDeal(shape, random); },
        [&] { return solveFreecell(table, kBudget).verdict == SolveVerdict::Won; }, kMaxDraws);
    if (draws != nullptr) {
        *draws = used;
    }
    return table;
}

} // namespace FreecellStageDeal
