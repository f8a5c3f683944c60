#pragma once
// What every solver answers and how far it may search.
#include <cstdint>
#include <string_view>

enum class SolveVerdict {
    Won,
    // Every position reachable from the deal was searched: no win exists.
    Lost,
    // The budget ran out first.
    Undecided,
};

struct SolveBudget {
    // Distinct positions the search may visit.
    std::uint64_t maxStates = 2'000'000;
    // Wall-clock limit in milliseconds; 0 for none.
    std::uint64_t maxMilliseconds = 0;
};

constexpr std::string_view verdictName(SolveVerdict verdict)
{
    switch (verdict) {
    case SolveVerdict::Won:
        return "won";
    case SolveVerdict::Lost:
        return "lost";
    case SolveVerdict::Undecided:
        break;
    }
    return "undecided";
}
