/*
 * Redeals the same table until the solver proves a win or the draws run out; a search that ends
 * undecided is rejected just like a lost one.
 */
#include "rules/SolitaireStageDeal.h"

#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireSolver.h"

namespace SolitaireStageDeal {

int shuffleWinnable(PosInfo_Solitaire& table, const int* homeCounts, const int* columnCounts)
{
    return StageScreening::drawUntilWon(
        [&] {
            // The table still holds the previous draw's cards, and the shuffle needs it empty.
            table.resetPosInfo();
            SolitaireShuffle::shuffle(table, homeCounts, columnCounts);
        },
        [&] {
            const KlondikeBoard board = klondikeBoardOf(table, dealtFaceDown(table));
            return solveKlondike(board, kBudget).verdict == SolveVerdict::Won;
        },
        kMaxDraws);
}

} // namespace SolitaireStageDeal
