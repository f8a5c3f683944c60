#pragma once
// Dealing a FreeCell table: the classic deal and the shape a stage gives.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "rules/FreecellTable.h"

// A uniform integer 0 to 2147483647 per call; the game passes its shared random source.
using FreecellRandom = std::function<int()>;

// One line of the FreeCell stage table.
struct FreecellStageShape {
    std::array<int, 8> columnCards{};
    // Per suit, the rank already on its home cell, -1 for none.
    std::array<int, 4> homeRanks{-1, -1, -1, -1};
    int timeLimit = 0;
    int threeStarTime = 0;
    int twoStarTime = 0;
};

class FreecellDeal {
public:
    static constexpr int kStageValues = 15;

    // Column counts outside 0-19 and home ranks outside -1-12 are brought inside; nullopt when
    // the line is too short to be a stage.
    static std::optional<FreecellStageShape> stageShape(const std::vector<int>& line);

    // 52 cards across the rows, left to right: 7, 7, 7, 7, 6, 6, 6, 6.
    static FreecellTable classicDeal(const FreecellRandom& random);
    // The stage's home cells, then its columns one after the other from the pack of the cards
    // not at home; cells beyond the pack stay empty.
    static FreecellTable stageDeal(const FreecellStageShape& shape, const FreecellRandom& random);
    // The home cells as the stage starts them.
    static void setStageHomeCells(FreecellTable& table, const FreecellStageShape& shape);
};
