#pragma once
// What every `orvanta solve` game shares: numbers read from the command line, the deals solved on
// a few threads with their lines printed in deal order, and the summary.
#include <charconv>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "rules/SolveBudget.h"

template <typename Number> std::optional<Number> parseSolveNumber(const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The options every game's solve command takes.
struct CommonSolveOptions {
    std::optional<std::uint32_t> seed;
    std::uint32_t count = 1;
    std::optional<int> stage;
    std::string boardsPath;
    std::string savePath;
    SolveBudget budget;
    unsigned threads = 1;
    std::string assetsPath;
};

enum class SolveFlag { Taken, BadValue, NotCommon };

// Reads one of the common flags into `options`; NotCommon leaves the flag to the game.
SolveFlag parseCommonSolveFlag(const std::string& flag, const std::string& value, CommonSolveOptions& options);

struct SolveOutcome {
    SolveVerdict verdict = SolveVerdict::Undecided;
    std::vector<std::string> moves;
    std::uint64_t states = 0;
    // Filled in by the runner.
    double milliseconds = 0;
};

struct SolveRun {
    std::size_t deals = 0;
    unsigned threads = 1;
    // Solves deal k; called from the worker threads.
    std::function<SolveOutcome(std::size_t)> solve;
    // The JSON line of deal k.
    std::function<std::string(std::size_t, const SolveOutcome&)> line;
};

// One line per deal on `out`, a progress bar on a terminal's `err`, then the summary on `err`.
void runSolves(const SolveRun& run, std::ostream& out, std::ostream& err);
