/*
 * Works out table points from the screen, the card size and the side setting, and keeps nothing
 * between calls. The HUD stores the results, so a changed input shows only after it asks again.
 * Columns count from the left, and y falls as the row number rises.
 */
#include "games/GameUiLayout.h"

#include "rules/SolitaireRules.h"

engine::Vec2 spiderBasePoint(int column, float cardWidth, engine::Size screen)
{
    const float pitch = cardWidth * kSpiderCardScale;
    // 4.5 is the middle of columns 0 to 9. With a card width of 100 the pitch is 72, so the outer
    // columns lie 324 to either side of the centre.
    return {screen.width / 2 + (static_cast<float>(column) - 4.5f) * pitch, screen.height - 160};
}

engine::Vec2 freecellCellPoint(int column, int row, engine::Size cardSize, engine::Size screen, int homeCellPosition)
{
    const float w = cardSize.width * kFreecellCardScale;
    const float h = cardSize.height * kFreecellCardScale;
    if (row > 0) {
        const float k = static_cast<float>(column - 3);
        // Each row drops by h - 59, so cards overlap: a picture 140 high gives h = 119 and a step
        // of 60.
        return {screen.width / 2 + k * (w + 4) - 30, screen.height / 2 + static_cast<float>(4 - row) * (h - 59) + 86};
    }
    // The left group is k = -3..0, the right group k = 1..4; the setting says which columns take which.
    const bool freeCellsLeft = homeCellPosition == 0;
    const bool isFreeCell = column < 4;
    const int slot = column % 4;
    // Equal flags mean left. With setting 1, column 5 is a home cell, false equals false, and slot
    // 1 lands at k = -2.
    const bool onLeft = isFreeCell == freeCellsLeft;
    const float k = static_cast<float>(onLeft ? slot - 3 : slot + 1);
    const float x = screen.width / 2 + k * (w + 1) - (onLeft ? 38.0f : 19.0f);
    return {x, screen.height / 2 + 235};
}

engine::Vec2 solitaireFieldCellPoint(int column, int row, int rowGap, float cardWidth, engine::Size screen)
{
    // Column 3 is centred. The top row is fixed at 528 whatever the screen height; with a gap of
    // 22, row 3 lies at 462.
    return {
        screen.width / 2 + static_cast<float>(column - 3) * (cardWidth + 1), 528.0f - static_cast<float>(row * rowGap)};
}

engine::Vec2 solitaireHomeCellPoint(int pile, float cardWidth, engine::Size screen, int homeCellPosition)
{
    const float pitch = cardWidth + 1;
    const float y = screen.height / 2 + 225;
    if (homeCellPosition == 1) {
        return {screen.width / 2 + static_cast<float>(pile - 3) * pitch, y};
    }
    return {screen.width + static_cast<float>(pile - 3) * pitch - 39, y};
}

engine::Vec2 solitaireDeckPoint(int slot, float cardWidth, engine::Size screen, int homeCellPosition)
{
    const float y = screen.height / 2 + 225;
    if (homeCellPosition == 1) {
        const float wasteX[3] = {screen.width / 2 + 77, screen.width / 2 + 103, screen.width / 2 + 129};
        // The slot is tested before the array is read, because wasteX has no entry for the stock's
        // slot 3.
        return {slot < 3 ? wasteX[slot] : screen.width / 2 + 136 + cardWidth, y};
    }
    const float wasteX[3] = {38, 64, 90};
    return {slot < 3 ? wasteX[slot] : cardWidth + 97, y};
}

engine::Vec2 solitaireDealOrigin(engine::Size screen)
{
    return {screen.width / 2, 0.15f * screen.height};
}

int solitaireColumnGap(int cardCount)
{
    return SolitaireRules::columnGap(cardCount);
}

int solitaireIndexZOrder(int index)
{
    if (index < 0) {
        return 0;
    }
    if (index < 52) {
        // This is the card's level in its pile, so higher cards cover lower ones: index 27 gives
        // 1.
        return index % 13;
    }
    if (index == 55) {
        return 3;
    }
    if (index < 104) {
        return index - 52;
    }
    // The row serves as the order, so each card covers the one above it in the column.
    return (index - 104) % 22;
}

float hudTopBarLine(engine::Size screen)
{
    return screen.height - 102;
}
