/*
 * Shuffles a Spider table and has the solver judge it, again and again, until a win is shown or
 * the draws run out.
 */
#include "rules/SpiderStageDeal.h"

#include "rules/SpiderSolver.h"

namespace SpiderStageDeal {

engine::RefPtr<PosInfo_Spider> dealWinnable(
    const SpiderDealDescription& description, const std::function<int()>& random, bool emptyColumnDeal, int* draws)
{
    engine::RefPtr<PosInfo_Spider> table;
    const int used = StageScreening::drawUntilWon([&] { table = SpiderDeal::shuffle(description, random); },
        [&] {
            // A null table ends the drawing at once; an Undecided verdict asks for another.
            return !table
                || solveSpider(spiderBoardOf(*table, description.level), kBudget, emptyColumnDeal).verdict
                == SolveVerdict::Won;
        },
        kMaxDraws);
    if (draws != nullptr) {
        *draws = used;
    }
    return table;
}

} // namespace SpiderStageDeal
