/*
 * Checks freecell move rules on small hand-built tables: picking up, the move limit, tap and drop
 * targets, automatic home moves, undo, line-up and hints. A card is {suit, rank} counted from 0,
 * so an ace is 0 and a king 12; suits 0 and 3 share one colour, 1 and 2 the other. Row 0 holds the
 * free cells in columns 0 to 3 and the home cells in 4 to 7, and column cards start at row 1. A
 * move test picks up a run, passes it to a call that changes the table, then checks the returned
 * entry.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "freecell_tables.h"
#include "rules/FreecellHint.h"
#include "rules/FreecellRules.h"

namespace {

using freecell_test::Card;
using freecell_test::kFiller;
using freecell_test::makeTable;

// Column 0: a filler, then a run from the red queen down to `length` cards; column 1 a black
// king for it to land on; `emptyColumns` of the other six columns empty; `emptyFreeCells` free.
FreecellTable limitTable(int emptyFreeCells, int emptyColumns, int length)
{
    FreecellTable table;
    // This ace stays behind when the run leaves, so column 0 does not turn into an empty column.
    // It cannot carry the queen either, so the run starts at row 2.
    table.at(0, 1) = {0, 0};
    for (int index = 0; index < length; ++index) {
        // Even indexes are red and odd ones black, with the rank falling by one each time: length
        // 3 gives {1, 11}, {0, 10}, {1, 9}. Length 12 reaches rank 0, the last rank there is.
        table.at(0, 2 + index) = {index % 2 == 0 ? 1 : 0, 11 - index};
    }
    table.at(1, 1) = {3, 12};
    // Fillers go in from the left, so the empty columns are the rightmost ones and column 7 is
    // empty whenever `emptyColumns` is at least 1. Tests that move into column 7 depend on this.
    // With 2 empty columns, columns 2 to 5 are filled.
    for (int column = 2; column < 8 - emptyColumns; ++column) {
        table.at(column, 1) = {kFiller.first, kFiller.second};
    }
    // The open cells are the leftmost ones: with one empty cell, cell 0 stays open and cells 1 to
    // 3 are taken.
    for (int cell = emptyFreeCells; cell < 4; ++cell) {
        table.at(cell, 0) = {2, cell};
    }
    return table;
}

TEST(FreecellRules, MoveLimitFromFreeCellsEmptyColumnsAndTarget)
{
    struct Case {
        int freeCells;
        int emptyColumns;
        bool toEmptyColumn;
        int limit;
    };
    // The limits follow (free cells + 1) times 2 to the power of the empty columns, halved when
    // the target is itself an empty column. Two free cells and two empty columns give 3 * 4 = 12
    // onto a card and 6 into an empty column.
    const Case cases[] = {
        {0, 0, false, 1},
        {1, 0, false, 2},
        {2, 0, false, 3},
        {4, 0, false, 5},
        {0, 1, false, 2},
        {0, 1, true, 1},
        {1, 1, false, 4},
        {1, 1, true, 2},
        {3, 1, false, 8},
        {3, 1, true, 4},
        {2, 2, false, 12},
        {2, 2, true, 6},
        {0, 3, false, 8},
        {0, 3, true, 4},
        {4, 2, false, 20},
        {4, 2, true, 10},
        {4, 6, false, 320},
        {4, 6, true, 160},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.freeCells) + " free cells, " + std::to_string(c.emptyColumns)
            + " empty columns, " + (c.toEmptyColumn ? "into an empty column" : "onto a card");
        const FreecellTable probe = limitTable(c.freeCells, c.emptyColumns, 1);
        // The counts are asserted first because a limit compared on a table with the wrong number
        // of free places would prove nothing.
        ASSERT_EQ(FreecellRules::emptyFreeCells(probe), c.freeCells) << name;
        ASSERT_EQ(FreecellRules::emptyColumns(probe), c.emptyColumns) << name;
        EXPECT_EQ(FreecellRules::maxMoveCardNumber(probe, c.toEmptyColumn), c.limit) << name;

        // The limit as a move meets it: a run of exactly the limit goes, one card more does not.
        const int target = c.toEmptyColumn ? 7 : 1;
        // The target row is that of the card to land on, and the run starts one row below it. The
        // king lies in row 1; row 0 stands for a column without cards, so the run then starts in
        // row 1.
        const int targetRow = c.toEmptyColumn ? 0 : 1;
        for (const int length : {c.limit, c.limit + 1}) {
            // A run from the queen down to the ace has 12 cards, so longer ones cannot be built.
            // For a limit of 12 only the accepted run is tried, and for limits of 20 and up only
            // the number above is checked.
            if (length > 12) {
                continue;
            }
            FreecellTable table = limitTable(c.freeCells, c.emptyColumns, length);
            // Copied before the pick-up, so the comparison after a refusal covers the pick-up as
            // well as the move.
            const FreecellTable before = table;
            const FreecellRun run = FreecellRules::pickUp(table, 0, 2);
            ASSERT_EQ(static_cast<int>(run.size()), length) << name;
            FreecellRecord lastMoved;
            const auto entry = FreecellRules::moveRun(table, run, target, targetRow, lastMoved);
            // With a limit of 4, the run of 4 must give an entry and the run of 5 must not.
            EXPECT_EQ(entry.has_value(), length <= c.limit) << name << ", run of " << length;
            if (!entry) {
                EXPECT_EQ(table, before) << name << ": a refused move changes nothing";
            }
        }
    }
}

TEST(FreecellRules, DropRuleIsOtherColourOneRankHigher)
{
    struct Case {
        const char* name;
        FreecellCard upper;
        FreecellCard lower;
        bool fits;
    };
    // The first card is the one being dropped, the second the one it would lie on. In the last row
    // the rank step alone would match, as -1 is one below 0, so the rule must also demand that
    // both are real cards.
    const Case cases[] = {
        {"9 of suit 1 on 10 of suit 2: same colour", {1, 8}, {2, 9}, false},
        {"9 of suit 1 on 10 of suit 0", {1, 8}, {0, 9}, true},
        {"9 of suit 1 on 10 of suit 3", {1, 8}, {3, 9}, true},
        {"suit 0 on suit 3: same colour", {0, 4}, {3, 5}, false},
        {"suit 2 on suit 0", {2, 4}, {0, 5}, true},
        {"same rank", {1, 5}, {0, 5}, false},
        {"two ranks higher", {1, 5}, {0, 7}, false},
        {"one rank lower", {1, 5}, {0, 4}, false},
        {"ace on a two", {3, 0}, {1, 1}, true},
        {"queen on a king", {2, 11}, {0, 12}, true},
        {"onto an empty cell", {2, 11}, {-1, -1}, false},
        {"onto a keep marker", {2, 11}, {-2, -2}, false},
        {"nothing onto a card", {-1, -1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreecellRules::fits(c.upper, c.lower), c.fits) << c.name;
    }
}

TEST(FreecellRules, OnlyAnOrderedRunDownToTheColumnEndIsPickedUp)
{
    // Column 0 alternates colours from the 10 down to the 7. In column 1 the 6 and 5 are both of
    // suit 0, which breaks the run there, while the 5 and the red 4 below it still form one.
    const FreecellTable table
        = makeTable({{{0, 9}, {1, 8}, {3, 7}, {2, 6}}, {{0, 5}, {0, 4}, {1, 3}}}, {{2, 2}}, {3, -1, -1, -1});
    struct Case {
        const char* name;
        int column;
        int row;
        std::size_t picked;
    };
    // A refused pick-up gives an empty run rather than an error. Row 0 differs by column: a
    // free-cell card comes up alone, but a home card in column 4 stays where it is.
    const Case cases[] = {
        {"whole ordered column", 0, 1, 4},
        {"middle of an ordered column", 0, 3, 2},
        {"last card", 0, 4, 1},
        {"middle of an out-of-order column", 1, 1, 0},
        {"last two of the column fit", 1, 2, 2},
        {"free-cell card alone", 0, 0, 1},
        {"home card", 4, 0, 0},
        {"empty cell", 2, 1, 0},
        {"empty free cell", 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreecellRules::pickUp(table, c.column, c.row).size(), c.picked) << c.name;
    }
}

TEST(FreecellRules, WithOneFreeCellAndOneEmptyColumnFourCardsGoOntoACardButNotIntoTheColumn)
{
    // A limitTable with 1 free cell and 1 empty column.
    FreecellTable table = limitTable(1, 1, 4);
    FreecellRecord lastMoved;
    // The refused attempt works on a copy, so the accepted move below starts from the table as it
    // was built.
    FreecellTable copy = table;
    // Into column 7 the limit is (1 + 1) * 2 / 2 = 2, so four cards are too many; onto the king it
    // is (1 + 1) * 2 = 4, just enough.
    EXPECT_FALSE(FreecellRules::moveRun(copy, FreecellRules::pickUp(copy, 0, 2), 7, 0, lastMoved));
    const auto entry = FreecellRules::moveRun(table, FreecellRules::pickUp(table, 0, 2), 1, 1, lastMoved);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->size(), 4u);
    for (int index = 0; index < 4; ++index) {
        // Each pair describes one card, from the top of the run downwards: `a` is the card at its
        // new cell, `b` what its old cell becomes. A record reads suit, rank, column, row, so
        // index 1 gives {0, 10, 1, 3} and {-1, -1, 0, 3}, where -1 means empty.
        const FreecellPair& pair = (*entry)[static_cast<std::size_t>(index)];
        EXPECT_EQ(pair.a, (FreecellRecord{index % 2 == 0 ? 1 : 0, 11 - index, 1, 2 + index}));
        EXPECT_EQ(pair.b, (FreecellRecord{-1, -1, 0, 2 + index}));
    }
    EXPECT_EQ(FreecellRules::columnLength(table, 0), 1);
    EXPECT_EQ(FreecellRules::columnLength(table, 1), 5);
    // The memory of a run is its highest card, here the queen, at the cell where it landed.
    EXPECT_EQ(lastMoved, (FreecellRecord{1, 11, 1, 2}));
}

TEST(FreecellRules, TapTriesTheColumnsToTheRightThenWrapsThenAFreeCell)
{
    // The red 5 at the end of column 2; black sixes wait in the columns named by each case.
    struct Case {
        const char* name;
        std::vector<int> blackSixColumns;
        bool freeCellOpen;
        int column; // -1: nowhere
        int row;
    };
    // The search starts one column right of the card's own, runs to column 7, then wraps to 0.
    // With sixes in 3, 6 and 0 the card in column 2 therefore takes 3, and with 7 and 0 it takes
    // 7.
    const Case cases[] = {
        {"the next column to the right", {3, 6, 0}, true, 3, 2},
        {"further right before wrapping", {7, 0}, true, 7, 2},
        {"wraps round to column 0", {0, 1}, true, 0, 2},
        {"then column 1", {1}, true, 1, 2},
        {"a free cell when no column takes it", {}, true, 0, 0},
        {"nowhere when the free cells are full too", {}, false, -1, -1},
    };
    for (const Case& c : cases) {
        FreecellTable table;
        // Every column gets a card, so no empty column can take the 5 and disturb the order being
        // tested.
        for (int column = 0; column < 8; ++column) {
            table.at(column, 1) = {1, 0}; // red aces take nothing
        }
        table.at(2, 2) = {1, 4};
        for (const int column : c.blackSixColumns) {
            // The six replaces the ace in row 1, so the 5 lands in row 2. Both black suits are
            // used, since either must be accepted.
            table.at(column, 1) = {column % 2 == 0 ? 0 : 3, 5};
        }
        for (int cell = 0; cell < 4; ++cell) {
            // Cells 1 to 3 are always taken, so cell 0 is the one possible free-cell answer; it is
            // filled too when the case wants no way out.
            if (!c.freeCellOpen || cell > 0) {
                table.at(cell, 0) = {2, 7 + cell};
            }
        }
        FreecellRecord lastMoved;
        const auto entry = FreecellRules::tapMove(table, FreecellRules::pickUp(table, 2, 2), lastMoved);
        if (c.column < 0) {
            EXPECT_FALSE(entry) << c.name;
            // Without an entry there are no pairs to look at, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ((*entry)[0].a, (FreecellRecord{1, 4, c.column, c.row})) << c.name;
        EXPECT_EQ((*entry)[0].b, (FreecellRecord{-1, -1, 2, 2})) << c.name;
    }
}

TEST(FreecellRules, TapOfAFreeCellCardStartsAtColumnZeroAndNeverGoesToAnotherFreeCell)
{
    // The red ace in column 0 cannot take the red 5, and both column 1 and column 2 end in a black
    // 6. Going up from column 0, the 5 must reach column 1 first and land in row 2.
    FreecellTable table
        = makeTable({{{1, 0}}, {{0, 5}}, {{3, 5}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}},
            {{-1, -1}, {-1, -1}, {-1, -1}, {1, 4}});
    FreecellRecord lastMoved;
    const auto entry = FreecellRules::tapMove(table, FreecellRules::pickUp(table, 3, 0), lastMoved);
    ASSERT_TRUE(entry);
    EXPECT_EQ((*entry)[0].a, (FreecellRecord{1, 4, 1, 2}));

    // Here no column takes the 5 while other free cells stand open. The tap must still fail,
    // because swapping one free cell for another would gain nothing.
    FreecellTable stuck = makeTable(
        {{kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}}, {{-1, -1}, {1, 4}});
    EXPECT_FALSE(FreecellRules::tapMove(stuck, FreecellRules::pickUp(stuck, 1, 0), lastMoved));
}

TEST(FreecellRules, TapPassesOverAnEmptyColumnTheLastMovedCardWentToOnce)
{
    // Going right from column 2, the empty column 4 would be the first place for the red 5.
    FreecellTable table = makeTable({{kFiller}, {kFiller}, {{1, 4}}, {kFiller}, {}, {kFiller}, {kFiller}, {kFiller}});
    // The memory names a different card, {0, 7}, but its column is 4. That is enough to make the
    // tap skip the empty column, find no other column and end in free cell 0.
    FreecellRecord lastMoved{0, 7, 4, 2};
    auto entry = FreecellRules::tapMove(table, FreecellRules::pickUp(table, 2, 1), lastMoved);
    ASSERT_TRUE(entry);
    EXPECT_EQ((*entry)[0].a.column, 0) << "column 4 is passed over: the card goes to a free cell";
    EXPECT_EQ((*entry)[0].a.row, 0);
    // A default record holds no column, so the same empty column is not held back a second time by
    // this memory.
    EXPECT_EQ(lastMoved, FreecellRecord{}) << "the memory is spent";
}

TEST(FreecellRules, TheLastMovedCardKeepsItsFirstCellWhileItMovesOn)
{
    // Two black 10s in columns 0 and 1 can each take the red 9, so it can be tapped twice in a
    // row: from column 2 it wraps round to column 0, and from there the next column to the right
    // is 1.
    FreecellTable table
        = makeTable({{{0, 9}}, {{3, 9}}, {{1, 8}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}});
    FreecellRecord lastMoved;
    ASSERT_TRUE(FreecellRules::tapMove(table, FreecellRules::pickUp(table, 2, 1), lastMoved));
    EXPECT_EQ(table.at(0, 2), (FreecellCard{1, 8}));
    EXPECT_EQ(lastMoved, (FreecellRecord{1, 8, 0, 2}));
    ASSERT_TRUE(FreecellRules::tapMove(table, FreecellRules::pickUp(table, 0, 2), lastMoved));
    EXPECT_EQ(table.at(1, 2), (FreecellCard{1, 8}));
    EXPECT_EQ(lastMoved, (FreecellRecord{1, 8, 0, 2})) << "the same card does not move the memory";
}

TEST(FreecellRules, DropOnTheFirstFittingOverlappedCardThenTopRowThenEmptyColumns)
{
    // The drop asks this function whether the dragged card lies over a given cell, by column and
    // row. Answering no everywhere leaves the overlapped cards as the only targets.
    const auto nowhere = [](int, int) { return false; };
    // Red 5 in column 2; black 6 ends columns 0 and 1.
    const FreecellTable start = makeTable(
        {{{0, 5}}, {{3, 5}}, {{0, 9}, {1, 4}}, {{3, 1}, {1, 3}}, {}, {kFiller}}, {{-1, -1}, {2, 0}}, {-1, 3, -1, -1});
    {
        // Each block drops on its own copy, since a successful drop changes the table and would
        // spoil the next case.
        FreecellTable table = start;
        FreecellRecord lastMoved;
        // The black 6's record of column 1 comes first, then column 0's: the first that fits wins.
        const auto outcome = FreecellRules::dropMove(
            table, FreecellRules::pickUp(table, 2, 2), {{3, 1, 3, 1}, {3, 5, 1, 1}, {0, 5, 0, 1}}, nowhere, lastMoved);
        ASSERT_TRUE(outcome.entry);
        EXPECT_EQ((*outcome.entry)[0].a, (FreecellRecord{1, 4, 1, 2}));
        EXPECT_FALSE(outcome.limitRefused);
    }
    {
        // A card covered by another never takes the drop.
        FreecellTable table = start;
        FreecellRecord lastMoved;
        const auto outcome
            = FreecellRules::dropMove(table, FreecellRules::pickUp(table, 2, 2), {{0, 9, 2, 1}}, nowhere, lastMoved);
        EXPECT_FALSE(outcome.entry);
        EXPECT_EQ(table, start);
    }
    {
        // The home cell of suit 1 takes its next rank; free cell 0 takes a single card.
        FreecellTable table = start;
        FreecellRecord lastMoved;
        // Home cells start at column 4, so suit 1 has its home in column 5. It holds rank 3, which
        // makes the red 5, rank 4, the next card it can take; free cell 0 is offered at the same
        // time.
        const auto homeUnder = [](int column, int row) { return row == 0 && (column == 5 || column == 0); };
        const auto outcome
            = FreecellRules::dropMove(table, FreecellRules::pickUp(table, 2, 2), {}, homeUnder, lastMoved);
        ASSERT_TRUE(outcome.entry);
        EXPECT_EQ((*outcome.entry)[0].a, (FreecellRecord{1, 4, 0, 0})) << "free cell 0 comes before home cell 5";
        // The home rank is unchanged, so the card went to the free cell alone and not to both
        // places.
        EXPECT_EQ(table.homeRank(1), 3);
        // The same drop with only the home cell under the card, to show that it would have been
        // accepted there.
        FreecellTable homeOnly = start;
        const auto toHome = FreecellRules::dropMove(
            homeOnly, FreecellRules::pickUp(homeOnly, 2, 2), {},
            [](int column, int row) { return row == 0 && column == 5; }, lastMoved);
        ASSERT_TRUE(toHome.entry);
        EXPECT_EQ(homeOnly.homeRank(1), 4);
        EXPECT_EQ(homeOnly.at(2, 2), FreecellCard{});
    }
    {
        // The wrong suit's home cell and a full free cell take nothing; the empty column does.
        FreecellTable table = start;
        FreecellRecord lastMoved;
        // Free cell 1 holds a card and column 6 is the home of suit 2, so both must be passed
        // over. Row 1 of column 4, which has no cards, is then the place left.
        const auto under = [](int column, int row) {
            return (row == 0 && (column == 1 || column == 6)) || (row == 1 && column == 4);
        };
        const auto outcome = FreecellRules::dropMove(table, FreecellRules::pickUp(table, 2, 2), {}, under, lastMoved);
        ASSERT_TRUE(outcome.entry);
        EXPECT_EQ((*outcome.entry)[0].a, (FreecellRecord{1, 4, 4, 1}));
    }
}

TEST(FreecellRules, DropRefusedByTheLimitSaysSoAndTriesTheNextTarget)
{
    // Two-card run, no free cell, no empty column: limit 1 everywhere.
    const FreecellTable start = makeTable(
        {{{0, 5}}, {{0, 9}, {1, 4}, {0, 3}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}},
        {{2, 7}, {2, 8}, {2, 9}, {2, 10}});
    FreecellTable table = start;
    FreecellRecord lastMoved;
    const auto outcome = FreecellRules::dropMove(
        table, FreecellRules::pickUp(table, 1, 2), {{0, 5, 0, 1}}, [](int, int) { return false; }, lastMoved);
    EXPECT_FALSE(outcome.entry);
    // The black 6 fits the run's red 5, so only its length stands in the way. The flag tells this
    // refusal apart from a drop that found no fitting target, where it stays false.
    EXPECT_TRUE(outcome.limitRefused);
    EXPECT_EQ(table, start);
}

TEST(FreecellRules, ADropOnAFreeCellCardOverAnEmptyColumnStartsThatColumn)
{
    // Column 1 has no cards, yet the free cell above it holds a black 6 in row 0. The red 5 fits
    // that card by colour and rank, and one row below row 0 is row 1, so it starts the column and
    // the free cell keeps its 6.
    const FreecellTable start = makeTable({{kFiller}, {}, {{3, 1}, {1, 4}}}, {{-1, -1}, {0, 5}});
    FreecellTable table = start;
    FreecellRecord lastMoved;
    const auto outcome = FreecellRules::dropMove(
        table, FreecellRules::pickUp(table, 2, 2), {{0, 5, 1, 0}}, [](int, int) { return false; }, lastMoved);
    ASSERT_TRUE(outcome.entry);
    EXPECT_EQ((*outcome.entry)[0].a, (FreecellRecord{1, 4, 1, 1}));
}

TEST(FreecellRules, AutomaticHomeMovesFollowTheLowestHomeCell)
{
    struct Case {
        const char* name;
        std::initializer_list<int> homes;
        Card card;
        bool goesHome;
    };
    // A card goes home when it is the next rank of its suit and at most three ranks above the
    // lowest home cell, an empty one counting as -1. A four (rank 3) thus waits at -1 and goes at
    // 0; a seven (rank 6) waits at 2 and goes at 3.
    const Case cases[] = {
        {"an ace onto an empty home cell", {-1, -1, -1, -1}, {2, 0}, true},
        {"a two as soon as its ace is home", {-1, -1, 0, -1}, {2, 1}, true},
        {"a three while other homes are empty", {-1, 1, -1, -1}, {1, 2}, true},
        {"a four stays while a home cell is empty", {2, 2, 2, -1}, {0, 3}, false},
        {"a four once every home holds an ace", {2, 0, 0, 0}, {0, 3}, true},
        {"a seven needs every home at four", {5, 3, 3, 3}, {0, 6}, true},
        {"a seven stays under a three", {5, 3, 2, 3}, {0, 6}, false},
        {"not the wrong rank", {1, -1, -1, -1}, {0, 3}, false},
        {"a king after the queens", {11, 9, 9, 9}, {0, 12}, true},
    };
    for (const Case& c : cases) {
        // The queen underneath puts the tested card in row 2 and cannot go home herself in these
        // cases, so any move found is that of the card.
        const FreecellTable table = makeTable({{{3, 11}, c.card}}, {}, c.homes);
        const auto move = FreecellRules::autoHomeMove(table);
        EXPECT_EQ(move.has_value(), c.goesHome) << c.name;
        if (move) {
            EXPECT_EQ((*move)[0].a, (FreecellRecord{c.card.first, c.card.second, 4 + c.card.first, 0})) << c.name;
            EXPECT_EQ((*move)[0].b, (FreecellRecord{-1, -1, 0, 2})) << c.name;
        }
    }
}

TEST(FreecellRules, AutomaticHomeMovesLookInFreeCellsFirstThenColumnEnds)
{
    // Suit 3's ace is open in a free cell, yet suit 1's ace at the end of column 0 is the first
    // move, so the order follows the suits and not the places.
    const FreecellTable table = makeTable({{{0, 0}, {1, 0}}, {{2, 0}}}, {{-1, -1}, {3, 0}});
    const auto move = FreecellRules::autoHomeMove(table);
    ASSERT_TRUE(move);
    EXPECT_EQ((*move)[0].a, (FreecellRecord{1, 0, 5, 0})) << "suit 0's ace is covered; suit 1 comes next";
    FreecellTable rest = table;
    int moved = 0;
    // The search only proposes a move, and applying it is a separate call; without that call the
    // loop would find the same move forever. Once suit 1's ace has gone, suit 0's is uncovered,
    // which brings the total to four.
    while (auto next = FreecellRules::autoHomeMove(rest)) {
        FreecellRules::applyMove(rest, *next);
        ++moved;
    }
    EXPECT_EQ(moved, 4);
    EXPECT_EQ(rest.homeRank(0), 0);
    EXPECT_EQ(rest.homeRank(3), 0);
}

TEST(FreecellRules, UndoOfHomeMovesShowsTheRankBelowOrEmptiesTheCell)
{
    FreecellTable table = makeTable({{{0, 9}, {2, 2}}, {{2, 0}}}, {}, {-1, -1, 1, -1});
    const FreecellTable start = table;
    const auto three = FreecellRules::autoHomeMove(table);
    ASSERT_TRUE(three);
    FreecellRules::applyMove(table, *three);
    EXPECT_EQ(table.homeRank(2), 2);
    // A home cell shows just its top card, so undo has to work out what was there before: taking
    // back the three, rank 2, must leave rank 1.
    FreecellRules::applyUndo(table, *three);
    EXPECT_EQ(table, start) << "the two shows in the home cell again";

    FreecellTable ace = makeTable({{{1, 0}}});
    const FreecellTable aceStart = ace;
    const auto aceHome = FreecellRules::autoHomeMove(ace);
    ASSERT_TRUE(aceHome);
    FreecellRules::applyMove(ace, *aceHome);
    FreecellRules::applyUndo(ace, *aceHome);
    EXPECT_EQ(ace, aceStart);
    // Below an ace there is no rank to show, so the cell must become empty instead.
    EXPECT_EQ(ace.homeRank(1), -1);
}

TEST(FreecellRules, UndoAfterAnAutomaticHomeMoveUndoesOnlyThatMove)
{
    // The player moves the black 5 onto the red 6; the red ace it covered goes home by itself.
    FreecellTable table
        = makeTable({{{1, 5}}, {{1, 0}, {0, 4}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}});
    const FreecellTable dealt = table;
    FreecellRecord lastMoved;
    const auto playerMove = FreecellRules::tapMove(table, FreecellRules::pickUp(table, 1, 2), lastMoved);
    ASSERT_TRUE(playerMove);
    const FreecellTable afterPlayer = table;
    const auto homeMove = FreecellRules::autoHomeMove(table);
    ASSERT_TRUE(homeMove);
    FreecellRules::applyMove(table, *homeMove);
    EXPECT_EQ(table.homeRank(1), 0);
    // Entries are undone newest first. The ace has to be back in column 1 before the black 5 can
    // return on top of it.
    FreecellRules::applyUndo(table, *homeMove);
    EXPECT_EQ(table, afterPlayer);
    FreecellRules::applyUndo(table, *playerMove);
    EXPECT_EQ(table, dealt);
}

TEST(FreecellRules, LineUpSortsByRankKingFirstStableAndUndoes)
{
    FreecellTable table = makeTable({{{0, 3}, {1, 12}, {2, 3}, {3, 7}, {0, 12}}});
    const FreecellTable start = table;
    const FreecellEntry entry = FreecellRules::lineUp(table, 0);
    // Equal ranks keep their earlier order: suit 1's king came before suit 0's, and suit 0's four
    // before suit 2's.
    const std::vector<FreecellCard> expected{{1, 12}, {0, 12}, {3, 7}, {0, 3}, {2, 3}};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(table.at(0, row), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
    ASSERT_EQ(entry.size(), 5u);
    // The king moves from row 2 to row 1, but row 2 receives another card in the same entry. The
    // -2 marks a cell to be left alone, where -1 would empty it.
    EXPECT_EQ(entry[0].b, (FreecellRecord{-2, -2, 0, 2}));
    FreecellRules::applyUndo(table, entry);
    EXPECT_EQ(table, start);
    // One entry serves both ways: after the undo, applying it again restores the sorted column.
    FreecellRules::applyMove(table, entry);
    EXPECT_EQ(table.at(0, 1), (FreecellCard{1, 12}));

    FreecellTable single = makeTable({{{0, 3}}});
    const FreecellEntry nothing = FreecellRules::lineUp(single, 0);
    EXPECT_EQ(nothing.size(), 1u) << "a one-card column still makes an entry";
    // A column without cards gives an entry with no pairs, unlike the one-card column.
    EXPECT_TRUE(FreecellRules::lineUp(single, 3).empty());
}

TEST(FreecellRules, WonWhenEveryHomeCellHoldsItsKing)
{
    EXPECT_TRUE(FreecellRules::isWon(makeTable({}, {}, {12, 12, 12, 12})));
    EXPECT_FALSE(FreecellRules::isWon(makeTable({{{3, 12}}}, {}, {12, 12, 12, 11})));
    EXPECT_EQ(FreecellRules::moveCount(7, 2), 11);
}

TEST(FreecellHint, RunsLongerThanTheLimitAreNeverHinted)
{
    // Column 0 ends in a black 6 on a red 7; column 1's black 8 would take the run, column 2's
    // red 7 takes the 6 alone (and goes onto the black 8 itself). No free cell, no empty column.
    const FreecellTable table = makeTable(
        {{kFiller, {1, 6}, {0, 5}}, {{3, 7}}, {{2, 6}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}},
        {{2, 7}, {2, 8}, {2, 9}, {2, 10}});
    // In a hint the pair means something else than in a move: first the card to move at its
    // present cell, then the card it would go onto.
    const FreecellEntry sixOnSeven{{{0, 5, 0, 3}, {2, 6, 2, 1}}};
    const FreecellEntry sevenOnEight{{{2, 6, 2, 1}, {3, 7, 1, 1}}};
    // The whole list is compared, so an extra hint or another order also fails. Hints come by
    // source column, and within a column the single card comes before the longer run.
    EXPECT_EQ(FreecellHint::findHints(table), (std::vector<FreecellEntry>{sixOnSeven, sevenOnEight}));

    // One free cell: the run of two is offered onto the black 8, bottom card first.
    FreecellTable roomy = table;
    roomy.at(3, 0) = {};
    // The second record's row is the one just above where that card would land: the 7 lands in row
    // 2 and shows 1, the 6 lands in row 3 and shows 2, though the black 8 itself lies in row 1.
    const FreecellEntry run{{{0, 5, 0, 3}, {3, 7, 1, 2}}, {{1, 6, 0, 2}, {3, 7, 1, 1}}};
    EXPECT_EQ(FreecellHint::findHints(roomy), (std::vector<FreecellEntry>{sixOnSeven, run, sevenOnEight}));
}

TEST(FreecellHint, AWholeColumnRunIsHeldToTheEmptyColumnLimit)
{
    // One empty column (7): limit 2 onto a card, but 1 for a run that is its whole column.
    const auto hasRun = [](const std::vector<FreecellEntry>& hints) {
        // A hint has one pair for each card moved, so two pairs mean the run of two is offered.
        return std::any_of(hints.begin(), hints.end(), [](const FreecellEntry& hint) { return hint.size() == 2; });
    };
    const FreecellTable whole
        = makeTable({{{1, 6}, {0, 5}}, {{0, 7}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}},
            {{2, 7}, {2, 8}, {2, 9}, {2, 10}});
    EXPECT_FALSE(hasRun(FreecellHint::findHints(whole)));
    // The filler under the run is the only difference from the table above: the run is no longer
    // its whole column, so the limit of 2 applies.
    const FreecellTable covered
        = makeTable({{kFiller, {1, 6}, {0, 5}}, {{0, 7}}, {kFiller}, {kFiller}, {kFiller}, {kFiller}, {kFiller}},
            {{2, 7}, {2, 8}, {2, 9}, {2, 10}});
    EXPECT_TRUE(hasRun(FreecellHint::findHints(covered)));
}

TEST(FreecellHint, FreeCellCardsOntoColumnsButNeverHomeFreeCellOrEmptyColumn)
{
    // The red 5 in free cell 0 fits both black sixes. The two aces could go home and several
    // columns are empty, yet none of that may show up as a hint.
    const FreecellTable table = makeTable({{{0, 5}}, {{3, 5}}, {}, {{2, 0}}}, {{1, 4}, {-1, -1}, {1, 0}});
    const auto hints = FreecellHint::findHints(table);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0], (FreecellEntry{{{1, 4, 0, 0}, {0, 5, 0, 1}}}));
    EXPECT_EQ(hints[1], (FreecellEntry{{{1, 4, 0, 0}, {3, 5, 1, 1}}}));
}

} // namespace
