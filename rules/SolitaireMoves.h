#pragma once
// Klondike's steps as changes of the table. A move changes the table and returns the undo
// records it writes (A: where each card was, B: where it went); undoing an entry's records gives
// back the table before it. The scene changes the table through these first, then brings the
// pictures to where the table says. Faces are not part of the table (the pictures keep them), so
// a move that depends on faces is given them.
#include <functional>
#include <vector>

#include "model/CardMoveInfo_Solitaire.h"
#include "model/PosInfo_Solitaire.h"
#include "model/StackGameData.h"

enum class SolitaireMoveKind {
    DrawStock, // the top `count` stock cards turn onto the waste, one by one
    RecycleWaste, // the waste goes back to the stock, its order reversed (stock empty)
    WasteToHome, // the top waste card to its home pile
    FieldToHome, // the field card at (fromX, fromY) to its home pile
    WasteToField, // the top waste card to the first empty row of column toX
    HomeToField, // the home card at (pile fromX, level fromY) to column toX
    FieldToField, // the run from (fromX, fromY) to the column's end onto column toX
    TurnUp, // the last card of column fromX turns face up (the table itself is unchanged)
    LineUp, // the line-up item sorts column fromX
};

struct SolitaireMove {
    SolitaireMoveKind kind = SolitaireMoveKind::DrawStock;
    int fromX = -1;
    int fromY = -1;
    int toX = -1;
    int count = 1;
};

struct SolitaireMoveResult {
    using Records = std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>;
    bool applied = false;
    Records a;
    Records b;
};

// Applies `move` when its cards are where it says (the rules that allow it are the caller's:
// SolitaireRules); otherwise changes nothing and returns `applied` false. `faceUp(column, row)`
// tells the line-up which of the sorted cards show their face.
SolitaireMoveResult applyMove(
    PosInfo_Solitaire& table, const SolitaireMove& move, const std::function<bool(int, int)>& faceUp = nullptr);

// What undoing one record did, for the pictures that follow it.
struct SolitaireUndoStep {
    enum class Kind {
        None, // the record names no place on the table
        WasteInsert, // the card went back into the waste at `index`
        StockPush, // the card went back on top of the stock (index: its place there)
        StockInsert, // the card went back into the stock at `index`
        RecycleUndone, // the stock went back onto the waste in its old order
        StockUnchanged, // a stock record that moved nothing (the waste is re-fanned all the same)
        FieldFaceDown, // the card is back in its field cell, turned face down
        FieldFromWaste, // the card is back in its field cell and left the top of the waste
        FieldRestored, // the card is back in its field cell
        HomeRestored, // the card is back on its home pile; the rest of the entry stays as it is
    };
    Kind kind = Kind::None;
    int suit = -1;
    int number = -1;
    int index = -1;
    bool operator==(const SolitaireUndoStep&) const = default;
};

// Undoes one record pair of an entry.
SolitaireUndoStep applyUndoRecord(
    PosInfo_Solitaire& table, const CardMoveInfo_Solitaire& a, const CardMoveInfo_Solitaire& b);
// Undoes an entry, newest record first, up to and with the first that returns a card home.
std::vector<SolitaireUndoStep> applyUndo(PosInfo_Solitaire& table, const StackGameData& entry);
