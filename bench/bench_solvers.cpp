// The solvers: a won Klondike deal, and positions searched per second on a deal that is lost.
#include <benchmark/benchmark.h>

#include "engine/Random.h"
#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireSolver.h"

namespace {

KlondikeBoard klondikeDeal(std::uint32_t seed)
{
    static constexpr int kHome[4] = {0, 0, 0, 0};
    static constexpr int kColumns[7] = {1, 2, 3, 4, 5, 6, 7};
    engine::seedSharedRandom(seed);
    const auto table = PosInfo_Solitaire::create();
    SolitaireShuffle::shuffle(*table, kHome, kColumns);
    return klondikeBoardOf(*table, dealtFaceDown(*table));
}

// Seed 6 takes some searching before its win; seed 17 is lost and searched to the end.
void BM_KlondikeSolveWon(benchmark::State& state)
{
    const KlondikeBoard board = klondikeDeal(6);
    for (auto _ : state) {
        const KlondikeSolution solution = solveKlondike(board, {});
        benchmark::DoNotOptimize(solution.moves.data());
        state.counters["states"] = static_cast<double>(solution.states);
    }
}
BENCHMARK(BM_KlondikeSolveWon)->Unit(benchmark::kMillisecond);

void BM_KlondikeSearchRate(benchmark::State& state)
{
    const KlondikeBoard board = klondikeDeal(17);
    std::uint64_t states = 0;
    for (auto _ : state) {
        const KlondikeSolution solution = solveKlondike(board, {200'000, 0});
        states += solution.states;
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KlondikeSearchRate)->Unit(benchmark::kMillisecond);

} // namespace
