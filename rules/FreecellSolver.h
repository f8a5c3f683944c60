#pragma once
// A search over FreeCell as this table plays it: runs limited by the free cells and empty columns
// (halved into an empty column), a column no longer than the grid's rows, and the automatic home
// moves the table forces after every move. Every card is in view, so the answer is exact.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/FreecellTable.h"
#include "rules/SolveBudget.h"

// One drag as the player makes it, named by the table's cells.
struct FreecellMove {
    enum class Kind : std::uint8_t {
        // The run onto the last card of column `to`.
        ToColumn,
        // The run into the empty column `to`.
        ToEmptyColumn,
        // A single card into the empty free cell `to`.
        ToFreeCell,
        // A single card onto the home cell of suit `to`.
        ToHome,
    };
    Kind kind = Kind::ToColumn;
    // The top card of the picked-up run: a tableau cell (row 1-19) or a free cell (row 0).
    int fromColumn = -1;
    int fromRow = -1;
    int count = 1;
    int to = -1;
    bool operator==(const FreecellMove&) const = default;
};

struct FreecellSolution {
    SolveVerdict verdict = SolveVerdict::Undecided;
    std::vector<FreecellMove> moves;
    std::uint64_t states = 0;
};

// Which home moves follow a move on their own.
enum class FreecellHomeMoves : std::uint8_t {
    // As this table plays: a card goes home once it is at most two above the lowest home cell.
    Forced,
    // The usual rules elsewhere, for comparison: home moves are the player's choice. The search
    // still sends a card home by itself when no card could ever want to lie on it.
    Optional,
};

// From the table as it lies: a fresh deal sends nothing home until the first move. A table that
// is not a whole deck is undecided with no states.
FreecellSolution solveFreecell(
    const FreecellTable& board, const SolveBudget& budget, FreecellHomeMoves homeMoves = FreecellHomeMoves::Forced);

// Short text of a move for the command line ("3.5 > 6", "2.7 > cell 0", "cell 1 > home", …).
std::string describeMove(const FreecellMove& move);
