// The screen tables of the three games against the layout formulas, both home-cell sides.
#include <gtest/gtest.h>

#include "games/GameUiLayout.h"

namespace {
// In the expected values below, 240 is half this width and 400 half this height.
const engine::Size kScreen{480, 800};
const engine::Size kCard{64, 90};

// Compares each axis on its own, so a failure shows which one is off, with what naming the case.
void expectPoint(engine::Vec2 actual, float x, float y, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}
} // namespace

TEST(HudLayout, SpiderBasePointsSpanTheScreenAtCardPitch)
{
    // 64 * 0.72 gives a pitch of 46.08, less than the card width of 64.
    const float pitch = kCard.width * 0.72f;
    for (int column = 0; column < 10; ++column) {
        // 4.5 is the middle of columns 0 to 9, so column 0 lies at 240 - 207.36 = 32.64 and column
        // 9 at 447.36.
        expectPoint(spiderBasePoint(column, kCard.width, kScreen), 240 + (column - 4.5f) * pitch, 640,
            "column " + std::to_string(column));
    }
    // Symmetric about the centre.
    EXPECT_FLOAT_EQ(spiderBasePoint(0, kCard.width, kScreen).x + spiderBasePoint(9, kCard.width, kScreen).x, 480);
}

TEST(HudLayout, FreecellRowsBelowTheTopLine)
{
    // The scaled card is 54.4 by 76.5, so columns stand 58.4 apart and rows 17.5 apart.
    const float w = kCard.width * 0.85f;
    const float h = kCard.height * 0.85f;
    for (const int side : {0, 1}) {
        for (int column = 0; column < 8; ++column) {
            for (const int row : {1, 2, 10, 19}) {
                // y falls as the row number grows: row 1 is at 400 + 3 * 17.5 + 86 = 538.5 and row
                // 19 at 223.5. The expected point does not use side, so the setting must leave
                // these rows where they are.
                expectPoint(freecellCellPoint(column, row, kCard, kScreen, side), 240 + (column - 3) * (w + 4) - 30,
                    400 + (4 - row) * (h - 59) + 86, "c" + std::to_string(column) + " r" + std::to_string(row));
            }
        }
    }
}

TEST(HudLayout, FreecellTopLineSwapsFreeAndHomeCellsWithTheSetting)
{
    const float w = kCard.width * 0.85f;
    // Called with k from -3 to 0, which puts the left group at 35.8 to 202. The right group uses k
    // from 1 to 4 and runs from 276.4 to 442.6, with a smaller offset of 19.
    auto leftGroup = [&](int k) { return 240 + k * (w + 1) - 38; };
    auto rightGroup = [&](int k) { return 240 + k * (w + 1) - 19; };
    for (int slot = 0; slot < 4; ++slot) {
        const std::string what = "slot " + std::to_string(slot);
        // 0: free cells (columns 0-3) on the left, home cells (4-7) on the right.
        expectPoint(freecellCellPoint(slot, 0, kCard, kScreen, 0), leftGroup(slot - 3), 635, what);
        expectPoint(freecellCellPoint(slot + 4, 0, kCard, kScreen, 0), rightGroup(slot + 1), 635, what);
        // 1: the home cells stand on the left.
        expectPoint(freecellCellPoint(slot + 4, 0, kCard, kScreen, 1), leftGroup(slot - 3), 635, what);
        expectPoint(freecellCellPoint(slot, 0, kCard, kScreen, 1), rightGroup(slot + 1), 635, what);
    }
}

TEST(HudLayout, SolitaireFieldHomeAndDeckPoints)
{
    const float pitch = kCard.width + 1;
    for (int column = 0; column < 7; ++column) {
        // The third argument is the step between cards in a column. Row 0 is not moved by it,
        // while row 5 at a step of 32 drops 5 * 32 = 160, to 368.
        expectPoint(
            solitaireFieldCellPoint(column, 0, 22, kCard.width, kScreen), 240 + (column - 3) * pitch, 528, "row 0");
        expectPoint(solitaireFieldCellPoint(column, 5, 32, kCard.width, kScreen), 240 + (column - 3) * pitch, 528 - 160,
            "row 5");
    }
    for (int pile = 0; pile < 4; ++pile) {
        // 1: above field columns 0-3.
        EXPECT_FLOAT_EQ(solitaireHomeCellPoint(pile, kCard.width, kScreen, 1).x,
            solitaireFieldCellPoint(pile, 0, 22, kCard.width, kScreen).x);
        // With homes on the right, the piles run from 480 - 195 - 39 = 246 to 441, so they no
        // longer line up with the field columns.
        expectPoint(
            solitaireHomeCellPoint(pile, kCard.width, kScreen, 0), 480 + (pile - 3) * pitch - 39, 625, "right edge");
    }
    // The first three slots are 26 apart and the last stands 71 further on: 317, 343, 369, 440 on
    // one side and 38, 64, 90, 161 on the other. The whole group moves by 279 without changing its
    // spacing.
    const float leftSide[4] = {240 + 77, 240 + 103, 240 + 129, 240 + 136 + kCard.width};
    const float rightSide[4] = {38, 64, 90, kCard.width + 97};
    for (int slot = 0; slot < 4; ++slot) {
        expectPoint(solitaireDeckPoint(slot, kCard.width, kScreen, 1), leftSide[slot], 625, "deck, homes left");
        expectPoint(solitaireDeckPoint(slot, kCard.width, kScreen, 0), rightSide[slot], 625, "deck, homes right");
    }
    expectPoint(solitaireDealOrigin(kScreen), 240, 120, "deal origin");
}

TEST(HudLayout, SolitaireColumnGapBands)
{
    // The inner cases sit on both edges of each band (12 and 13, 15 and 16, 18 and 19), so a
    // boundary moved by one card fails. Fuller columns get a smaller gap.
    const struct {
        int cards;
        int gap;
    } cases[] = {{0, 32}, {12, 32}, {13, 30}, {15, 30}, {16, 26}, {18, 26}, {19, 22}, {22, 22}};
    for (const auto& c : cases) {
        EXPECT_EQ(solitaireColumnGap(c.cards), c.gap) << c.cards;
    }
}

TEST(HudLayout, SolitaireZOrderOfEveryIndexKind)
{
    // The expected order restarts by index range: below 52 it is index % 13 (51 gives 12), from 52
    // to 103 it is index - 52 (103 gives 51), and from 104 it is (index - 104) % 22 (126 gives 0).
    // A negative index gives 0.
    const struct {
        int index;
        int z;
    } cases[] = {{-1, 0}, {0, 0}, {12, 12}, {13, 0}, {51, 12}, {52, 0}, {53, 1}, {54, 2}, {55, 3}, {56, 4}, {103, 51},
        {104, 0}, {125, 21}, {126, 0}, {104 + 22 * 6 + 21, 21}};
    for (const auto& c : cases) {
        EXPECT_EQ(solitaireIndexZOrder(c.index), c.z) << c.index;
    }
}
