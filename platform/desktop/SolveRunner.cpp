/*
 * Spreads a numbered set of deals over threads, prints their result lines in deal order and ends
 * with a summary on the error stream; it also parses the flags that solve commands share.
 * runSolves knows nothing of the games: SolveRun supplies the functions that solve a deal and
 * format its line. Threads take indexes from an atomic counter and search without the lock, then
 * store, print and count results under it.
 */
#include "platform/desktop/SolveRunner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

void drawProgress(std::ostream& err, std::size_t done, std::size_t total)
{
    constexpr int kWidth = 40;
    // Only whole cells are drawn: 13 of 52 deals fill 40 * 13 / 52 = 10 of them. A total of 0 is
    // raised to 1 to avoid dividing by zero.
    const int filled = static_cast<int>(kWidth * done / std::max<std::size_t>(total, 1));
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/" << total << std::flush;
}

// Picks the nearest entry of a sorted copy without averaging: for four values and a share of 0.5,
// 0.5 * 3 + 0.5 gives index 2, the third value. An empty list gives 0, as for solution lengths
// when no deal was won.
double percentile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

void runSolves(const SolveRun& run, std::ostream& out, std::ostream& err)
{
    std::vector<std::optional<SolveOutcome>> outcomes(run.deals);
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::size_t printed = 0;
    std::size_t finished = 0;
    // The bar is drawn only when err is the real standard error and leads to a terminal, so a
    // redirected log does not fill up with it.
    const bool terminal = &err == &std::cerr && isatty(STDERR_FILENO);
    const auto work = [&] {
        for (std::size_t k; (k = next++) < run.deals;) {
            const auto started = std::chrono::steady_clock::now();
            SolveOutcome outcome = run.solve(k);
            outcome.milliseconds
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            const std::lock_guard<std::mutex> guard(lock);
            // If deal 2 finishes first, it is kept here unprinted; deal 0 then prints alone, and
            // deal 1 prints itself and deal 2.
            outcomes[k] = std::move(outcome);
            ++finished;
            // Lines go out in deal order, whichever thread finishes first.
            while (printed < outcomes.size() && outcomes[printed]) {
                out << run.line(printed, *outcomes[printed]) << "\n";
                ++printed;
            }
            out.flush();
            if (terminal) {
                drawProgress(err, finished, run.deals);
            }
        }
    };
    std::vector<std::thread> workers;
    // Counting starts at 1 because the calling thread works too: 4 threads and 2 deals start one
    // extra worker.
    for (unsigned t = 1; t < std::min<std::size_t>(run.threads, run.deals); ++t) {
        workers.emplace_back(work);
    }
    work();
    for (auto& worker : workers) {
        worker.join();
    }
    if (terminal) {
        err << "\n";
    }

    std::size_t won = 0;
    std::size_t lost = 0;
    std::vector<double> times;
    std::vector<double> lengths;
    for (const auto& outcome : outcomes) {
        // Every index was taken and every thread joined, so each outcome is set and needs no test.
        times.push_back(outcome->milliseconds);
        if (outcome->verdict == SolveVerdict::Won) {
            ++won;
            lengths.push_back(static_cast<double>(outcome->moves.size()));
        } else if (outcome->verdict == SolveVerdict::Lost) {
            ++lost;
        }
    }
    const double total = static_cast<double>(outcomes.size());
    err << "orvanta solve: " << outcomes.size() << " deals: " << won << " won (" << 100.0 * won / total << " %), "
        << lost << " lost, " << outcomes.size() - won - lost << " undecided; ms per deal median "
        << percentile(times, 0.5) << ", p99 " << percentile(times, 0.99) << "; median solution "
        << percentile(lengths, 0.5) << " moves\n";
}

// NotCommon lets the caller try its own flags, while BadValue tells it to report this one.
SolveFlag parseCommonSolveFlag(const std::string& flag, const std::string& value, CommonSolveOptions& options)
{
    if (flag == "--seed") {
        options.seed = parseSolveNumber<std::uint32_t>(value);
        return options.seed ? SolveFlag::Taken : SolveFlag::BadValue;
    }
    if (flag == "--count") {
        const auto count = parseSolveNumber<std::uint32_t>(value);
        if (!count || *count == 0) {
            return SolveFlag::BadValue;
        }
        options.count = *count;
    } else if (flag == "--stage") {
        const auto stage = parseSolveNumber<int>(value);
        if (!stage || *stage < 1 || *stage > 100) {
            return SolveFlag::BadValue;
        }
        options.stage = stage;
    } else if (flag == "--boards") {
        options.boardsPath = value;
    } else if (flag == "--save") {
        options.savePath = value;
    } else if (flag == "--budget") {
        const auto states = parseSolveNumber<std::uint64_t>(value);
        if (!states || *states == 0) {
            return SolveFlag::BadValue;
        }
        options.budget.maxStates = *states;
    } else if (flag == "--time-limit") {
        // Zero is accepted here, unlike for --budget, --count and --threads.
        const auto milliseconds = parseSolveNumber<std::uint64_t>(value);
        if (!milliseconds) {
            return SolveFlag::BadValue;
        }
        options.budget.maxMilliseconds = *milliseconds;
    } else if (flag == "--threads") {
        const auto threads = parseSolveNumber<unsigned>(value);
        if (!threads || *threads == 0 || *threads > 256) {
            return SolveFlag::BadValue;
        }
        options.threads = *threads;
    } else if (flag == "--assets") {
        options.assetsPath = value;
    } else {
        return SolveFlag::NotCommon;
    }
    return SolveFlag::Taken;
}
