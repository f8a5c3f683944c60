// The rounds a solver runs when it starts over with another order.
#include <gtest/gtest.h>

#include <vector>

#include "rules/SearchRounds.h"

namespace {

// A round can leave the question open in two ways: Exhausted means its share is used up, TimedOut
// that the clock ran out. OutOfPositions means nothing was left to search.
enum class Ends { Won, Exhausted, TimedOut, OutOfPositions };

struct Case {
    const char* name;
    std::uint64_t total;
    int rounds;
    std::uint64_t divisor;
    // How each round ends, and how many positions it took (at most its share).
    std::vector<Ends> ends;
    std::vector<std::uint64_t> taken;
    SolveVerdict verdict;
    std::vector<std::uint64_t> shares;
};

// A share is total / divisor but at least 1, and the last round gets the rest: 100 / 8 gives 12,
// 12, 12 and then 100 - 36 = 64. With a total of 1 the first round takes everything and no second
// one runs.
TEST(SearchRounds, EachRoundGetsItsShareAndTheFirstDecidedRoundEndsTheSearch)
{
    const Case cases[] = {
        {"won in the first round", 100, 2, 2, {Ends::Won}, {7}, SolveVerdict::Won, {50}},
        {"won in the second round with what is left", 100, 2, 2, {Ends::Exhausted, Ends::Won}, {50, 9},
            SolveVerdict::Won, {50, 50}},
        {"a round out of positions proves the loss", 100, 4, 8, {Ends::OutOfPositions}, {3}, SolveVerdict::Lost, {12}},
        {"every round used up", 100, 4, 8, {Ends::Exhausted, Ends::Exhausted, Ends::Exhausted, Ends::Exhausted},
            {12, 12, 12, 64}, SolveVerdict::Undecided, {12, 12, 12, 64}},
        {"the clock stops every round after it", 100, 4, 8, {Ends::TimedOut}, {5}, SolveVerdict::Undecided, {12}},
        {"a budget too small to share still gives each round a position", 1, 2, 2, {Ends::Exhausted}, {1},
            SolveVerdict::Undecided, {1}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> shares;
        const SearchRounds::Outcome outcome
            = SearchRounds::run(c.total, c.rounds, c.divisor, [&](int round, std::uint64_t share) {
                  shares.push_back(share);
                  const auto r = static_cast<std::size_t>(round);
                  // at throws for a round the case does not list, so an extra round fails the
                  // test.
                  const Ends ends = c.ends.at(r);
                  // A round that is neither won nor cut short proves the loss.
                  return SearchRounds::Round{ends == Ends::Won, ends == Ends::Exhausted || ends == Ends::TimedOut,
                      ends == Ends::TimedOut, c.taken.at(r)};
              });
        EXPECT_EQ(outcome.verdict, c.verdict) << c.name;
        EXPECT_EQ(shares, c.shares) << c.name;
        // The outcome counts positions really taken, not shares handed out: 7 and not 50 in the
        // first case.
        std::uint64_t taken = 0;
        for (std::size_t r = 0; r < shares.size(); ++r) {
            taken += c.taken[r];
        }
        EXPECT_EQ(outcome.states, taken) << c.name;
    }
}

} // namespace
