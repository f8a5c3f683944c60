/*
 * Tests the freecell solver against the game's own rules, together with the numbered deals and the
 * board text format that supply its tables. Boards come from a deal number or from text, the
 * solver returns a verdict with a list of moves, and a won solution is replayed move by move
 * through the same pick-up and drop calls a player's drag uses. After each replayed move the
 * automatic home moves run until none is left, so the solver's next move has to reckon with them.
 * A solution counts only if the replay ends in a won table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "freecell_tables.h"
#include "rules/BoardText.h"
#include "rules/FreecellNumberedDeal.h"
#include "rules/FreecellRules.h"
#include "rules/FreecellSolver.h"

namespace {

using Kind = FreecellMove::Kind;

// One solver move as the player's drag, decided by the table's own drop rule, then the table's
// automatic home moves. False when the table refuses it.
bool playOnTheTable(FreecellTable& table, const FreecellMove& move)
{
    const FreecellRun run = FreecellRules::pickUp(table, move.fromColumn, move.fromRow);
    // A pick-up takes everything from the row down to the column's end, so the solver's count must
    // equal that number. A mismatch means solver and table disagree about the position.
    if (run.empty() || static_cast<int>(run.size()) != move.count) {
        return false;
    }
    std::vector<FreecellRecord> overlapped;
    // A drop sees its targets in two ways, as overlapped cards or as cells under the card. Each
    // kind of move fills in just one of them, so the drop cannot end up anywhere but at the
    // solver's target.
    std::function<bool(int, int)> underCard = [](int, int) { return false; };
    switch (move.kind) {
    case Kind::ToColumn:
        overlapped.push_back(FreecellRules::lastCard(table, move.to));
        // A negative suit means the column has no card to land on, which this kind of move
        // requires; empty columns have a kind of their own.
        if (overlapped.back().suit < 0) {
            return false;
        }
        break;
    case Kind::ToEmptyColumn:
        // Row 1 is where the first card of a column lies, while row 0 of the same column number is
        // a free cell or a home cell.
        underCard = [&move](int column, int row) { return column == move.to && row == 1; };
        break;
    case Kind::ToFreeCell:
        underCard = [&move](int column, int row) { return column == move.to && row == 0; };
        break;
    case Kind::ToHome:
        // For a home move `to` counts from the first home cell, so the offset turns it into a
        // table column.
        underCard = [&move](int column, int row) { return column == FreecellTable::kHomeColumn + move.to && row == 0; };
        break;
    }
    // A fresh memory for each move, so nothing carries over from the move before.
    FreecellRecord lastMoved;
    if (!FreecellRules::dropMove(table, run, overlapped, underCard, lastMoved).entry) {
        return false;
    }
    while (const auto entry = FreecellRules::autoHomeMove(table)) {
        FreecellRules::applyMove(table, *entry);
    }
    return true;
}

// The table is taken by value, so the replay leaves the caller's board as it was. A failed ASSERT
// ends only this function, and the calling test goes on.
void expectWinsOnTheTable(FreecellTable table, const FreecellSolution& solution, const std::string& name)
{
    ASSERT_EQ(solution.verdict, SolveVerdict::Won) << name;
    for (std::size_t k = 0; k < solution.moves.size(); ++k) {
        // The win must come with the last move and not before it, so a solution with surplus moves
        // fails here.
        ASSERT_FALSE(FreecellRules::isWon(table)) << name << ": won before move " << k;
        ASSERT_TRUE(playOnTheTable(table, solution.moves[k]))
            << name << ": move " << k << " (" << describeMove(solution.moves[k]) << ") refused";
    }
    EXPECT_TRUE(FreecellRules::isWon(table)) << name;
}

FreecellTable boardFromText(const std::string& text)
{
    const auto parsed = BoardText::parseFreecell(text);
    // ASSERT cannot be used in a function that returns a value, so a parse error is only recorded
    // and the empty table below stands in for the missing board.
    EXPECT_EQ(parsed.error, "") << text;
    return parsed.boards.empty() ? FreecellTable{} : parsed.boards.front();
}

TEST(FreecellNumberedDeal, DealsMatchTheirPublishedLayouts)
{
    // Rows across the eight columns, as the deals are printed wherever they are shared.
    struct Case {
        std::uint32_t number;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {1,
            {"JD 2D 9H JC 5D 7H 7C 5H", "KD KC 9S 5S AD QC KH 3H", "2S KS 9D QD JS AS AH 3C", "4C 5C TS QH 4H AC 4D 7S",
                "3S TD 4S TH 8H 2C JH 7D", "6D 8S 8D QS 6C 3D 8C TC", "6S 9C 2H 6H"}},
        {617,
            {"7D AD 5C 3S 5S 8C 2D AH", "TD 7S QD AC 6D 8H AS KH", "TH QC 3H 9D 6S 8D 3D TC", "KD 5H 9S 3C 8S 7H 4D JS",
                "4C QS 9C 9H 7C 6H 2C 2S", "4S TS 2H 5D JC 6C JH QH", "JD KS KC 4H"}},
    };
    for (const Case& test : cases) {
        const FreecellTable table = FreecellNumberedDeal::deal(test.number);
        for (std::size_t row = 0; row < test.rows.size(); ++row) {
            std::string shown;
            for (int column = 0; column < FreecellTable::kColumns; ++column) {
                // Printed rows count from 0 and table rows with cards from 1, as row 0 holds the
                // free and home cells.
                const FreecellCard card = table.at(column, static_cast<int>(row) + 1);
                if (card.isCard()) {
                    // The text function takes a single card number, suit times 13 plus rank: the
                    // jack of diamonds, {2, 10}, is 36.
                    shown += (shown.empty() ? "" : " ") + BoardText::cardText(card.suit * 13 + card.rank);
                }
            }
            EXPECT_EQ(shown, test.rows[row]) << "deal " << test.number << " row " << row + 1;
        }
        EXPECT_TRUE(FreecellRules::isDeckIntact(table)) << "deal " << test.number;
        // 52 cards fill six rows of eight and leave four over, so columns 0 to 3 have seven cards
        // and columns 4 to 7 have six. The cell after the last card of each group must be empty.
        EXPECT_FALSE(table.at(0, 8).isCard());
        EXPECT_FALSE(table.at(4, 7).isCard());
    }
}

// Spades and clubs only (the red suits are home), so no card can lie on another.
constexpr const char* kBlackOnly = "Foundations: H-K D-K\n";

TEST(FreecellSolver, HandMadePositions)
{
    struct Case {
        const char* name;
        std::string board;
        SolveVerdict verdict;
        // Checked when not negative.
        int moveCount;
        // Every line to the win passes through a free cell.
        bool needsFreeCell;
    };
    // In the first case moving the king anywhere uncovers the queen, and both then go home without
    // a counted move, hence 1. In the second the king is already free to go home, but the solver
    // still has to name that move.
    const Case cases[] = {
        {"one move uncovers the queen and both spades go home on their own",
            "Foundations: S-J H-K D-K C-K\nQS KS\n-\n-\n-\n-\n-\n-\n-\n", SolveVerdict::Won, 1, false},
        {"a king home by hand wins", "Foundations: S-Q H-K D-K C-K\nKS\n", SolveVerdict::Won, 1, false},
        {"the two of spades must wait in a free cell while the aces go home",
            std::string(kBlackOnly)
                + "AS AC 2S\nKS QS JS TS 9S 8S\n7S 6S 5S 4S\nKC QC JC TC 9C\n8C 7C 6C 5C\n4C 3C\n2C\n3S\n",
            SolveVerdict::Won, -1, true},
        // Twelve cards lie on the aces and nothing can lie on anything: four free cells are too few.
        {"the aces lie under more cards than there are places",
            std::string(kBlackOnly)
                + "AS AC KS KC QS QC JS JC TS TC 9S 9C 8S 8C\n7S 7C\n6S 6C\n5S 5C\n4S 4C\n3S 3C\n2S\n2C\n",
            SolveVerdict::Lost, -1, false},
    };
    for (const Case& test : cases) {
        const FreecellTable board = boardFromText(test.board);
        const FreecellSolution solution = solveFreecell(board, {200'000, 0});
        EXPECT_EQ(solution.verdict, test.verdict) << test.name;
        // A count above zero shows that the verdict came from a search and not from turning the
        // board away.
        EXPECT_GT(solution.states, 0u) << test.name;
        if (test.moveCount >= 0) {
            EXPECT_EQ(static_cast<int>(solution.moves.size()), test.moveCount) << test.name;
        }
        if (test.needsFreeCell) {
            ASSERT_FALSE(solution.moves.empty()) << test.name;
            // All eight columns are occupied, no black card takes another and the two of spades
            // cannot go home before its ace, so a free cell is the only first move.
            EXPECT_EQ(solution.moves.front().kind, Kind::ToFreeCell) << test.name;
        }
        if (solution.verdict == SolveVerdict::Won) {
            expectWinsOnTheTable(board, solution, test.name);
        } else {
            // Any verdict but a win must come without moves, so callers cannot take a partial line
            // for a solution.
            EXPECT_TRUE(solution.moves.empty()) << test.name;
        }
    }
}

TEST(FreecellSolver, NumberedDealsItWinsAreWonByTheTable)
{
    int won = 0;
    for (std::uint32_t number = 1; number <= 200; ++number) {
        const FreecellTable board = FreecellNumberedDeal::deal(number);
        const FreecellSolution solution = solveFreecell(board, {300'000, 0});
        if (solution.verdict == SolveVerdict::Won) {
            ++won;
            expectWinsOnTheTable(board, solution, "deal " + std::to_string(number));
        } else {
            // Every one of these deals can be won: a loss would be a fault in the search. The
            // replay's drops refuse any run over the table's move limit or the grid's rows.
            EXPECT_NE(solution.verdict, SolveVerdict::Lost) << "deal " << number;
        }
    }
    // The search may leave a few deals undecided within its budget, so up to five of the 200 can
    // go without a win.
    EXPECT_GE(won, 195);
}

TEST(FreecellSolver, DealElevenThousandNineHundredEightyTwoIsLostUnderEitherHomeRule)
{
    const FreecellTable board = FreecellNumberedDeal::deal(11982);
    // The verdict must not depend on whether home moves are forced or left to choice.
    for (const FreecellHomeMoves homeMoves : {FreecellHomeMoves::Forced, FreecellHomeMoves::Optional}) {
        const FreecellSolution solution = solveFreecell(board, {2'000'000, 0}, homeMoves);
        EXPECT_EQ(solution.verdict, SolveVerdict::Lost) << static_cast<int>(homeMoves);
        EXPECT_TRUE(solution.moves.empty());
        // A loss is only proved by running out of positions, so the count must be large; a small
        // one would mean the search stopped early.
        EXPECT_GT(solution.states, 10'000u);
    }
    // A deal both rules win, the usual one without the forced moves the replay would add.
    const FreecellSolution usual = solveFreecell(FreecellNumberedDeal::deal(1), {}, FreecellHomeMoves::Optional);
    EXPECT_EQ(usual.verdict, SolveVerdict::Won);
    EXPECT_FALSE(usual.moves.empty());
}

TEST(FreecellSolver, TablesThatAreNotAWholeDeckAreNotSearched)
{
    FreecellTable table = FreecellNumberedDeal::deal(1);
    // The number of cards stays at 52, so a mere count would not notice; the check has to look for
    // distinct cards.
    table.at(0, 1) = table.at(1, 1); // a card twice, another missing
    const FreecellSolution solution = solveFreecell(table, {});
    // The verdict is Undecided and not Lost, because nothing was searched and so nothing was
    // proved.
    EXPECT_EQ(solution.verdict, SolveVerdict::Undecided);
    EXPECT_EQ(solution.states, 0u);
}

TEST(FreecellBoardText, WritesWhatItReads)
{
    FreecellTable table = FreecellNumberedDeal::deal(5);
    // A game in progress: cards in free cells and at home, one column emptied.
    FreecellTable played = freecell_test::makeTable({{}, {{0, 12}, {1, 11}}}, {{-1, -1}, {1, 12}}, {11, 10, 12, 12});
    for (const FreecellTable& board : {table, played}) {
        const std::string text = BoardText::freecellText(board);
        const auto parsed = BoardText::parseFreecell(text);
        ASSERT_EQ(parsed.error, "") << text;
        ASSERT_EQ(parsed.boards.size(), 1u);
        EXPECT_EQ(parsed.boards.front(), board) << text;
    }
    // These 51 characters are the first three lines. Home ranks 11 and 10 are written Q and J, a
    // dash stands for an empty free cell, and the last dash is the emptied column 0.
    EXPECT_EQ(BoardText::freecellText(played).substr(0, 51), "Foundations: S-Q H-J D-K C-K\nFreecells: - KH - -\n-\n");
    // The column form some solvers write, with a leading colon.
    const auto colons = BoardText::parseFreecell(": " + BoardText::freecellText(table));
    ASSERT_EQ(colons.error, "");
    EXPECT_EQ(colons.boards.front(), table);
}

TEST(FreecellBoardText, RefusesBoardsThatAreNotATable)
{
    const std::string deal = BoardText::freecellText(FreecellNumberedDeal::deal(1));
    struct Case {
        std::string text;
        std::string error;
    };
    // Messages number the boards from 1, and a blank line starts the next one, so the short board
    // after a whole deal is board 2. The added ace of spades in the last case is already in the
    // deal, which makes it a duplicate.
    const Case cases[] = {
        {deal + "\n" + "JD 2D\n", "board 2: not a whole deck of 52 distinct cards on an 8-column table"},
        {"XX " + deal, "board 1: bad card XX"},
        {deal + "-\n", "board 1: more than eight columns"},
        {"Freecells: 5H - - - -\n" + deal, "board 1: more than four free cells"},
        {"Foundations: Q-5\n" + deal, "board 1: bad foundation Q-5"},
        {"Freecells: AS\n" + deal, "board 1: not a whole deck of 52 distinct cards on an 8-column table"},
    };
    for (const Case& test : cases) {
        const auto parsed = BoardText::parseFreecell(test.text);
        EXPECT_EQ(parsed.error, test.error) << test.text;
        // One bad board refuses the whole text: in the first case even the valid board 1 is not
        // returned.
        EXPECT_TRUE(parsed.boards.empty());
    }
}

} // namespace
