/*
 * Turns a pack and a caller's random source into an opening table. stageShape checks a line of
 * stage numbers, and its result feeds stageDeal, which fills the home cells first and then builds
 * the pack from the cards above them. Both deals take one random value per card through draw, so
 * the same values in the same order give the same table.
 */
#include "rules/FreecellDeal.h"

#include <algorithm>

namespace {
constexpr int kRankCount = 13;

// Each draw takes the card at a random place of what is left, so deals never repeat.
FreecellCard draw(std::vector<FreecellCard>& pack, const FreecellRandom& random)
{
    // The pack must hold a card, as an empty one would mean a remainder by zero; both deals test
    // for that before each draw.
    const auto place = static_cast<std::size_t>(random()) % pack.size();
    const FreecellCard card = pack[place];
    pack.erase(pack.begin() + static_cast<std::ptrdiff_t>(place));
    return card;
}
} // namespace

std::optional<FreecellStageShape> FreecellDeal::stageShape(const std::vector<int>& line)
{
    if (line.size() < kStageValues) {
        return std::nullopt;
    }
    FreecellStageShape shape;
    for (std::size_t column = 0; column < shape.columnCards.size(); ++column) {
        shape.columnCards[column] = std::clamp(line[column], 0, FreecellTable::kRows - 1);
    }
    for (std::size_t suit = 0; suit < shape.homeRanks.size(); ++suit) {
        const int rank = line[8 + suit];
        // A rank outside the range becomes -1, not the nearest limit: 13 gives an empty home cell,
        // not a King.
        shape.homeRanks[suit] = rank >= -1 && rank < kRankCount ? rank : -1;
    }
    shape.timeLimit = line[12];
    shape.threeStarTime = line[13];
    shape.twoStarTime = line[14];
    return shape;
}

FreecellTable FreecellDeal::classicDeal(const FreecellRandom& random)
{
    std::vector<FreecellCard> pack;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < kRankCount; ++rank) {
            pack.push_back({suit, rank});
        }
    }
    FreecellTable table;
    for (int row = 1; !pack.empty(); ++row) {
        for (int column = 0; column < FreecellTable::kColumns && !pack.empty(); ++column) {
            table.at(column, row) = draw(pack, random);
        }
    }
    return table;
}

void FreecellDeal::setStageHomeCells(FreecellTable& table, const FreecellStageShape& shape)
{
    for (int suit = 0; suit < 4; ++suit) {
        const int rank = shape.homeRanks[static_cast<std::size_t>(suit)];
        // Writing the empty card as well clears whatever an already used table had on that home
        // cell.
        table.at(FreecellTable::kHomeColumn + suit, 0) = rank >= 0 ? FreecellCard{suit, rank} : FreecellCard{};
    }
}

FreecellTable FreecellDeal::stageDeal(const FreecellStageShape& shape, const FreecellRandom& random)
{
    FreecellTable table;
    setStageHomeCells(table, shape);
    std::vector<FreecellCard> pack;
    for (int suit = 0; suit < 4; ++suit) {
        // A home rank of 2 leaves ranks 3 to 12, ten cards of that suit, for the pack.
        for (int rank = shape.homeRanks[static_cast<std::size_t>(suit)] + 1; rank < kRankCount; ++rank) {
            pack.push_back({suit, rank});
        }
    }
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        const int count = shape.columnCards[static_cast<std::size_t>(column)];
        for (int row = 1; row <= count && !pack.empty(); ++row) {
            table.at(column, row) = draw(pack, random);
        }
    }
    return table;
}
