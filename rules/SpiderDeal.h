#pragma once
// The Spider deal: the description of a deal (classic or a stage's) and the random shuffle of the
// 104 cards into home rows, stock rows and columns.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "model/PosInfo_Spider.h"

struct SpiderDealDescription {
    // 1 one suit, 2 two suits, 3 four suits.
    int level = 1;
    // Each decimal digit d is a King-to-Ace run of suit d - 1 that starts at home; 0 for none.
    int completedSuits = 0;
    int stockRows = 5;
    std::array<int, PosInfo_Spider::kColumns> columnCounts{6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    // Time limit, three-star time, two-star time; stages only.
    std::optional<std::array<int, 3>> stageTimes;
};

class SpiderDeal {
public:
    static constexpr int kRowLength = 10;
    static constexpr int kRankDraws = 8;
    static constexpr int kRandomMax = 2147483647;

    static SpiderDealDescription classicDescription(int level);
    // The list form of the stage tables: level, completed suits, stock rows, ten column counts,
    // then optionally the three stage times. Nullopt when it is too short or names no valid level.
    static std::optional<SpiderDealDescription> fromList(const std::vector<int>& list);

    // The completed-suit digits in the order the deal takes them (least significant first).
    static std::vector<int> completedSuitDigits(int completedSuits);

    // Deals a new table: home rows face up, stock rows face down, columns face down but for their
    // last card. `random` gives a uniform integer in 0..kRandomMax. A description that asks for more
    // cards than are left stops dealing when the pack runs out; one that asks for fewer leaves the
    // rest face down at the end of column 9. Null for a level other than 1, 2 and 3.
    static engine::RefPtr<PosInfo_Spider> shuffle(
        const SpiderDealDescription& description, const std::function<int()>& random);
};
