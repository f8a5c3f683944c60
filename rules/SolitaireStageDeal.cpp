#include "rules/SolitaireStageDeal.h"

#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireSolver.h"

namespace SolitaireStageDeal {

int shuffleWinnable(PosInfo_Solitaire& table, const int* homeCounts, const int* columnCounts)
{
    for (int draw = 1;; ++draw) {
        table.resetPosInfo();
        SolitaireShuffle::shuffle(table, homeCounts, columnCounts);
        if (draw == kMaxDraws) {
            return draw;
        }
        const KlondikeBoard board = klondikeBoardOf(table, dealtFaceDown(table));
        if (solveKlondike(board, kBudget).verdict == SolveVerdict::Won) {
            return draw;
        }
    }
}

} // namespace SolitaireStageDeal
