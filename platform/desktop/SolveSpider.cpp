/*
 * Turns a `solve spider` command line into a list of named boards and has the shared runner solve
 * them, one JSON line per deal. Control goes one way: the options are parsed and checked, the
 * boards are built up front from a single source, then the runner calls back by deal index to
 * solve a board and to write its line. Parsing and reading report failure as nullopt with the
 * reason in `error`, which the entry point prints before returning 2. Seeded deals draw from one
 * shared generator, so they are dealt in sequence before any worker starts; the callbacks only
 * read the finished list.
 */
#include "platform/desktop/SolveSpider.h"

#include "platform/desktop/SolveRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Plist.h"
#include "engine/Random.h"
#include "model/CardInfo_Spider.h"
#include "persist/SpiderSaveFormat.h"
#include "persist/StageTableFormat.h"
#include "rules/BoardText.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderSolver.h"

namespace {

// `level` is the game's level and not a suit count: 1, 2 and 3 mean one, two and four suits.
// `suitsGiven` remembers that the flag was present, so that `--suits 1`, which equals the default,
// can still be refused beside a stage or a file.
struct SpiderOptions : CommonSolveOptions {
    int level = 1;
    bool suitsGiven = false;
    bool emptyColumnDeal = true;
};

struct SpiderDealToSolve {
    std::string name;
    SpiderBoard board;
};

constexpr const char* kSpiderUsage
    = "usage: orvanta solve spider [--seed N [--count M] [--suits 1|2|4] | --stage N [--seed S] [--count M]\n"
      "                            | --boards FILE | --save FILE] [--budget STATES] [--time-limit MS] [--threads T]\n"
      "                            [--empty-deal on|off] [--assets DIR]\n";

// Reads flag and value pairs from argv[2] on, after the two command words. A flag in last place
// fails before it is even recognised, since none works without a value. Rules between flags wait
// until the loop is over, so the flags can come in any order.
std::optional<SpiderOptions> parseSpiderOptions(int argc, const char* const* argv, std::string& error)
{
    SpiderOptions options;
    options.assetsPath = ORVANTA_SOURCE_ASSETS;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        const auto bad = [&] {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        };
        // The common flags get the first look; only NotCommon reaches the Spider flags below.
        const SolveFlag common = parseCommonSolveFlag(flag, value, options);
        if (common == SolveFlag::BadValue) {
            return bad();
        }
        if (common == SolveFlag::Taken) {
            continue;
        }
        if (flag == "--suits") {
            if (value != "1" && value != "2" && value != "4") {
                return bad();
            }
            options.level = value == "1" ? 1 : value == "2" ? 2 : 3;
            options.suitsGiven = true;
        } else if (flag == "--empty-deal") {
            if (value != "on" && value != "off") {
                return bad();
            }
            options.emptyColumnDeal = value == "on";
        } else {
            error = "unknown option " + flag;
            return std::nullopt;
        }
    }
    const bool files = !options.boardsPath.empty() || !options.savePath.empty();
    // A seed counts as a source only when there is no stage. `--stage 5 --seed 9` gives 1 and
    // passes, `--seed 9 --save F` gives 2 and no source at all gives 0, both refused.
    const int sources = (options.stage ? 1 : 0) + (options.boardsPath.empty() ? 0 : 1)
        + (options.savePath.empty() ? 0 : 1) + (options.seed && !options.stage ? 1 : 0);
    if (sources != 1 || (files && options.seed)) {
        error = "give exactly one of --seed, --stage, --boards and --save (a stage may take a first --seed)";
        return std::nullopt;
    }
    if (options.suitsGiven && (!options.seed || options.stage)) {
        error = "--suits goes with --seed: a stage sets its own suits and a board shows its own";
        return std::nullopt;
    }
    return options;
}

// The game's own deal: the shared generator seeded, then the table's shuffle drawing from it.
SpiderBoard seededBoard(std::uint32_t seed, const SpiderDealDescription& description)
{
    // Seeding again for each board makes a deal depend on its seed alone: seed 7 deals the same
    // cards by itself as it does third in a run that starts at 5.
    engine::seedSharedRandom(seed);
    const auto table
        = SpiderDeal::shuffle(description, [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); });
    return spiderBoardOf(*table, description.level);
}

// A Spider table as the game saves it (the game in progress or a retry deal), faces as saved. The
// game in progress names its level; a retry deal shows it by the suits it holds.
std::optional<SpiderBoard> savedSpiderBoard(const std::string& path, std::string& error)
{
    const auto dictionary = std::filesystem::is_regular_file(path) ? engine::readPlistFile(path) : std::nullopt;
    if (!dictionary) {
        error = "cannot read the save " + path;
        return std::nullopt;
    }
    const persist::DecodedSpiderTable saved = persist::decodeSpiderTable(*dictionary);
    // Checked from left to right: the table must exist before its cards can be counted, and a
    // right count still has to be the right cards.
    if (!saved.table || saved.table->cardCount() != CardInfo_Spider::kCardCount || !saved.table->isDeckIntact()) {
        error = path + " does not hold a whole Spider table";
        return std::nullopt;
    }
    // Only the level whose pack the cards make gives a valid board.
    const int named = saved.counters ? saved.counters->level : 1;
    // The named level goes first and the others follow as a fallback. A save that names level 2
    // but holds four suits fails for 2, 1 and 2 again, then succeeds with 3. Trying a level twice
    // costs only the time.
    for (const int level : {named, 1, 2, 3}) {
        if (SpiderBoard board = spiderBoardOf(*saved.table, level); board.isValid()) {
            return board;
        }
    }
    error = path + " does not hold the pack of a Spider level";
    return std::nullopt;
}

