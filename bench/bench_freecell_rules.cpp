// FreeCell: the hint search on a busy table, and the rules a solver leans on most.
#include <benchmark/benchmark.h>

#include <random>

#include "rules/FreecellDeal.h"
#include "rules/FreecellHint.h"
#include "rules/FreecellRules.h"

namespace {

// Of many tables reached by random taps from random deals (free cells and empty columns in use),
// the one with the most hints: the search then walks long runs onto many columns.
FreecellTable busyTable()
{
    std::mt19937 random(14);
    const FreecellRandom draw = [&random] { return static_cast<int>(random() & 0x7fffffffu); };
    FreecellTable best;
    std::size_t bestHints = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        FreecellTable table = FreecellDeal::classicDeal(draw);
        FreecellRecord lastMoved;
        for (int step = 0; step < 60; ++step) {
            const int column = static_cast<int>(random() % 8);
            const int row = static_cast<int>(random() % 20);
            const FreecellRun run = FreecellRules::pickUp(table, column, row);
            if (!run.empty() && FreecellRules::tapMove(table, run, lastMoved)) {
                while (auto home = FreecellRules::autoHomeMove(table)) {
                    FreecellRules::applyMove(table, *home);
                }
            }
        }
        const std::size_t hints = FreecellHint::findHints(table).size();
        if (hints > bestHints) {
            bestHints = hints;
            best = table;
        }
    }
    return best;
}

void BM_FreecellHintSearch(benchmark::State& state)
{
    const FreecellTable table = busyTable();
    std::size_t hints = 0;
    for (auto _ : state) {
        auto found = FreecellHint::findHints(table);
        hints = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hints"] = static_cast<double>(hints);
    state.counters["emptyFreeCells"] = FreecellRules::emptyFreeCells(table);
    state.counters["emptyColumns"] = FreecellRules::emptyColumns(table);
}
BENCHMARK(BM_FreecellHintSearch)->Unit(benchmark::kMicrosecond);

// A tap, its automatic home moves and the undo of all of them: one step of a solver's search.
void BM_FreecellTapHomeUndo(benchmark::State& state)
{
    const FreecellTable start = busyTable();
    for (auto _ : state) {
        FreecellTable table = start;
        FreecellRecord lastMoved;
        std::vector<FreecellEntry> entries;
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const FreecellRecord last = FreecellRules::lastCard(table, column);
            if (auto entry = FreecellRules::tapMove(table, FreecellRules::pickUp(table, column, last.row), lastMoved)) {
                entries.push_back(*entry);
                while (auto home = FreecellRules::autoHomeMove(table)) {
                    FreecellRules::applyMove(table, *home);
                    entries.push_back(*home);
                }
            }
        }
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            FreecellRules::applyUndo(table, *entry);
        }
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_FreecellTapHomeUndo)->Unit(benchmark::kMicrosecond);

} // namespace
