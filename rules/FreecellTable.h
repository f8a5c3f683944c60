#pragma once
// The FreeCell table as plain values: 8 columns of 20 cells, row 0 holding the four free cells
// (columns 0-3) and the four home cells (column 4 + suit, top card only), rows 1-19 the tableau.
// The rules, the hint search and the solvers work on this; the scene converts at its edges.
#include <array>
#include <vector>

struct FreecellCard {
    int suit = -1;
    int rank = -1;

    bool isCard() const { return suit >= 0 && suit <= 3 && rank >= 0 && rank <= 12; }
    bool operator==(const FreecellCard&) const = default;
};

// A card at a cell, the four integers of an undo or hint record in their saved order. A suit of
// -1 names an emptied cell; -2 says undo leaves the cell alone (the line-up item rewrites it).
struct FreecellRecord {
    int suit = -1;
    int number = -1;
    int column = -1;
    int row = -1;

    FreecellCard card() const { return {suit, number}; }
    bool sameCell(int otherColumn, int otherRow) const { return column == otherColumn && row == otherRow; }
    bool operator==(const FreecellRecord&) const = default;
};

inline constexpr int kFreecellSuitKeep = -2;

// Pair j: A is a card at the cell where it now is (or, for a hint, the card to move), B the cell it
// came from (or, for a hint, the cell whose next row down it goes to).
struct FreecellPair {
    FreecellRecord a;
    FreecellRecord b;
    bool operator==(const FreecellPair&) const = default;
};
using FreecellEntry = std::vector<FreecellPair>;

struct FreecellTable {
    static constexpr int kColumns = 8;
    static constexpr int kRows = 20;
    static constexpr int kFreeCells = 4;
    static constexpr int kHomeColumn = 4;
    static constexpr int kCards = 52;

    std::array<std::array<FreecellCard, kRows>, kColumns> cells{};

    FreecellCard& at(int column, int row)
    {
        return cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    const FreecellCard& at(int column, int row) const
    {
        return cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    static bool inside(int column, int row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }
    static bool isHomeCell(int column, int row) { return row == 0 && column >= kHomeColumn && column < kColumns; }
    static bool isFreeCell(int column, int row) { return row == 0 && column >= 0 && column < kHomeColumn; }
    // The rank on top of a suit's home cell, -1 while it is empty.
    int homeRank(int suit) const { return at(kHomeColumn + suit, 0).isCard() ? at(kHomeColumn + suit, 0).rank : -1; }

    bool operator==(const FreecellTable&) const = default;
};
