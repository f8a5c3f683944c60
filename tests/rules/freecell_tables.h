#pragma once
// Small FreeCell tables for the rule tests: columns top first, free cells and home ranks by index.
#include <initializer_list>
#include <ostream>
#include <utility>

#include "rules/FreecellTable.h"

namespace freecell_test {

using Card = std::pair<int, int>; // suit, rank

inline FreecellTable makeTable(std::initializer_list<std::initializer_list<Card>> columns,
    std::initializer_list<Card> freeCells = {}, std::initializer_list<int> homeRanks = {})
{
    FreecellTable table;
    int column = 0;
    for (const auto& cards : columns) {
        int row = 1;
        for (const Card& card : cards) {
            table.at(column, row++) = {card.first, card.second};
        }
        ++column;
    }
    int cell = 0;
    for (const Card& card : freeCells) {
        if (card.first >= 0) {
            table.at(cell, 0) = {card.first, card.second};
        }
        ++cell;
    }
    int suit = 0;
    for (const int rank : homeRanks) {
        if (rank >= 0) {
            table.at(FreecellTable::kHomeColumn + suit, 0) = {suit, rank};
        }
        ++suit;
    }
    return table;
}

// A filler card that takes nothing and goes nowhere in the tests that use it.
inline constexpr Card kFiller{0, 12};

} // namespace freecell_test

// Readable failures: cards as (suit, rank), records with their cell.
inline void PrintTo(const FreecellCard& card, std::ostream* out)
{
    *out << "(" << card.suit << ", " << card.rank << ")";
}
inline void PrintTo(const FreecellRecord& record, std::ostream* out)
{
    *out << "(" << record.suit << ", " << record.number << " at " << record.column << ", " << record.row << ")";
}
