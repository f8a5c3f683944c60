#pragma once
// The Klondike shuffle on the shared generator: home counts per suit, then the seven columns (a
// count of 100 or more marks a column sorted highest first), the rest to the stock at random.
#include "model/PosInfo_Solitaire.h"

namespace SolitaireShuffle {

constexpr int kSortedColumnMark = 100;

// Fills an empty table; sets the stock count.
void shuffle(PosInfo_Solitaire& table, const int* homeCounts, const int* columnCounts);

} // namespace SolitaireShuffle
