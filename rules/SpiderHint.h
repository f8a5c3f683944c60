#pragma once
// The Spider hint search: every run at the bottom of a column that can go onto another column's
// last card, same-suit targets first.
#include <vector>

#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"

struct SpiderHint {
    int fromColumn = -1;
    // Place of the run's top card; the run reaches the bottom of the column.
    int fromPlace = -1;
    int toColumn = -1;
    bool operator==(const SpiderHint&) const = default;
};

class SpiderHintSearch {
public:
    // The hints in the order they are shown. Moves into empty columns are never hinted; at level 1
    // only same-suit targets exist, so the second pass is skipped.
    static std::vector<SpiderHint> findHints(const PosInfo_Spider& table, int level);
    // The place of the top card of the movable run at the bottom of a column; -1 for an empty one.
    static int runTop(const CardRowInfo& column);
    // The hint as the scene lists it: A the run, bottom card first, with its places; B one record
    // naming the target column's last card.
    static engine::RefPtr<StackGameData> hintEntry(const PosInfo_Spider& table, const SpiderHint& hint);
};
