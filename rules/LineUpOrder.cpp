#include "rules/LineUpOrder.h"

#include <algorithm>

std::vector<int> kingFirstOrder(const std::vector<int>& numbers)
{
    std::vector<int> order(numbers.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = static_cast<int>(k);
    }
    // Stable, so equal numbers keep their order from the top.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return numbers[static_cast<std::size_t>(a)] > numbers[static_cast<std::size_t>(b)]; });
    return order;
}
