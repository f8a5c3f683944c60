#include "rules/FreecellNumberedDeal.h"

#include <array>

namespace FreecellNumberedDeal {

FreecellTable deal(std::uint32_t number)
{
    // The generator's pack: index = rank * 4 + suit, its suits in the order clubs, diamonds,
    // hearts, spades. The game's suits run spades, hearts, diamonds, clubs: the reverse.
    std::array<int, FreecellTable::kCards> pack{};
    for (int index = 0; index < FreecellTable::kCards; ++index) {
        pack[static_cast<std::size_t>(index)] = index;
    }
    FreecellTable table;
    std::uint32_t state = number;
    for (int dealt = 0; dealt < FreecellTable::kCards; ++dealt) {
        state = state * 214013u + 2531011u;
        const auto left = static_cast<std::uint32_t>(FreecellTable::kCards - dealt);
        const std::uint32_t pick = ((state >> 16) & 0x7fffu) % left;
        const int index = pack[pick];
        // The last remaining card takes the picked one's place.
        pack[pick] = pack[left - 1];
        const int column = dealt % FreecellTable::kColumns;
        const int row = 1 + dealt / FreecellTable::kColumns;
        table.at(column, row) = {3 - index % 4, index / 4};
    }
    return table;
}

} // namespace FreecellNumberedDeal
