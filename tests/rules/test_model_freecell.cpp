/*
 * Tests the plain Freecell data with no scene: one card record, and the grid that holds a whole
 * game as pairs of suit and number. dealtGrid builds one full deal, and most grid cases spoil one
 * thing in it and ask whether isFreecellDeckIntact notices. In a grid, row 0 of columns 4 to 7
 * holds the home cells, and the dealt columns begin at row 1.
 */
#include <gtest/gtest.h>

#include "model/CardInfo_Freecell.h"
#include "model/FreecellGrid.h"

namespace {

TEST(FreecellCard, AnEmptyColumnsLastCardIsSetButHasNoSuit)
{
    const auto lastOfEmptyColumn = CardInfo_Freecell::createWithCardInfo(-1, -1, 5, 1);
    EXPECT_TRUE(lastOfEmptyColumn->isCardInfo_Freecell());
    EXPECT_EQ(lastOfEmptyColumn->m_suit, -1);
    EXPECT_FALSE(CardInfo_Freecell::create()->isCardInfo_Freecell());
    auto record = CardInfo_Freecell::createWithCardInfo(1, 2, 3, 4);
    record->removeCardInfo_Freecell();
    EXPECT_FALSE(record->isCardInfo_Freecell());
}

TEST(FreecellCard, EqualsComparesTheCellToo)
{
    const auto here = CardInfo_Freecell::createWithCardInfo(2, 7, 3, 5);
    EXPECT_TRUE(here->equals(CardInfo_Freecell::createWithCardInfo(2, 7, 3, 5).get()));
    EXPECT_FALSE(here->equals(CardInfo_Freecell::createWithCardInfo(2, 7, 3, 6).get()));
    EXPECT_FALSE(here->equals(CardInfo_Freecell::createWithCardInfo(2, 7, 4, 5).get()));
    EXPECT_FALSE(here->equals(nullptr));
    auto copy = CardInfo_Freecell::create();
    copy->resetCardInfo_Freecell(here.get());
    EXPECT_TRUE(copy->equals(here.get()));
}

// The 52 cards dealt over the eight columns: column c gets cards c, c + 8, ...
FreecellGrid dealtGrid()
{
    FreecellGrid grid = makeFreecellGrid(kFreecellEmptyCell);
    for (int index = 0; index < 52; ++index) {
        // Card 14 is suit 1, number 1, and lands in column 6, row 2.
        grid[index % 8][1 + index / 8] = engine::Vec2(static_cast<float>(index / 13), static_cast<float>(index % 13));
    }
    return grid;
}

TEST(FreecellGridCheck, FiftyTwoDistinctCardsCountingTheCardsUnderHomeTops)
{
    EXPECT_TRUE(isFreecellDeckIntact(dealtGrid()));

    // Spades (suit 0) ace to four go home: the home cell shows the four, the rest are implied.
    FreecellGrid homed = dealtGrid();
    for (int column = 0; column < 8; ++column) {
        for (int row = 1; row < 20; ++row) {
            const engine::Vec2 cell = homed[column][row];
            if (cell.x == 0 && cell.y <= 3) {
                homed[column][row] = kFreecellEmptyCell;
            }
        }
    }
    // The four stands for four cards, so with the 48 left in the columns the deck is complete. The
    // holes at row 1 do not disturb the check.
    homed[4][0] = engine::Vec2(0, 3);
    EXPECT_TRUE(isFreecellDeckIntact(homed));

    FreecellGrid wrongHome = homed;
    wrongHome[4][0] = kFreecellEmptyCell;
    wrongHome[5][0] = engine::Vec2(0, 3);
    EXPECT_FALSE(isFreecellDeckIntact(wrongHome)) << "home cell 4 + s holds suit s only";

    FreecellGrid twice = dealtGrid();
    // Card (1, 1) already lies in column 6, so this is a 53rd card and none is missing.
    twice[0][0] = engine::Vec2(1, 1);
    EXPECT_FALSE(isFreecellDeckIntact(twice));

    FreecellGrid missing = dealtGrid();
    // This cell held the last card dealt, index 51.
    missing[3][7] = kFreecellEmptyCell;
    EXPECT_FALSE(isFreecellDeckIntact(missing));

    FreecellGrid outOfRange = dealtGrid();
    outOfRange[2][2] = engine::Vec2(4, 0);
    EXPECT_FALSE(isFreecellDeckIntact(outOfRange));

    FreecellGrid fraction = dealtGrid();
    // Cells are float pairs, so a number such as 10.5 can occur and has to be refused, not rounded
    // to a card.
    fraction[2][2].y += 0.5f;
    EXPECT_FALSE(isFreecellDeckIntact(fraction));

    EXPECT_FALSE(isFreecellDeckIntact(makeFreecellGrid(kFreecellNothingSaved)));
    EXPECT_TRUE(isFreecellNothingSaved(makeFreecellGrid(kFreecellNothingSaved)));
    EXPECT_FALSE(isFreecellNothingSaved(dealtGrid()));
}

} // namespace
