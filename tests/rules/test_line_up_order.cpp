// The line-up order every game shares: kings first, equal numbers in their order from the top.
#include <gtest/gtest.h>

#include <vector>

#include "rules/LineUpOrder.h"

TEST(LineUpOrder, HighToLowAndStableAmongEquals)
{
    struct Case {
        const char* name;
        std::vector<int> numbers;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"empty column", {}, {}},
        {"one card", {4}, {0}},
        {"already king first", {12, 11, 3}, {0, 1, 2}},
        {"reversed", {0, 5, 12}, {2, 1, 0}},
        {"equal numbers keep their order from the top", {3, 7, 3, 7, 3}, {1, 3, 0, 2, 4}},
        {"a Spider column of two decks", {12, 12, 0, 0, 6}, {0, 1, 4, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kingFirstOrder(c.numbers), c.order) << c.name;
    }
}
