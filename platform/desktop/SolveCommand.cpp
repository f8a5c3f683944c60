/*
 * Turns a solve command line into a list of Klondike or FreeCell boards, then prints either one
 * JSON result per deal or the boards themselves. runSolveCommand answers help first and hands
 * spider to its own runner; otherwise parseOptions settles on one source, readDeals builds the
 * whole list, and runSolves calls back into solveDeal and jsonLine. Dealing uses a shared random
 * generator reseeded for each deal, so the list is finished before solver threads start. The
 * parsing and reading helpers report trouble by returning nothing and filling an error string,
 * which leads to exit code 2.
 */
#include "platform/desktop/SolveCommand.h"

#include "platform/desktop/SolveRunner.h"
#include "platform/desktop/SolveSpider.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Plist.h"
#include "engine/Random.h"
#include "model/PosInfo_Solitaire.h"
#include "persist/FreecellSaveFormat.h"
#include "persist/SolitaireSaveFormat.h"
#include "persist/StageTableFormat.h"
#include "rules/BoardText.h"
#include "rules/FreecellDeal.h"
#include "rules/FreecellNumberedDeal.h"
#include "rules/FreecellRecords.h"
#include "rules/FreecellSolver.h"
#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireSolver.h"

namespace {

// Adds what these two games need to the options that parseCommonSolveFlag fills in. parseOptions
// returns it only after checking that one source of deals was named, and the readers rely on that.
struct SolveOptions : CommonSolveOptions {
    std::string game;
    // FreeCell's classic numbered deals.
    std::optional<std::uint32_t> deal;
    int draw = 1;
    // The deals as board text instead of solving them, for another solver's side-by-side run.
    bool writeBoards = false;
    // FreeCell under the usual rules instead of the table's forced home moves, for comparison.
    FreecellHomeMoves homeMoves = FreecellHomeMoves::Forced;
};

// The alternative held in board, not the game name in the options, decides which solver and text
// writer a deal gets. The name says where the deal came from and appears in the output.
struct Deal {
    std::string name;
    std::variant<KlondikeBoard, FreecellTable> board;
};

using Outcome = SolveOutcome;

constexpr const char* kUsage
    = "usage: orvanta solve klondike [--seed N [--count M] | --stage N [--seed N] [--count M] | --save FILE |\n"
      "                               --boards FILE] [--draw 1|3]\n"
      "       orvanta solve freecell [--seed N [--count M] | --deal N [--count M] | --stage N [--seed N] [--count M]\n"
      "                               | --save FILE | --boards FILE] [--home-moves forced|optional]\n"
      "       [--budget STATES] [--time-limit MS] [--threads T] [--assets DIR] [--write-boards]\n";

// Offers each flag that takes a value to parseCommonSolveFlag before trying those known here. The
// first mistake ends parsing with error filled in. Checks that compare several options wait until
// after the loop, so flags may come in any order.
std::optional<SolveOptions> parseOptions(int argc, const char* const* argv, std::string& error)
{
    SolveOptions options;
    options.assetsPath = ORVANTA_SOURCE_ASSETS;
    if (argc < 2) {
        error = "name a game";
        return std::nullopt;
    }
    options.game = argv[1];
    if (options.game != "klondike" && options.game != "freecell") {
        error = "unknown game " + options.game + " (klondike, freecell or spider)";
        return std::nullopt;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        // Handled before the value check because it takes none: as the last argument it would be
        // refused, and elsewhere it would swallow the flag after it.
        if (flag == "--write-boards") {
            options.writeBoards = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        const auto bad = [&] {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        };
        const SolveFlag common = parseCommonSolveFlag(flag, value, options);
        if (common == SolveFlag::BadValue) {
            return bad();
        }
        if (common == SolveFlag::Taken) {
            continue;
        }
        if (flag == "--deal") {
            const auto number = parseSolveNumber<std::uint32_t>(value);
            // The game is checked before the number, so a Klondike command line learns that the
            // flag itself does not fit, even when its value is malformed too.
            if (options.game != "freecell") {
                error = "--deal names FreeCell's numbered deals";
                return std::nullopt;
            }
            if (!number || *number < FreecellNumberedDeal::kFirst || *number > FreecellNumberedDeal::kLast) {
                return bad();
            }
            options.deal = number;
        } else if (flag == "--home-moves") {
            if (options.game != "freecell" || (value != "forced" && value != "optional")) {
                return bad();
            }
            options.homeMoves = value == "forced" ? FreecellHomeMoves::Forced : FreecellHomeMoves::Optional;
        } else if (flag == "--draw") {
            if (value != "1" && value != "3") {
                return bad();
            }
            options.draw = value == "1" ? 1 : 3;
        } else {
            error = "unknown option " + flag;
            return std::nullopt;
        }
    }
    // A stage may take a first seed; alone, --seed deals classic games.
    const int sources = (options.seed && !options.stage ? 1 : 0) + (options.stage ? 1 : 0) + (options.deal ? 1 : 0)
        + (options.boardsPath.empty() ? 0 : 1) + (options.savePath.empty() ? 0 : 1);
    // With --stage 5 --seed 7 the seed is not counted, so the sum is 1 and passes. --seed 7 --deal
    // 1 gives 2 and a line without a source gives 0; both are refused. The readers take their last
    // source for granted, so this must hold.
    if (sources != 1) {
        error = options.game == "freecell" ? "give exactly one of --seed, --deal, --stage, --save and --boards"
                                           : "give exactly one of --seed, --stage, --save and --boards";
        return std::nullopt;
    }
    // The last deal is the first plus count minus one: starting at kLast, a count of 1 passes and
    // 2 is refused. The sum is made in 64 bits because in 32 a large count could wrap round to a
    // small number and pass.
    if (options.deal && static_cast<std::uint64_t>(*options.deal) + options.count - 1 > FreecellNumberedDeal::kLast) {
        error = "the numbered deals end at " + std::to_string(FreecellNumberedDeal::kLast);
        return std::nullopt;
    }
    return options;
}

// Seeds the shared generator just before shuffling, so a board depends on its seed and counts and
// not on what was dealt earlier. The counts arrive as bare pointers, so the caller must supply
// enough values.
KlondikeBoard shuffledBoard(std::uint32_t seed, const int* homeCounts, const int* columnCounts)
{
    engine::seedSharedRandom(seed);
    const auto table = PosInfo_Solitaire::create();
    SolitaireShuffle::shuffle(*table, homeCounts, columnCounts);
    return klondikeBoardOf(*table, dealtFaceDown(*table));
}

// The number source handed to FreecellDeal. It has no state of its own, so callers seed the shared
// generator right before each deal.
int drawFromSharedRandom()
{
    return engine::randomIntInRange(0, 0x7fffffff);
}

std::optional<std::string> readFile(const std::string& path)
{
    // An empty file gives empty text, not a failure. The directory test is needed because some
    // systems let a stream open a directory, which would then pass for an empty file.
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path)) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A FreeCell game in progress as the game saves it, taken only when the game would continue it.
std::optional<FreecellTable> savedFreecellTable(const std::string& path, std::string& error)
{
    const auto dictionary = std::filesystem::is_regular_file(path) ? engine::readPlistFile(path) : std::nullopt;
    if (!dictionary) {
        error = "cannot read the save " + path;
        return std::nullopt;
    }
    // The grid handed in carries the nothing-saved value that the check below looks for, so a grid
    // left as it was is refused instead of becoming a table.
    const persist::DecodedFreecellSave saved
        = persist::decodeFreecellSave(*dictionary, makeFreecellGrid(kFreecellNothingSaved));
    // The time must be at least zero and below the limit; a game saved exactly at the limit is
    // refused. Only a grid with an intact deck reaches fromGrid.
    if (!saved.time || *saved.time < 0 || *saved.time >= persist::kFreecellTimeLimit || !saved.undoCount
        || !saved.undoReadable || isFreecellNothingSaved(saved.grid) || !isFreecellDeckIntact(saved.grid)) {
        error = path + " does not hold a FreeCell game in progress";
        return std::nullopt;
    }
    return freecell::fromGrid(saved.grid);
}

// Tries save, seed, numbered deal and stage in turn, then reads the boards file without a test,
// since parseOptions lets exactly one source through. The count applies to dealt games only: a
// save gives one deal, a boards file as many as it holds.
std::optional<std::vector<Deal>> readFreecellDeals(const SolveOptions& options, std::string& error)
{
    if (!options.savePath.empty()) {
        auto table = savedFreecellTable(options.savePath, error);
        if (!table) {
            return std::nullopt;
        }
        return std::vector<Deal>{{"save " + options.savePath, *table}};
    }
    std::vector<Deal> deals;
    if (options.seed && !options.stage) {
        for (std::uint32_t k = 0; k < options.count; ++k) {
            const std::uint32_t seed = *options.seed + k;
            // Reseeding for each deal keeps it independent of its neighbours: the third deal of
            // --seed 10 --count 3 is the one --seed 12 gives alone.
            engine::seedSharedRandom(seed);
            deals.push_back({"seed " + std::to_string(seed), FreecellDeal::classicDeal(drawFromSharedRandom)});
        }
        return deals;
    }
    if (options.deal) {
        for (std::uint32_t k = 0; k < options.count; ++k) {
            const std::uint32_t number = *options.deal + k;
            deals.push_back({"deal " + std::to_string(number), FreecellNumberedDeal::deal(number)});
        }
        return deals;
    }
    if (options.stage) {
        const auto text = readFile(options.assetsPath + "/stageinfotxt/stagedata0.txt");
        if (!text) {
            error = "cannot read the FreeCell stage table under " + options.assetsPath;
            return std::nullopt;
        }
        auto lines = persist::parseStageTable(*text);
        persist::padStageLines(lines, persist::stageValueCount(0));
        const auto index = static_cast<std::size_t>(*options.stage - 1);
        const auto shape = index < lines.size() ? FreecellDeal::stageShape(lines[index]) : std::nullopt;
        if (!shape) {
            error = "the stage table has no stage " + std::to_string(*options.stage);
            return std::nullopt;
        }
        for (std::uint32_t k = 0; k < options.count; ++k) {
            // Without --seed the seeds start at 0: --stage 5 --count 3 gives stage 5 with seeds 0,
            // 1 and 2, all dealt to the same shape.
            const std::uint32_t seed = options.seed.value_or(0) + k;
            engine::seedSharedRandom(seed);
            deals.push_back({"stage " + std::to_string(*options.stage) + " seed " + std::to_string(seed),
                FreecellDeal::stageDeal(*shape, drawFromSharedRandom)});
        }
        return deals;
    }
    const auto text = readFile(options.boardsPath);
    if (!text) {
        error = "cannot read the boards file " + options.boardsPath;
        return std::nullopt;
    }
    auto parsed = BoardText::parseFreecell(*text);
    if (!parsed.error.empty()) {
        error = options.boardsPath + ": " + parsed.error;
        return std::nullopt;
    }
    for (std::size_t k = 0; k < parsed.boards.size(); ++k) {
        deals.push_back({"board " + std::to_string(k + 1), parsed.boards[k]});
    }
    return deals;
}

// A Klondike game in progress as the game saves it: the table and the faces of its field cards.
std::optional<KlondikeBoard> savedBoard(const std::string& path, std::string& error)
{
    const auto dictionary = std::filesystem::is_regular_file(path) ? engine::readPlistFile(path) : std::nullopt;
    if (!dictionary) {
        error = "cannot read the save " + path;
        return std::nullopt;
    }
    const persist::DecodedSolitaireTable saved = persist::decodeSolitaireTable(*dictionary);
    if (!saved.table || saved.table->cardCount() != 52 || !saved.table->isDeckIntact()) {
        error = path + " does not hold a whole Klondike table";
        return std::nullopt;
    }
    // The save lists face-up cards, while the board wants the number of face-down cards leading
    // each column. In a column of five with the last two listed, the count passes rows 0, 1 and 2
    // and stops at 3.
    std::array<int, KlondikeBoard::kColumns> faceDown{};
    for (int column = 0; column < KlondikeBoard::kColumns; ++column) {
        const auto& cells = saved.table->m_CFieldCell[column];
        const auto shown = [&](int row) {
            return std::any_of(saved.faceUpCards.begin(), saved.faceUpCards.end(),
                [&](const auto& card) { return card->isEqualCardInfo(cells[row].get()); });
        };
        // The column is taken to end at its first cell without a card. Testing the row bound first
        // keeps a full column from being read past kRows. An empty column gives 0, and faceDown
        // then stays 0 too.
        int count = 0;
        while (count < PosInfo_Solitaire::kRows && cells[count]->isCardInfo()) {
            ++count;
        }
        // The last card always shows; above it the face-down cards lead the column.
        while (faceDown[column] + 1 < count && !shown(faceDown[column])) {
            ++faceDown[column];
        }
    }
    return klondikeBoardOf(*saved.table, faceDown);
}

// Sends FreeCell to its own reader and builds the Klondike list here, under the same rule that one
// source is set, so the boards file is what remains at the end.
std::optional<std::vector<Deal>> readDeals(const SolveOptions& options, std::string& error)
{
    if (options.game == "freecell") {
        return readFreecellDeals(options, error);
    }
    std::vector<Deal> deals;
    if (options.seed && !options.stage) {
        static constexpr int kHome[4] = {0, 0, 0, 0};
        static constexpr int kColumns[7] = {1, 2, 3, 4, 5, 6, 7};
        for (std::uint32_t k = 0; k < options.count; ++k) {
            const std::uint32_t seed = *options.seed + k;
            deals.push_back({"seed " + std::to_string(seed), shuffledBoard(seed, kHome, kColumns)});
        }
        return deals;
    }
    if (options.stage) {
        std::ifstream file(options.assetsPath + "/stageinfotxt/stagedata1.txt", std::ios::binary);
        if (!file) {
            error = "cannot read the Klondike stage table under " + options.assetsPath;
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        auto lines = persist::parseStageTable(text.str());
        persist::padStageLines(lines, persist::stageValueCount(1));
        const auto index = static_cast<std::size_t>(*options.stage - 1);
        if (index >= lines.size()) {
            error = "the stage table has no stage " + std::to_string(*options.stage);
            return std::nullopt;
        }
        const auto& line = lines[index];
        for (std::uint32_t k = 0; k < options.count; ++k) {
            const std::uint32_t seed = options.seed.value_or(0) + k;
            // The line starts with the four home counts, and the column counts follow from index
            // 4. shuffledBoard gets no length with these pointers, which is why the lines are
            // padded before use.
            deals.push_back({"stage " + std::to_string(*options.stage) + " seed " + std::to_string(seed),
                shuffledBoard(seed, line.data(), line.data() + 4)});
        }
        return deals;
    }
    if (!options.savePath.empty()) {
        auto board = savedBoard(options.savePath, error);
        if (!board) {
            return std::nullopt;
        }
        deals.push_back({"save " + options.savePath, *board});
        return deals;
    }
    std::ifstream file(options.boardsPath, std::ios::binary);
    if (!file || std::filesystem::is_directory(options.boardsPath)) {
        error = "cannot read the boards file " + options.boardsPath;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto parsed = BoardText::parseKlondike(text.str());
    if (!parsed.error.empty()) {
        error = options.boardsPath + ": " + parsed.error;
        return std::nullopt;
    }
    for (std::size_t k = 0; k < parsed.boards.size(); ++k) {
        deals.push_back({"board " + std::to_string(k + 1), parsed.boards[k]});
    }
    return deals;
}

// Can run on several threads at once, so it only reads the deals and options and writes to its own
// outcome. The milliseconds are left to runSolves, which times this call. Turning moves into text
// here lets one outcome type serve both games.
Outcome solveDeal(const Deal& deal, const SolveOptions& options)
{
    Outcome outcome;
    if (const auto* klondike = std::get_if<KlondikeBoard>(&deal.board)) {
        const KlondikeSolution solution = solveKlondike(*klondike, options.budget, options.draw);
        outcome.verdict = solution.verdict;
        outcome.states = solution.states;
        for (const KlondikeMove& move : solution.moves) {
            outcome.moves.push_back(describeMove(move));
        }
    } else {
        const FreecellSolution solution
            = solveFreecell(std::get<FreecellTable>(deal.board), options.budget, options.homeMoves);
        outcome.verdict = solution.verdict;
        outcome.states = solution.states;
        for (const FreecellMove& move : solution.moves) {
            outcome.moves.push_back(describeMove(move));
        }
    }
    return outcome;
}

std::string boardText(const Deal& deal)
{
    if (const auto* klondike = std::get_if<KlondikeBoard>(&deal.board)) {
        return BoardText::klondikeText(*klondike);
    }
    return BoardText::freecellText(std::get<FreecellTable>(deal.board));
}

std::string jsonLine(const std::string& game, const Deal& deal, const Outcome& outcome)
{
    nlohmann::json line;
    line["game"] = game;
    line["deal"] = deal.name;
    line["verdict"] = std::string(verdictName(outcome.verdict));
    line["moves"] = outcome.moves;
    line["states"] = outcome.states;
    // Adding a half before the cast rounds to the nearest millisecond: 12.6 becomes 13 and 0.4
    // becomes 0.
    line["ms"] = static_cast<long long>(outcome.milliseconds + 0.5);
    return line.dump();
}

} // namespace

int runSolveCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // Asked for wherever it stands, help is an answer, not a mistake.
    for (int i = 1; i < argc; ++i) {
        if (const std::string_view argument = argv[i]; argument == "--help" || argument == "-h") {
            out << kUsage << spiderSolveUsage();
            return 0;
        }
    }
    // Must come before parseOptions, which accepts only the other two games.
    if (argc >= 2 && std::string(argv[1]) == "spider") {
        return runSpiderSolve(argc, argv, out, err);
    }
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        err << "orvanta solve: " << error << "\n" << kUsage << spiderSolveUsage();
        return 2;
    }
    // Reading and dealing everything first means an unreadable source stops the command before any
    // result is printed, and no dealing overlaps with the solver threads.
    const auto deals = readDeals(*options, error);
    if (!deals) {
        err << "orvanta solve: " << error << "\n";
        return 2;
    }

    if (options->writeBoards) {
        for (std::size_t k = 0; k < deals->size(); ++k) {
            out << (k ? "\n" : "") << "# " << (*deals)[k].name << "\n" << boardText((*deals)[k]);
        }
        return 0;
    }

    // The callbacks hold references to the deals and options, which works because runSolves joins
    // its threads before returning. The exit code stays 0 whatever the verdicts: a lost or
    // undecided deal is a result, not an error.
    runSolves({deals->size(), options->threads, [&](std::size_t k) { return solveDeal((*deals)[k], *options); },
                  [&](std::size_t k, const Outcome& outcome) { return jsonLine(options->game, (*deals)[k], outcome); }},
        out, err);
    return 0;
}
