#pragma once
// A search that starts over a few times with another order, each round with its share of the
// budget and the last with what is left: one round that runs out of positions proves the loss.
#include <algorithm>
#include <cstdint>

#include "rules/SolveBudget.h"

namespace SearchRounds {

struct Round {
    bool won = false;
    // The round stopped at its share of the budget (or the clock), not for want of positions.
    bool exhausted = false;
    bool timedOut = false;
    std::uint64_t states = 0;
};

struct Outcome {
    SolveVerdict verdict = SolveVerdict::Undecided;
    std::uint64_t states = 0;
};

// `search(round, states)` runs round `round` from the start with at most `states` positions. Each
// round but the last gets a `1 / shareDivisor` part of `total`.
template <typename Search> Outcome run(std::uint64_t total, int rounds, std::uint64_t shareDivisor, Search&& search)
{
    Outcome outcome;
    for (int round = 0; round < rounds; ++round) {
        const bool last = round + 1 == rounds;
        const std::uint64_t share = last ? total - outcome.states : std::max<std::uint64_t>(total / shareDivisor, 1);
        const Round result = search(round, share);
        outcome.states += result.states;
        if (result.won) {
            outcome.verdict = SolveVerdict::Won;
            return outcome;
        }
        if (!result.exhausted) {
            outcome.verdict = SolveVerdict::Lost;
            return outcome;
        }
        if (outcome.states >= total || result.timedOut) {
            break;
        }
    }
    return outcome;
}

} // namespace SearchRounds
