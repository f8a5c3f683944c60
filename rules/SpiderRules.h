#pragma once
// The Spider rules over table values, one function per rule: the touch code, the hint search,
// the after-move check, the layout pass and the tests all ask these.
#include <vector>

#include "model/CardMoveInfo_Spider.h"
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"

// How a column card is drawn after the layout pass: white (movable run, or face down) or grey,
// and the class of the gap between it and the card above it.
struct SpiderCardLook {
    bool white = true;
    int gapClass = 0;
    bool operator==(const SpiderCardLook&) const = default;
};

// Where a card lies on the table.
struct SpiderPlace {
    _posData kind = ePosData_None;
    int row = -1;
    int index = -1;
    bool operator==(const SpiderPlace&) const = default;
};

enum class SpiderStockDeal { Allowed, NoStock, EmptyColumn };

class SpiderRules {
public:
    static constexpr int kRunLength = 13;
    static constexpr int kAce = 0;
    static constexpr int kKing = 12;
    static constexpr int kGapFaceDown = 0;
    static constexpr int kGapGreyFolded = 1;
    static constexpr int kGapGrey = 2;
    static constexpr int kGapRun = 3;

    // The cards from `place` to the bottom of the column form one face-up same-suit descending run.
    static bool canPickUp(const CardRowInfo& column, int place);
    // `lead` may be dropped on the column: it is empty or its last card is one rank higher, any suit.
    static bool columnTakes(const CardRowInfo& column, const CardInfo_Spider& lead);
    // The automatic target of a tap on the run led by place `place` of `fromColumn`: the columns to
    // the right, wrapping round, first a same-suit higher card, then an empty column or any higher
    // card. -1 when there is none.
    static int tapTarget(const PosInfo_Spider& table, int fromColumn, int place);

    // The stock row the next deal takes (the highest non-empty one), -1 when the stock is empty.
    static int nextStockRow(const PosInfo_Spider& table);
    static SpiderStockDeal stockDeal(const PosInfo_Spider& table, bool emptyColumnDealAllowed);

    // The first column whose bottom 13 cards run King to Ace in one suit, face up; -1 when none.
    static int completedRunColumn(const PosInfo_Spider& table);
    // The home row a completed run goes to: the first empty one, row 0 when all are taken.
    static int homeRowForRun(const PosInfo_Spider& table);
    // The first column whose last card is face down; -1 when none.
    static int faceDownBottomColumn(const PosInfo_Spider& table);
    // Every home row holds cards.
    static bool isGameOver(const PosInfo_Spider& table);

    // The layout pass of one column: colour and gap class of each card, top first.
    static std::vector<SpiderCardLook> layoutColumn(const CardRowInfo& column);
    // The gap classes folding gives, from the colours and faces of the cards above; colours stay.
    static std::vector<SpiderCardLook> foldColumn(const CardRowInfo& column, const std::vector<SpiderCardLook>& looks);
    // The space in points between a card of `gapClass` and the card above it in a column of `count`.
    static float gapFor(int gapClass, int count);
    // How far below the column's base point each card lies, top first, from the gap classes.
    static std::vector<float> columnOffsets(const std::vector<SpiderCardLook>& looks);

    // The line-up item's order: old places sorted King first, ties kept in their order.
    static std::vector<int> lineUpOrder(const CardRowInfo& column);

    static SpiderPlace locate(const PosInfo_Spider& table, int cardId);
    static CardInfo_Spider* cardAt(const PosInfo_Spider& table, const SpiderPlace& place);
};

// The moves applied to the table, each returning the undo entry it makes (records of
// CardMoveInfo_Spider: A is what undo replays, B the forward records).
class SpiderMoves {
public:
    using Entry = engine::RefPtr<StackGameData>;
    using UndoList = std::vector<Entry>;

    // The run from `place` of `fromColumn` onto the end of `toColumn`. Null when the run cannot be
    // picked up or the target does not take it.
    static Entry moveRun(PosInfo_Spider& table, int fromColumn, int place, int toColumn);
    // One stock row onto the ten columns, one card each, face up. Null when the stock is empty.
    static Entry dealStock(PosInfo_Spider& table);
    // The completed run at the bottom of `column` to home row `homeRow`, Ace first; the entry ends
    // with the marker that makes undo take back the completing move too. Null when there is none.
    static Entry sendRunHome(PosInfo_Spider& table, int column, int homeRow);
    // Turns the last card of `column` face up; records the turn at the front of the newest entry
    // when there is one. False when there was nothing to turn.
    static bool turnUpBottom(PosInfo_Spider& table, int column, UndoList& undo);
    // Sorts the column King first, every card face up. Null for a column of fewer than two cards.
    static Entry lineUp(PosInfo_Spider& table, int column);

    // One replayed record: the card and the place it went back to (kind none: turned face down).
    struct UndoStep {
        int cardId = -1;
        _posData kind = ePosData_None;
        int row = -1;
        int index = -1;
        bool open = false;
    };
    // Takes back the newest entry, and the one before it when the newest ends with the completed-run
    // marker. Each inner list is one entry's replay in order. Empty when there is nothing to undo.
    static std::vector<std::vector<UndoStep>> applyUndo(PosInfo_Spider& table, UndoList& undo);

    // The completed-run marker: an empty card at a column position of row and place -1.
    static bool isRunMarker(const CardMoveInfo_Spider& record);
};
