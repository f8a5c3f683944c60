/*
 * Deals one game by drawing cards without replacement from a pool of all 52, so no card can land
 * in two places. The order matters: home piles claim their fixed cards first, columns then draw at
 * random, and whatever is left becomes the stock. The table must arrive empty, because cells
 * beyond the dealt cards are not cleared and the stock is appended to.
 */
#include "rules/SolitaireShuffle.h"

#include <algorithm>
#include <climits>

#include "engine/Random.h"

namespace SolitaireShuffle {

namespace {
// Each pass settles at least one more card at the low end, so 22 passes fully order a column of up
// to 23 cards.
constexpr int kBubblePasses = 22;
} // namespace

void shuffle(PosInfo_Solitaire& table, const int* homeCounts, const int* columnCounts)
{
    std::vector<engine::RefPtr<CardInfo_Solitaire>> pool;
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            pool.push_back(CardInfo_Solitaire::createWithCardInfo(suit, number));
        }
    }
    const auto takeFromPool = [&](int suit, int number) {
        const auto found = std::find_if(pool.begin(), pool.end(),
            [&](const auto& card) { return card->m_suit == suit && card->m_number == number; });
        if (found == pool.end()) {
            return false;
        }
        pool.erase(found);
        return true;
    };

    for (int suit = 0; suit < 4; ++suit) {
        // A count of 3 puts numbers 0, 1 and 2 of the suit on its pile.
        const int count = std::clamp(homeCounts[suit], 0, PosInfo_Solitaire::kHomeLevels);
        for (int level = 0; level < count; ++level) {
            if (takeFromPool(suit, level)) {
                table.m_CHomeCell[suit][level]->initWithCardInfo(suit, level);
            }
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        int count = columnCounts[column];
        // The mark comes off before clamping: 105 means five cards, sorted.
        const bool sorted = count >= kSortedColumnMark;
        if (sorted) {
            count -= kSortedColumnMark;
        }
        count = std::clamp(count, 0, PosInfo_Solitaire::kRows);
        for (int row = 0; row < count && !pool.empty(); ++row) {
            const int draw = engine::randomIntInRange(0, INT_MAX);
            const auto index = static_cast<std::size_t>(draw) % pool.size();
            table.m_CFieldCell[column][row]->setInfo(pool[index].get());
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (sorted) {
            auto& cells = table.m_CFieldCell[column];
            for (int pass = 0; pass < kBubblePasses; ++pass) {
                // Stops at the first empty cell, so only the dealt cards are compared.
                for (int row = 0; row + 1 < PosInfo_Solitaire::kRows && cells[row + 1]->isCardInfo(); ++row) {
                    if (cells[row]->m_number < cells[row + 1]->m_number) {
                        // Keeps the old suit and number, which the next line overwrites.
                        const auto upper
                            = CardInfo_Solitaire::createWithCardInfo(cells[row]->m_suit, cells[row]->m_number);
                        cells[row]->setInfo(cells[row + 1].get());
                        cells[row + 1]->setInfo(upper.get());
                    }
                }
            }
        }
    }
    int moved = 0;
    while (!pool.empty()) {
        const auto index = static_cast<std::size_t>(engine::randomIntInRange(0, static_cast<int>(pool.size()) - 1));
        // The solver turns the stock from the back, so the last card pushed comes up first.
        table.m_aDisDeck.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        ++moved;
    }
    table.m_nDisDeckCount = moved;
}

} // namespace SolitaireShuffle
