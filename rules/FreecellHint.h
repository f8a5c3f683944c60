#pragma once
// The FreeCell hints in the order the game shows them: single cards and ordered runs between
// columns, then free-cell cards onto columns. Runs longer than the move limit are never offered;
// moves home, to a free cell or into an empty column never are either.
#include <vector>

#include "rules/FreecellTable.h"

class FreecellHint {
public:
    // Pair i of a hint names in A the card to move, with its cell, and in B a cell whose next row
    // down is where that card goes.
    static std::vector<FreecellEntry> findHints(const FreecellTable& table);

    // The ordered runs ending in `last` (two cards and up) that another column takes.
    static void addRunHints(const FreecellTable& table, const FreecellRecord& last, std::vector<FreecellEntry>& hints);
};
