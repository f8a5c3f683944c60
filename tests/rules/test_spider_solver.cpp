/*
 * Checks the Spider solver by playing its answers on the real table, along with the text form of
 * boards and the dealing of stages. A board comes from text, a seeded shuffle or a stage list;
 * solveSpider gives a verdict and moves, and replay rebuilds the same board as a table and plays
 * them through SpiderRules and SpiderMoves, so a win counts only if the table agrees. Shuffles
 * draw from one shared random generator, which has to be seeded before each deal for the result to
 * be repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "persist/StageTableFormat.h"
#include "rules/BoardText.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderRules.h"
#include "rules/SpiderSolver.h"
#include "rules/SpiderStageDeal.h"

namespace {

// The after-move check of the table: completed runs home, then the card left at a column's end up.
void settle(PosInfo_Spider& table, SpiderMoves::UndoList& undo)
{
    for (;;) {
        if (const int column = SpiderRules::completedRunColumn(table); column >= 0) {
            undo.push_back(SpiderMoves::sendRunHome(table, column, SpiderRules::homeRowForRun(table)));
            continue;
        }
        if (const int column = SpiderRules::faceDownBottomColumn(table); column >= 0) {
            SpiderMoves::turnUpBottom(table, column, undo);
            continue;
        }
        return;
    }
}

// Plays the moves through the table's own rules; empty when they win, else what went wrong.
std::string replay(const SpiderBoard& board, const std::vector<SpiderMove>& moves, bool emptyColumnDeal = true)
{
    auto table = spiderTableOf(board);
    if (!table) {
        return "the board does not make a table";
    }
    SpiderMoves::UndoList undo;
    // The moves list neither turned cards nor runs going home, so the table is settled before the
    // first move and after each one; otherwise a later move would meet face-down cards or a run
    // still in place.
    settle(*table, undo);
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const SpiderMove& move = moves[k];
        SpiderMoves::Entry entry;
        if (move.kind == SpiderMove::Kind::Deal) {
            // dealStock is not told the setting, so the rule is asked first; a barred deal leaves
            // entry null and ends the replay as refused.
            if (SpiderRules::stockDeal(*table, emptyColumnDeal) == SpiderStockDeal::Allowed) {
                entry = SpiderMoves::dealStock(*table);
            }
        } else {
            entry = SpiderMoves::moveRun(*table, move.from, move.place, move.to);
        }
        if (!entry) {
            return "move " + std::to_string(k) + " (" + describeMove(move) + ") is refused by the table";
        }
        undo.push_back(entry);
        settle(*table, undo);
        // Leftover moves after a win are an error: if the fourth of six moves wins, the last two
        // do not belong in the answer. The last move itself may win, hence the comparison with k +
        // 1.
        if (SpiderRules::isGameOver(*table) && k + 1 < moves.size()) {
            return "won before the last move";
        }
    }
    return SpiderRules::isGameOver(*table) ? "" : "the moves end without a win";
}

SpiderBoard parsed(const std::string& text)
{
    const auto boards = BoardText::parseSpider(text);
    EXPECT_EQ(boards.error, "") << text;
    // EXPECT_EQ does not stop the test, so a failed parse still gets here; the default board
    // avoids calling front() on an empty list.
    return boards.boards.empty() ? SpiderBoard{} : boards.boards.front();
}

// Seven runs at home are 91 cards, which leaves thirteen for the columns and the stock.
constexpr const char* kSevenHome = "Foundations: KS KS KS KS KS KS KS\n";

struct HandMade {
    const char* name;
    std::string text;
    bool emptyColumnDeal;
    SolveVerdict verdict;
    // Moves of the answer when won; -1 for any length.
    int moves;
};

TEST(SpiderSolver, HandMadePositions)
{
    // Columns are written from the top card to the playable end, with face-down cards in brackets
    // and a dash for an empty column. The stock cases need the deal, as the cards from TS to AS
    // have to reach K, Q, J. With the setting off, three cards cannot fill ten columns, so the
    // same board can never deal and is lost. In the two-suit case each ace goes onto the 2 of its
    // own suit, two moves in all.
    const std::vector<HandMade> cases = {
        {"the ace joins its run and the run goes home",
            std::string(kSevenHome) + "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S\nAS\n-\n-\n-\n-\n-\n-\n-\n-\n", true,
            SolveVerdict::Won, 1},
        // Odd ranks at every column's end: nothing one rank higher anywhere, and no empty column.
        {"nothing can move",
            "Foundations: KS KS KS KS KS KS\n(2S) (4S) AS\n(2S) (4S) AS\n(6S) (6S) 3S\n(8S) (8S) 3S\n(TS) (TS) "
            "5S\n(JS) (JS) 5S\n(QS) 7S\n(QS) 7S\n(KS) 9S\n(KS) 9S\n",
            true, SolveVerdict::Lost, 0},
        // The nine goes onto the ten; the king under it turns up and nothing moves any more.
        {"one move, then nothing",
            "Foundations: KS KS KS KS KS KS\n(2S) (4S) AS\n(2S) (4S) AS\n(6S) (6S) 3S\n(8S) (8S) 3S\n(9S) (JS) "
            "5S\n(JS) (QS) 5S\n(QS) 7S\n(KS) 7S\n(KS) 9S\n(TS) TS\n",
            true, SolveVerdict::Lost, 0},
        {"the stock brings the rest of the run",
            std::string(kSevenHome) + "Stock: TS 9S 8S 7S 6S 5S 4S 3S 2S AS\nKS QS JS\n-\n-\n-\n-\n-\n-\n-\n-\n-\n",
            true, SolveVerdict::Won, -1},
        {"no deal onto empty columns with the setting off",
            std::string(kSevenHome) + "Stock: TS 9S 8S 7S 6S 5S 4S 3S 2S AS\nKS QS JS\n-\n-\n-\n-\n-\n-\n-\n-\n-\n",
            false, SolveVerdict::Lost, 0},
        {"two suits: a run only goes home in one suit",
            "Foundations: KS KS KS KH KH KH\nKS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S\nAH\nKH QH JH TH 9H 8H 7H 6H 5H 4H 3H "
            "2H\nAS\n-\n-\n-\n-\n-\n-\n",
            true, SolveVerdict::Won, 2},
    };
    for (const HandMade& test : cases) {
        SCOPED_TRACE(test.name);
        const SpiderBoard board = parsed(test.text);
        ASSERT_TRUE(board.isValid());
        const SpiderSolution solution = solveSpider(board, {}, test.emptyColumnDeal);
        EXPECT_EQ(solution.verdict, test.verdict);
        if (test.verdict == SolveVerdict::Won) {
            EXPECT_EQ(replay(board, solution.moves, test.emptyColumnDeal), "");
            if (test.moves >= 0) {
                EXPECT_EQ(static_cast<int>(solution.moves.size()), test.moves);
            }
        } else {
            EXPECT_TRUE(solution.moves.empty());
        }
    }
}

TEST(SpiderSolver, TheStockIsDealtWhenTheTableNeedsIt)
{
    const SpiderBoard board = parsed(
        std::string(kSevenHome) + "Stock: TS 9S 8S 7S 6S 5S 4S 3S 2S AS\nKS QS JS\n-\n-\n-\n-\n-\n-\n-\n-\n-\n");
    // Ten of the thirteen cards still in play are in the stock, so no win exists without a deal.
    const SpiderSolution solution = solveSpider(board, {});
    ASSERT_EQ(solution.verdict, SolveVerdict::Won);
    EXPECT_NE(std::find(solution.moves.begin(), solution.moves.end(), SpiderMove{SpiderMove::Kind::Deal}),
        solution.moves.end());
    EXPECT_EQ(replay(board, solution.moves), "");
}

TEST(SpiderSolver, AcesOfTheWrongSuitAreSwappedThroughAnEmptyColumn)
{
    // Each ace lies on the two of the other suit, so neither run is complete yet.
    const SpiderBoard board = parsed("Foundations: KS KS KS KH KH KH\nKS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AH\n"
                                     "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AS\n-\n-\n-\n-\n-\n-\n-\n-\n");
    // One way to win takes three moves: AH to an empty column, AS onto the 2S, which sends the
    // spades home, then AH onto the 2H.
    const SpiderSolution solution = solveSpider(board, {});
    ASSERT_EQ(solution.verdict, SolveVerdict::Won);
    EXPECT_EQ(replay(board, solution.moves), "");
}

TEST(SpiderSolver, TheBudgetStopsTheSearchUndecided)
{
    engine::seedSharedRandom(3);
    const auto table = SpiderDeal::shuffle(
        SpiderDeal::classicDescription(3), [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); });
    // The first budget number caps the states searched; 50 are far too few for this fresh deal,
    // and running out must read as undecided, not lost.
    const SpiderSolution solution = solveSpider(spiderBoardOf(*table, 3), {50, 0});
    EXPECT_EQ(solution.verdict, SolveVerdict::Undecided);
    EXPECT_TRUE(solution.moves.empty());
    EXPECT_LE(solution.states, 50u);
}

TEST(SpiderSolver, SeededDealsItWinsAreWonByTheTable)
{
    // Every level, and a stage shape that starts with runs at home and deals two stock rows.
    std::vector<SpiderDealDescription> descriptions
        = {SpiderDeal::classicDescription(1), SpiderDeal::classicDescription(2), SpiderDeal::classicDescription(3)};
    // The ten column counts add up to 58 cards and the two stock rows to 20, so with two runs of
    // 13 at home the deck comes to 104.
    descriptions.push_back(*SpiderDeal::fromList({2, 21, 2, 6, 6, 6, 6, 6, 6, 6, 6, 5, 5}));
    int wonInAll = 0;
    for (const SpiderDealDescription& description : descriptions) {
        int won = 0;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            engine::seedSharedRandom(seed);
            const auto table
                = SpiderDeal::shuffle(description, [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); });
            ASSERT_TRUE(table);
            const SpiderBoard board = spiderBoardOf(*table, description.level);
            ASSERT_TRUE(board.isValid()) << BoardText::spiderText(board);
            const SpiderSolution solution = solveSpider(board, {100'000, 0});
            if (solution.verdict == SolveVerdict::Won) {
                ++won;
                EXPECT_EQ(replay(board, solution.moves), "") << "level " << description.level << " seed " << seed;
            }
        }
        // One suit is won most of the time within this budget, so the replays are not vacuous.
        if (description.level == 1) {
            EXPECT_GE(won, 5);
        }
        wonInAll += won;
    }
    // Forty deals are tried in all, four shapes with ten seeds each. Deals that are lost or
    // undecided are accepted, so this floor is what shows that enough wins were replayed.
    EXPECT_GE(wonInAll, 8);
}

TEST(SpiderBoardText, ReadsWhatItWritesAndTheTableAgrees)
{
    for (int level = 1; level <= 3; ++level) {
        engine::seedSharedRandom(static_cast<std::uint32_t>(40 + level));
        const auto table = SpiderDeal::shuffle(
            SpiderDeal::classicDescription(level), [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); });
        const SpiderBoard board = spiderBoardOf(*table, level);
        const std::string text = BoardText::spiderText(board);
        const SpiderBoard read = parsed(text);
        EXPECT_EQ(read.level, level);
        EXPECT_EQ(read.columns, board.columns);
        EXPECT_EQ(read.faceDown, board.faceDown);
        EXPECT_EQ(read.stock, board.stock);
        EXPECT_EQ(read.home, board.home);
        const auto rebuilt = spiderTableOf(read);
        ASSERT_TRUE(rebuilt);
        EXPECT_TRUE(rebuilt->isDeckIntact());
        // The text of the rebuilt table must equal the first text, which shows that going from
        // board to text, back to a board and on to a table loses nothing the text can hold.
        EXPECT_EQ(BoardText::spiderText(spiderBoardOf(*rebuilt, level)), text);
    }
}

TEST(SpiderBoardText, RefusesBoardsThatAreNotATable)
{
    // A full run and nine empty columns, with seven runs at home, make up ten columns and 104
    // cards. The cases depart from that; the stock of nine, for example, keeps the card total but
    // cannot cover ten columns.
    const std::string run = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS\n";
    const std::string empties = "-\n-\n-\n-\n-\n-\n-\n-\n-\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"bad card", std::string(kSevenHome) + "KS QX\n" + empties},
        {"eleven columns", std::string(kSevenHome) + run + empties + "-\n"},
        {"nine columns", std::string(kSevenHome) + run + "-\n-\n-\n-\n-\n-\n-\n-\n"},
        {"a stock of nine", std::string(kSevenHome) + "Stock: 2S 3S 4S 5S 6S 7S 8S 9S TS\nKS QS JS AS\n" + empties},
        {"a card too many", std::string(kSevenHome) + run + "AS\n-\n-\n-\n-\n-\n-\n-\n-\n"},
        {"a card missing", std::string(kSevenHome) + "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S\n" + empties},
        {"a run at home named by its ace", "Foundations: AS KS KS KS KS KS KS\n" + run + empties},
        {"face down below face up", std::string(kSevenHome) + "KS (QS) JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS\n" + empties},
        {"two suits of four and four of four", "Foundations: KS KS KS KH KH KH KD\n" + run + empties},
    };
    for (const auto& [name, text] : cases) {
        const auto boards = BoardText::parseSpider(text);
        EXPECT_TRUE(boards.boards.empty()) << name;
        EXPECT_NE(boards.error.find("board 1"), std::string::npos) << name << ": " << boards.error;
    }
}

std::vector<persist::StageLine> spiderStages()
{
    // A file that cannot be opened leaves the text empty, which the check for 100 stages then
    // catches. Binary mode keeps the line ends as stored.
    std::ifstream file(std::string(ORVANTA_TEST_ASSETS) + "/stageinfotxt/stagedata2.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return persist::parseStageTable(text.str());
}

int cardsIn(const std::vector<engine::RefPtr<CardRowInfo>>& rows)
{
    int cards = 0;
    for (const auto& row : rows) {
        cards += row ? row->count() : 0;
    }
    return cards;
}

TEST(SpiderStageDeal, EveryStageDealsATableOfItsShapeThatTheTableWins)
{
    const auto stages = spiderStages();
    ASSERT_EQ(stages.size(), 100u);
    const auto random = [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); };
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        const std::string name = "stage " + std::to_string(stage + 1);
        const auto description = SpiderDeal::fromList(stages[stage]);
        ASSERT_TRUE(description) << name;
        // The game's empty-column setting off now and then: the win shown must hold under it.
        const bool emptyColumnDeal = stage % 7 != 3;
        engine::seedSharedRandom(static_cast<std::uint32_t>(stage + 1));
        int draws = 0;
        const auto table = SpiderStageDeal::dealWinnable(*description, random, emptyColumnDeal, &draws);
        ASSERT_TRUE(table) << name;
        // The count of draws has to stay below the limit, since reaching it would mean the tries
        // ran out without a winnable deal.
        EXPECT_LT(draws, SpiderStageDeal::kMaxDraws) << name << " never found a win";
        const auto runs = SpiderDeal::completedSuitDigits(description->completedSuits).size();
        EXPECT_EQ(cardsIn(table->m_aHomeCell), static_cast<int>(13 * runs)) << name;
        EXPECT_EQ(cardsIn(table->m_aDeckCell), 10 * description->stockRows) << name;
        for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
            EXPECT_EQ(table->m_CFieldCell[static_cast<std::size_t>(column)]->count(),
                description->columnCounts[static_cast<std::size_t>(column)])
                << name << " column " << column;
        }
        const SpiderBoard board = spiderBoardOf(*table, description->level);
        // The dealt table is solved again with the stage deal's own budget and the same setting,
        // because dealWinnable hands back a table and not the moves that win it.
        const SpiderSolution solution = solveSpider(board, SpiderStageDeal::kBudget, emptyColumnDeal);
        if (solution.verdict == SolveVerdict::Won) {
            EXPECT_EQ(replay(board, solution.moves, emptyColumnDeal), "") << name;
        } else {
            // A failure is added without leaving the loop, so one bad stage does not hide the
            // others.
            ADD_FAILURE() << name << " dealt a table the solver does not win";
        }
    }
}

} // namespace
