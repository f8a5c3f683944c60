#pragma once
// The kind of place a Klondike card is in.

enum _cellType {
    eCellType_None = 0,
    eCellType_HomeCell = 1,
    eCellType_EnDeck = 2,
    eCellType_DisDeck = 3,
    eCellType_FieldCell = 4,
    // Only in undo records: the column sorted by the line-up item.
    eCellType_LineUp = 5,
};
