#pragma once
// The line-up item's order, shared by the three games: the numbers from high to low, and among
// equal numbers the card nearer the top of the column first.
#include <vector>

// The old indexes of `numbers` in the order the sorted column is written back from its top.
std::vector<int> kingFirstOrder(const std::vector<int>& numbers);
