#pragma once
// The FreeCell rules over table values, one function per rule: the touch code, the hint search,
// the automatic home moves, the solvers and the tests all ask these.
#include <functional>
#include <optional>
#include <vector>

#include "rules/FreecellTable.h"

// A picked-up card or ordered run, top card first.
using FreecellRun = std::vector<FreecellRecord>;

// What a drop found: the move made, or why nothing moved.
struct FreecellDropOutcome {
    std::optional<FreecellEntry> entry;
    // Some target fitted but the run was longer than the limit allowed.
    bool limitRefused = false;
};

class FreecellRules {
public:
    // Suits 0 and 3 are one colour, 1 and 2 the other.
    static int colourOf(int suit);
    // `upper` may lie on `lower`: other colour, one rank lower.
    static bool fits(FreecellCard upper, FreecellCard lower);

    // Cards in a tableau column (its rows fill from 1 without gaps).
    static int columnLength(const FreecellTable& table, int column);
    // The last card of a tableau column, or (-1, -1, column, 1) when it is empty.
    static FreecellRecord lastCard(const FreecellTable& table, int column);
    static int emptyFreeCells(const FreecellTable& table);
    static int emptyColumns(const FreecellTable& table);

    // How many cards may move at once; into an empty column that column no longer counts.
    static int maxMoveCardNumber(const FreecellTable& table, bool toEmptyColumn);
    // The same from the counts: f + 1, doubled for each usable empty column.
    static int moveLimit(int emptyFreeCellCount, int emptyColumnCount, bool toEmptyColumn);

    // The card at (column, row) with the ordered run below it down to its column's end; empty when
    // that card may not be picked up (a home card, an empty cell, or no ordered run below).
    static FreecellRun pickUp(const FreecellTable& table, int column, int row);
    // The card may go onto its home cell now.
    static bool homeTakes(const FreecellTable& table, FreecellCard card);

    // Moves `run` into the cells below (column, row): row -1 names a top-row cell, 0 an empty
    // column. Nothing changes (nullopt) when the run is longer than the limit. `lastMoved` is the
    // tap search's memory of the last moved card and the cell it went to.
    static std::optional<FreecellEntry> moveRun(
        FreecellTable& table, const FreecellRun& run, int column, int row, FreecellRecord& lastMoved);
    // One tableau card to the first empty free cell.
    static std::optional<FreecellEntry> moveToFreeCell(FreecellTable& table, const FreecellRecord& card);

    // A tap: the columns after the run's own in turn, then a free cell for a single tableau card.
    static std::optional<FreecellEntry> tapMove(
        FreecellTable& table, const FreecellRun& run, FreecellRecord& lastMoved);
    // A drop: first a card the run's top card overlaps (in the order given, each with the cell its
    // picture shows), then the top-row cells and then the empty columns whose point lies under
    // the dragged card (`cellUnderCard(column, row)`).
    static FreecellDropOutcome dropMove(FreecellTable& table, const FreecellRun& run,
        const std::vector<FreecellRecord>& overlappedCards, const std::function<bool(int, int)>& cellUnderCard,
        FreecellRecord& lastMoved);

    // The next automatic home move, not yet applied: a card goes home once its rank is at most two
    // above the lowest home cell. One card per call.
    static std::optional<FreecellEntry> autoHomeMove(const FreecellTable& table);
    // The line-up item: the column's cards by rank, King first, stable among equal ranks. Applied.
    static FreecellEntry lineUp(FreecellTable& table, int column);

    // Replays an undo entry forwards or backwards; every entry kind above goes through these.
    static void applyMove(FreecellTable& table, const FreecellEntry& entry);
    static void applyUndo(FreecellTable& table, const FreecellEntry& entry);

    static bool isWon(const FreecellTable& table);
    // The move counter the HUD shows: a player's undo counts as two moves.
    static int moveCount(int undoEntries, int undoUses);
    // 52 distinct cards counting the cards implied under each home cell, nothing else on the table.
    static bool isDeckIntact(const FreecellTable& table);
};
