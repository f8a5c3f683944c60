/*
 * Builds FreeCell grids and tests whether one is unsaved or holds a full deck. The deck test walks
 * the cells, turns each non-empty one into a suit and rank through cellCard, and ticks off the
 * cards it stands for in a 52-bit set.
 */
#include "model/FreecellGrid.h"

#include <bitset>

namespace {

// A cell value that is not an exact small integer never names a card.
bool cellCard(engine::Vec2 cell, int& suit, int& rank)
{
    // Written as a negated range test so that NaN, which fails every comparison, is rejected
    // before the casts to int.
    if (!(cell.x >= 0 && cell.x <= 3 && cell.y >= 0 && cell.y <= 12)) {
        return false;
    }
    suit = static_cast<int>(cell.x);
    rank = static_cast<int>(cell.y);
    // The cast drops fractions, so 2.5 becomes 2 and no longer matches the cell.
    return static_cast<float>(suit) == cell.x && static_cast<float>(rank) == cell.y;
}

} // namespace

FreecellGrid makeFreecellGrid(engine::Vec2 fill)
{
    FreecellGrid grid;
    for (auto& column : grid) {
        column.fill(fill);
    }
    return grid;
}

bool isFreecellNothingSaved(const FreecellGrid& grid)
{
    for (const auto& column : grid) {
        for (const auto& cell : column) {
            if (!(cell == kFreecellNothingSaved)) {
                return false;
            }
        }
    }
    return true;
}

bool isFreecellDeckIntact(const FreecellGrid& grid)
{
    std::bitset<52> seen;
    const auto take = [&seen](int suit, int rank) {
        // Maps each card to 0-51: suit 2, rank 5 gives 2 * 13 + 5 = 31.
        const std::size_t identity = static_cast<std::size_t>(suit * 13 + rank);
        if (seen.test(identity)) {
            return false;
        }
        seen.set(identity);
        return true;
    };
    for (int column = 0; column < kFreecellColumns; ++column) {
        for (int row = 0; row < kFreecellRows; ++row) {
            const engine::Vec2 cell = grid[column][row];
            if (cell == kFreecellEmptyCell) {
                continue;
            }
            int suit = 0;
            int rank = 0;
            if (!cellCard(cell, suit, rank)) {
                return false;
            }
            const bool homeCell = row == 0 && column >= 4;
            if (homeCell) {
                // A home cell shows its top card; the lower ranks of its suit lie under it.
                if (suit != column - 4) {
                    return false;
                }
                // A top card of rank 2 ticks off ranks 0, 1 and 2, so a second copy of any of them
                // elsewhere in the grid fails the test.
                for (int below = 0; below <= rank; ++below) {
                    if (!take(suit, below)) {
                        return false;
                    }
                }
            } else if (!take(suit, rank)) {
                return false;
            }
        }
    }
    // An entirely empty grid fails here, because no bit is set.
    return seen.all();
}