// Builds the whole list in memory before anything is solved, so bad input is reported before the
// first line is printed. The stage branch must stay ahead of the seed branch, because a stage may
// carry a seed too.
std::optional<std::vector<SpiderDealToSolve>> readSpiderDeals(const SpiderOptions& options, std::string& error)
{
    std::vector<SpiderDealToSolve> deals;
    // A stage without `--seed` starts at seed 0.
    const std::uint32_t first = options.seed.value_or(0);
    if (options.stage) {
        std::ifstream file(options.assetsPath + "/stageinfotxt/stagedata2.txt", std::ios::binary);
        if (!file) {
            error = "cannot read the Spider stage table under " + options.assetsPath;
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        auto lines = persist::parseStageTable(text.str());
        persist::padStageLines(lines, persist::stageValueCount(2));
        // Stages count from 1. Stage 0 becomes -1, which turns into a huge unsigned index, so the
        // one bounds check below refuses it together with stages past the end.
        const auto index = static_cast<std::size_t>(*options.stage - 1);
        const auto description = index < lines.size() ? SpiderDeal::fromList(lines[index]) : std::nullopt;
        if (!description) {
            error = "the stage table has no Spider stage " + std::to_string(*options.stage);
            return std::nullopt;
        }
        for (std::uint32_t k = 0; k < options.count; ++k) {
            // Unsigned addition wraps: a first seed of 4294967295 with a count of 2 deals that
            // seed and then seed 0.
            const std::uint32_t seed = first + k;
            deals.push_back({"stage " + std::to_string(*options.stage) + " seed " + std::to_string(seed),
                seededBoard(seed, *description)});
        }
        return deals;
    }
    if (options.seed) {
        const SpiderDealDescription description = SpiderDeal::classicDescription(options.level);
        for (std::uint32_t k = 0; k < options.count; ++k) {
            const std::uint32_t seed = first + k;
            deals.push_back({"seed " + std::to_string(seed), seededBoard(seed, description)});
        }
        return deals;
    }
    // A save gives exactly one board; the count applies only to stages and seeds.
    if (!options.savePath.empty()) {
        auto board = savedSpiderBoard(options.savePath, error);
        if (!board) {
            return std::nullopt;
        }
        deals.push_back({"save " + options.savePath, *board});
        return deals;
    }
    std::ifstream file(options.boardsPath, std::ios::binary);
    // A folder can open as a stream that reads nothing, so it is ruled out here and gets the right
    // message.
    if (!file || std::filesystem::is_directory(options.boardsPath)) {
        error = "cannot read the boards file " + options.boardsPath;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto parsed = BoardText::parseSpider(text.str());
    if (!parsed.error.empty()) {
        error = options.boardsPath + ": " + parsed.error;
        return std::nullopt;
    }
    // Without this check an empty file would run no deals and still return 0.
    if (parsed.boards.empty()) {
        error = options.boardsPath + " holds no board";
        return std::nullopt;
    }
    for (std::size_t k = 0; k < parsed.boards.size(); ++k) {
        deals.push_back({"board " + std::to_string(k + 1), parsed.boards[k]});
    }
    return deals;
}

// Runs on the worker threads, so it works from its const arguments and its own locals only. Moves
// become text here, and the time stays 0 for the runner to fill in.
SolveOutcome solveSpiderDeal(const SpiderDealToSolve& deal, const SpiderOptions& options)
{
    const SpiderSolution solution = solveSpider(deal.board, options.budget, options.emptyColumnDeal);
    // The values follow the field order of SolveOutcome: verdict, moves, states. Reordering that
    // struct means changing this line.
    SolveOutcome outcome{solution.verdict, {}, solution.states};
    for (const SpiderMove& move : solution.moves) {
        outcome.moves.push_back(describeMove(move));
    }
    return outcome;
}

// nlohmann::json keeps its keys sorted, so a line prints deal, game, moves, ms, states, suits,
// verdict whatever the order of assignment here.
std::string spiderJsonLine(const SpiderDealToSolve& deal, const SolveOutcome& outcome)
{
    nlohmann::json line;
    line["game"] = "spider";
    line["deal"] = deal.name;
    // Back from level to suit count: 3 prints as 4, while 1 and 2 already match.
    line["suits"] = deal.board.level == 3 ? 4 : deal.board.level;
    line["verdict"] = std::string(verdictName(outcome.verdict));
    line["moves"] = outcome.moves;
    line["states"] = outcome.states;
    // Adding a half before the cut rounds to the nearest millisecond: 12.6 becomes 13.1 and prints
    // as 13.
    line["ms"] = static_cast<long long>(outcome.milliseconds + 0.5);
    return line.dump();
}

} // namespace

const char* spiderSolveUsage()
{
    return kSpiderUsage;
}

// The usage text follows only a bad command line; unreadable input gets its message alone. The
// verdicts do not affect the exit code, so an undecided deal still ends in 0.
int runSpiderSolve(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    std::string error;
    const auto options = parseSpiderOptions(argc, argv, error);
    if (!options) {
        err << "orvanta solve: " << error << "\n" << kSpiderUsage;
        return 2;
    }
    const auto deals = readSpiderDeals(*options, error);
    if (!deals) {
        err << "orvanta solve: " << error << "\n";
        return 2;
    }

    // Both callbacks hold references to `deals` and `options`, so these locals must stay alive and
    // unchanged while the runner works.
    runSolves({deals->size(), options->threads, [&](std::size_t k) { return solveSpiderDeal((*deals)[k], *options); },
                  [&](std::size_t k, const SolveOutcome& outcome) { return spiderJsonLine((*deals)[k], outcome); }},
        out, err);
    return 0;
}
