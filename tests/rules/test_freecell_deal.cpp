/*
 * Deals tables from chosen draws and checks them cell by cell, then sends a table and its move
 * entries through their stored forms and back. Seeded draws serve where column lengths and an
 * intact deck matter; a constant draw makes the order of the cards computable by hand. Stage deals
 * go from a list of fifteen numbers to a shape and from the shape to a table, so the shape is
 * asserted to exist before it is used.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "freecell_tables.h"
#include "rules/FreecellDeal.h"
#include "rules/FreecellRecords.h"
#include "rules/FreecellRules.h"

namespace {

// The engine sits behind a shared pointer, so copies of the returned function continue one
// sequence instead of each repeating it. The mask drops the top bit of the 32-bit output, which
// keeps the draw within 0 to 2147483647 and so never negative as an int.
FreecellRandom seeded(std::uint32_t seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<int>((*engine)() & 0x7fffffffu); };
}

TEST(FreecellDeal, ClassicDealsSevenSevenSevenSevenSixSixSixSixWithTopRowEmpty)
{
    for (const std::uint32_t seed : {1u, 2u, 77u}) {
        const FreecellTable table = FreecellDeal::classicDeal(seeded(seed));
        const int expected[] = {7, 7, 7, 7, 6, 6, 6, 6};
        for (int column = 0; column < 8; ++column) {
            EXPECT_EQ(FreecellRules::columnLength(table, column), expected[column]) << "column " << column;
            EXPECT_FALSE(table.at(column, 0).isCard()) << "top-row cell " << column;
        }
        EXPECT_TRUE(FreecellRules::isDeckIntact(table));
    }
    EXPECT_NE(FreecellDeal::classicDeal(seeded(1)), FreecellDeal::classicDeal(seeded(2)));
}

TEST(FreecellDeal, EachCellTakesThePackCardAtTheDrawModuloTheCardsLeft)
{
    // Always drawing place 0 deals the pack in suit order across the rows.
    const FreecellTable inOrder = FreecellDeal::classicDeal([] { return 0; });
    EXPECT_EQ(inOrder.at(0, 1), (FreecellCard{0, 0}));
    EXPECT_EQ(inOrder.at(7, 1), (FreecellCard{0, 7}));
    EXPECT_EQ(inOrder.at(0, 2), (FreecellCard{0, 8}));
    // Six full rows take 48 cards, so the last four, suit 3 ranks 9 to 12, lie in row 7 of columns
    // 0 to 3.
    EXPECT_EQ(inOrder.at(3, 7), (FreecellCard{3, 12}));
    // The largest draw takes place 2147483647 mod 52 = 23 first, the jack of suit 1, then place
    // 2147483647 mod 51 = 25 of the 51 left, the ace of suit 2.
    const FreecellTable largest = FreecellDeal::classicDeal([] { return 2147483647; });
    EXPECT_EQ(largest.at(0, 1), (FreecellCard{1, 10}));
    // With place 23 gone, the cards behind it have moved up by one, so place 25 now holds card 26
    // of the full pack: 2 * 13 + 0.
    EXPECT_EQ(largest.at(1, 1), (FreecellCard{2, 0}));
}

TEST(FreecellDeal, StageHomeRanksTakeTheirCardsOutOfThePack)
{
    // Eight column counts, then a home rank for each suit with -1 for none, then the three times.
    const auto shape = FreecellDeal::stageShape({5, 5, 5, 5, 5, 5, 4, 0, 4, -1, 12, -1, 200, 80, 40});
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->timeLimit, 200);
    EXPECT_EQ(shape->threeStarTime, 80);
    EXPECT_EQ(shape->twoStarTime, 40);
    const FreecellTable table = FreecellDeal::stageDeal(*shape, seeded(5));
    EXPECT_EQ(table.at(4, 0), (FreecellCard{0, 4}));
    EXPECT_EQ(table.at(6, 0), (FreecellCard{2, 12}));
    EXPECT_FALSE(table.at(5, 0).isCard());
    EXPECT_FALSE(table.at(7, 0).isCard());
    // 8 + 13 + 0 + 13 = 34 cards in the pack, exactly what the columns ask for.
    const int expected[] = {5, 5, 5, 5, 5, 5, 4, 0};
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(FreecellRules::columnLength(table, column), expected[column]) << "column " << column;
    }
    // Only 34 + 2 cards lie in cells; the deck still counts as intact because a home card of rank
    // r stands for ranks 0 to r of its suit.
    EXPECT_TRUE(FreecellRules::isDeckIntact(table));
}

TEST(FreecellDeal, StageColumnsFillOneAfterTheOtherAndStopWhenThePackRunsOut)
{
    // 52 - 40 = 12 cards for columns asking for 10 + 10: the second column gets 2.
    const auto shape = FreecellDeal::stageShape({10, 10, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 100, 50, 25});
    ASSERT_TRUE(shape);
    const FreecellTable inOrder = FreecellDeal::stageDeal(*shape, [] { return 0; });
    EXPECT_EQ(FreecellRules::columnLength(inOrder, 0), 10);
    EXPECT_EQ(FreecellRules::columnLength(inOrder, 1), 2);
    EXPECT_EQ(inOrder.at(0, 1), (FreecellCard{0, 10}));
    EXPECT_EQ(inOrder.at(0, 4), (FreecellCard{1, 10}));
    EXPECT_EQ(inOrder.at(1, 2), (FreecellCard{3, 12}));
    EXPECT_TRUE(FreecellRules::isDeckIntact(inOrder));
}

TEST(FreecellDeal, StageShapesAreBroughtInsideTheGrid)
{
    EXPECT_FALSE(FreecellDeal::stageShape({1, 2, 3}));
    const auto shape = FreecellDeal::stageShape({25, -3, 0, 0, 0, 0, 0, 0, 13, -2, 12, 0, 1, 2, 3});
    ASSERT_TRUE(shape);
    // Rows 1 to 19 hold a column's cards, so 25 is cut to 19 and -3 raised to 0. A home rank
    // outside 0 to 12 becomes -1, no home card: 13 is not cut to 12.
    EXPECT_EQ(shape->columnCards[0], 19);
    EXPECT_EQ(shape->columnCards[1], 0);
    EXPECT_EQ(shape->homeRanks, (std::array<int, 4>{-1, -1, 12, 0}));
    FreecellTable table = FreecellDeal::stageDeal(*shape, seeded(3));
    EXPECT_EQ(FreecellRules::columnLength(table, 0), 19);
    // Suit 0 has no home rank in this shape, so setting the home cells must also clear what a cell
    // held before, not just write the given ranks.
    table.at(4, 0) = {0, 5};
    FreecellDeal::setStageHomeCells(table, *shape);
    EXPECT_FALSE(table.at(4, 0).isCard());
    EXPECT_EQ(table.at(7, 0), (FreecellCard{3, 0}));
}

TEST(FreecellRecords, TableGridAndUndoEntriesRoundTrip)
{
    FreecellTable table = FreecellDeal::classicDeal(seeded(9));
    table.at(5, 0) = {1, 3};
    const FreecellGrid grid = freecell::toGrid(table);
    EXPECT_EQ(grid[5][0], engine::Vec2(1, 3));
    EXPECT_EQ(grid[2][0], kFreecellEmptyCell);
    EXPECT_EQ(freecell::fromGrid(grid), table);

    FreecellGrid odd = grid;
    // Cut to an int, 1.5 would pass for suit 1, so the reader has to compare the point exactly.
    odd[0][1] = engine::Vec2(1.5f, 3);
    odd[1][1] = kFreecellNothingSaved;
    const FreecellTable read = freecell::fromGrid(odd);
    EXPECT_FALSE(read.at(0, 1).isCard()) << "a point that is not an exact card reads as empty";
    EXPECT_FALSE(read.at(1, 1).isCard());

    const FreecellEntry entry{{{1, 4, 2, 3}, {-1, -1, 0, 7}}, {{0, 3, 2, 4}, {-2, -2, 0, 8}}};
    const auto data = freecell::toStackGameData(entry);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->m_aACardPostionInfo.size(), 2u);
    EXPECT_EQ(data->recordB<CardInfo_Freecell>(1)->m_suit, -2);
    EXPECT_EQ(freecell::fromStackGameData(*data), entry);
    // The empty entry must keep its place, or the list would come back one undo step shorter.
    const auto list = freecell::toUndoList({entry, {}});
    EXPECT_EQ(freecell::fromUndoList(list), (std::vector<FreecellEntry>{entry, {}}));
}

} // namespace
