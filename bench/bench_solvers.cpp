// The solvers: a won Klondike deal, and positions searched per second on a deal that is lost;
// Spider's one-suit win, its search rate and its solvable share at each suit count, and its stage
// screening;
// FreeCell's first hundred numbered deals, and deal 11982 searched to its proof of loss.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "persist/StageTableFormat.h"
#include "rules/FreecellNumberedDeal.h"
#include "rules/FreecellSolver.h"
#include "rules/FreecellStageDeal.h"
#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireSolver.h"
#include "rules/SolitaireStageDeal.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderSolver.h"
#include "rules/SpiderStageDeal.h"

namespace {

// Benchmarks the Klondike, Spider and FreeCell solvers, and the screening that looks for winnable
// stage deals. The klondikeDeal and spiderDeal helpers turn a seed into a solver board, while
// stageLines loads the stage tables for the screening runs. Seeded deals go through the shared
// random generator, so it has to be seeded right before each deal for the cards to repeat. Solver
// runs report states, rates or shares of verdicts; screening runs time each stage themselves and
// report the slowest one and the average number of draws.
KlondikeBoard klondikeDeal(std::uint32_t seed)
{
    static constexpr int kHome[4] = {0, 0, 0, 0};
    static constexpr int kColumns[7] = {1, 2, 3, 4, 5, 6, 7};
    // Seeding comes before the shuffle, which otherwise would depend on whatever drew from the
    // shared generator earlier.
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
        // Assigned, not added up: the counter shows the states of a single solve, however many
        // iterations run.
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
        // Summed over all iterations because kIsRate divides the total by the elapsed time: 4
        // iterations of 50,000 states in 0.5 s would show 400,000 states/s.
        states += solution.states;
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KlondikeSearchRate)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Reads one game's stage table: the callers use 0 for FreeCell, 1 for Klondike and 2 for Spider.
// Binary mode hands the parser the bytes unchanged, line endings included. Lines are padded before
// they are returned, since the Klondike screening takes raw pointers into them, one starting at
// index 4. A file that cannot be opened gives the parser empty text; no error is raised here.
std::vector<persist::StageLine> stageLines(int game)
{
    std::ifstream file(std::string(ORVANTA_BENCH_ASSETS) + "/stageinfotxt/stagedata" + std::to_string(game) + ".txt",
        std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    auto lines = persist::parseStageTable(text.str());
    persist::padStageLines(lines, persist::stageValueCount(game));
    return lines;
}

std::vector<persist::StageLine> klondikeStages()
{
    return stageLines(1);
}

// The first deal of every stage: the slowest screening is what a player could wait for.
void BM_KlondikeStageScreening(benchmark::State& state)
{
    const auto stages = klondikeStages();
    // These three run across all iterations, so slowest is the worst single deal of the whole run,
    // not an average.
    double slowest = 0;
    int draws = 0;
    int deals = 0;
    for (auto _ : state) {
        for (std::size_t stage = 0; stage < stages.size(); ++stage) {
            // The stage index is the seed, so each pass screens the same deals and the passes
            // differ only in timing.
            engine::seedSharedRandom(static_cast<std::uint32_t>(stage));
            const auto table = PosInfo_Solitaire::create();
            // The clock starts after seeding and creating the table, so slowest covers the
            // screening call alone. The benchmark's own time includes the setup too.
            const auto started = std::chrono::steady_clock::now();
            draws += SolitaireStageDeal::shuffleWinnable(*table, stages[stage].data(), stages[stage].data() + 4);
            slowest = std::max(
                slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            ++deals;
        }
    }
    state.counters["slowest_ms"] = slowest;
    // The cast keeps the fraction: 450 draws over 300 deals give 1.5, where integer division would
    // give 1.
    state.counters["draws_per_deal"] = static_cast<double>(draws) / deals;
}
BENCHMARK(BM_KlondikeStageScreening)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FreecellStageScreening(benchmark::State& state)
{
    const auto stages = stageLines(0);
    // Draws from the same shared generator that the loop seeds for each stage, which is what makes
    // the deals repeat.
    const FreecellRandom random = [] { return engine::randomIntInRange(0, INT_MAX); };
    double slowest = 0;
    int draws = 0;
    int deals = 0;
    for (auto _ : state) {
        for (std::size_t stage = 0; stage < stages.size(); ++stage) {
            const auto shape = FreecellDeal::stageShape(stages[stage]);
            // A line without a shape is left out of deals as well, so it does not pull the average
            // down. Seeds follow the stage index, so skipping one line leaves the other stages'
            // deals as they were.
            if (!shape) {
                continue;
            }
            engine::seedSharedRandom(static_cast<std::uint32_t>(stage));
            const auto started = std::chrono::steady_clock::now();
            // Filled in through the pointer passed to dealWinnable and reset for each stage, so
            // draws adds up one deal at a time.
            int used = 0;
            benchmark::DoNotOptimize(FreecellStageDeal::dealWinnable(*shape, random, &used));
            slowest = std::max(
                slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            draws += used;
            ++deals;
        }
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["draws_per_deal"] = static_cast<double>(draws) / deals;
}
BENCHMARK(BM_FreecellStageScreening)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// The level is not the number of suits: level 1 is the one-suit game and level 3 the four-suit
// game. The same level has to go to both the shuffle and spiderBoardOf, so that the board is read
// with the suits it was dealt with.
SpiderBoard spiderDeal(std::uint32_t seed, int level)
{
    engine::seedSharedRandom(seed);
    const auto table = SpiderDeal::shuffle(
        SpiderDeal::classicDescription(level), [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); });
    return spiderBoardOf(*table, level);
}

// A seeded one-suit deal solved from the start, and positions searched per second on a four-suit
// deal the budget stops.
void BM_SpiderSolveOneSuit(benchmark::State& state)
{
    const SpiderBoard board = spiderDeal(5, 1);
    for (auto _ : state) {
        const SpiderSolution solution = solveSpider(board, {});
        benchmark::DoNotOptimize(solution.moves.data());
        state.counters["states"] = static_cast<double>(solution.states);
        // Shows whether the states counted above led to a win or to a search that ended without
        // one.
        state.counters["won"] = solution.verdict == SolveVerdict::Won ? 1 : 0;
    }
}
BENCHMARK(BM_SpiderSolveOneSuit)->Unit(benchmark::kMillisecond);

void BM_SpiderSearchRate(benchmark::State& state)
{
    const SpiderBoard board = spiderDeal(1, 3);
    std::uint64_t states = 0;
    for (auto _ : state) {
        const SpiderSolution solution = solveSpider(board, {200'000, 0});
        states += solution.states;
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpiderSearchRate)->Unit(benchmark::kMillisecond);

// The share won and the time per deal over a run of seeded deals at each suit count.
void BM_SpiderSolvableShare(benchmark::State& state)
{
    // Comes from Arg(1), Arg(2) and Arg(3) at the registration, each of which is a separate run
    // with its own counters.
    const int level = static_cast<int>(state.range(0));
    constexpr std::uint32_t kDeals = 20;
    double won = 0;
    double undecided = 0;
    std::vector<double> times;
    for (auto _ : state) {
        for (std::uint32_t seed = 1; seed <= kDeals; ++seed) {
            const SpiderBoard board = spiderDeal(seed, level);
            // Started after the deal is built, so times holds solver time only.
            const auto started = std::chrono::steady_clock::now();
            const SpiderSolution solution = solveSpider(board, {200'000, 0});
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            won += solution.verdict == SolveVerdict::Won ? 1 : 0;
            undecided += solution.verdict == SolveVerdict::Undecided ? 1 : 0;
        }
    }
    // Both percentiles below are read by index, so the times have to be in order first.
    std::sort(times.begin(), times.end());
    state.counters["won_share"] = won / static_cast<double>(times.size());
    state.counters["undecided_share"] = undecided / static_cast<double>(times.size());
    // With one iteration there are 20 times, and index 10 is the upper of the two middle ones.
    state.counters["median_ms"] = times[times.size() / 2];
    // For 20 times the index is 20 * 99 / 100 = 19, the last one, so p99 is then simply the
    // slowest deal. Multiplying first matters, as 99 / 100 alone would be 0 in integers.
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
}
BENCHMARK(BM_SpiderSolvableShare)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first deal of every Spider stage, with the empty-column setting on (the default) and off.
void BM_SpiderStageScreening(benchmark::State& state)
{
    // Arg(1) turns the setting on and Arg(0) turns it off. Both runs use the same seeds, so their
    // counters can be compared.
    const bool emptyColumnDeal = state.range(0) != 0;
    const auto stages = stageLines(2);
    const auto random = [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); };
    double slowest = 0;
    int slowestStage = 0;
    int draws = 0;
    int deals = 0;
    for (auto _ : state) {
        for (std::size_t stage = 0; stage < stages.size(); ++stage) {
            const auto description = SpiderDeal::fromList(stages[stage]);
            if (!description) {
                continue;
            }
            engine::seedSharedRandom(static_cast<std::uint32_t>(stage));
            const auto started = std::chrono::steady_clock::now();
            int used = 0;
            benchmark::DoNotOptimize(SpiderStageDeal::dealWinnable(*description, random, emptyColumnDeal, &used));
            const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // Strictly greater, so the first of equal times keeps its stage. The stored number is
            // the index plus one: index 0 is reported as stage 1, and 0 means no stage was timed.
            if (ms > slowest) {
                slowest = ms;
                slowestStage = static_cast<int>(stage) + 1;
            }
            draws += used;
            ++deals;
        }
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_stage"] = slowestStage;
    state.counters["draws_per_deal"] = static_cast<double>(draws) / deals;
}
BENCHMARK(BM_SpiderStageScreening)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FreecellSolveNumberedDeals(benchmark::State& state)
{
    // Dealt before the loop, so only solving is timed.
    std::vector<FreecellTable> deals;
    for (std::uint32_t number = 1; number <= 100; ++number) {
        deals.push_back(FreecellNumberedDeal::deal(number));
    }
    std::uint64_t states = 0;
    int won = 0;
    for (auto _ : state) {
        for (const FreecellTable& deal : deals) {
            const FreecellSolution solution = solveFreecell(deal, {});
            states += solution.states;
            won += solution.verdict == SolveVerdict::Won ? 1 : 0;
        }
    }
    // Each iteration solves the whole list, so 5 iterations count 500 deals; in 2 s that would be
    // 250 deals/s.
    state.counters["deals/s"]
        = benchmark::Counter(static_cast<double>(deals.size() * state.iterations()), benchmark::Counter::kIsRate);
    // The wins add up over the iterations too, so they are divided by the same product: 5 passes
    // with 99 wins each give 495 / 500 = 0.99.
    state.counters["won_share"] = static_cast<double>(won) / static_cast<double>(deals.size() * state.iterations());
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreecellSolveNumberedDeals)->Unit(benchmark::kMillisecond);

// The one lost deal among the first 32,000: every position reachable from it is searched.
void BM_FreecellProveDeal11982Lost(benchmark::State& state)
{
    const FreecellTable deal = FreecellNumberedDeal::deal(11982);
    for (auto _ : state) {
        // No 200'000 limit here, unlike the rate benchmarks: a search that is cut short proves
        // nothing.
        const FreecellSolution solution = solveFreecell(deal, {});
        if (solution.verdict != SolveVerdict::Lost) {
            state.SkipWithError("deal 11982 was not proved lost");
        }
        state.counters["states"] = static_cast<double>(solution.states);
    }
}
BENCHMARK(BM_FreecellProveDeal11982Lost)->Unit(benchmark::kMillisecond);

} // namespace
