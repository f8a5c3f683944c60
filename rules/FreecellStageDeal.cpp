#include "rules/FreecellStageDeal.h"

#include "rules/FreecellSolver.h"

namespace FreecellStageDeal {

FreecellTable dealWinnable(const FreecellStageShape& shape, const FreecellRandom& random, int* draws)
{
    for (int draw = 1;; ++draw) {
        FreecellTable table = FreecellDeal::stageDeal(shape, random);
        if (draw == kMaxDraws || solveFreecell(table, kBudget).verdict == SolveVerdict::Won) {
            if (draws != nullptr) {
                *draws = draw;
            }
            return table;
        }
    }
}

} // namespace FreecellStageDeal
