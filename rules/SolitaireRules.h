#pragma once
// The Klondike rules over table values, one function per rule: the touch code, the hint search,
// the automatic home moves and the tests all ask these.
#include <functional>
#include <vector>

#include "model/CardInfo_Solitaire.h"
#include "model/PosInfo_Solitaire.h"
#include "model/SolitaireCellType.h"

// One suggested move: a field run or the top waste card to a column cell or a home pile.
struct SolitaireHint {
    _cellType fromCell = eCellType_None;
    int fromX = -1;
    int fromY = -1;
    _cellType toCell = eCellType_None;
    int toX = -1;
    int toY = -1;
    bool operator==(const SolitaireHint&) const = default;
};

// One card sent home by an automatic move, with where it came from (deck moves carry the card's
// index in that deck as y and -1 as x).
struct SolitaireHomeMove {
    int suit = -1;
    int number = -1;
    _cellType fromCell = eCellType_None;
    int fromX = -1;
    int fromY = -1;
    bool operator==(const SolitaireHomeMove&) const = default;
};

class SolitaireRules {
public:
    static constexpr int kCards = 52;

    // The first empty row of a column: its card count.
    static int columnCount(const PosInfo_Solitaire& table, int column);
    // Vertical distance between the cards of a column holding `count` cards.
    static int columnGap(int count);

    // `upper` may lie on `lower` in a column; an empty column takes only a king.
    static bool fieldTakes(const CardInfo_Solitaire& lower, const CardInfo_Solitaire& upper);
    static bool emptyColumnTakes(const CardInfo_Solitaire& card);
    // Column `column` takes `lead` by the rules alone (its own column never does).
    static bool columnTakes(const PosInfo_Solitaire& table, int column, const CardInfo_Solitaire& lead, int leadColumn);
    // The run from (column, row) to the column's end lies in sequence.
    static bool isOrderedRun(const PosInfo_Solitaire& table, int column, int row);
    // The card may go onto its home pile now.
    static bool isHomeCellCardPaste(const PosInfo_Solitaire& table, const CardInfo_Solitaire& card);
    // Cards with numbers below this go home on their own.
    static int homeLimit(const PosInfo_Solitaire& table);

    // Every column falls face up from row 0 (faces from `faceUp(column, row)`); the rest is routine.
    static bool isGameOver(const PosInfo_Solitaire& table, const std::function<bool(int, int)>& faceUp);
    static bool allKingsHome(const PosInfo_Solitaire& table);
    // Cards not on the home piles, counting each pile from level 0 up to its first gap.
    static int cardsNotHome(const PosInfo_Solitaire& table);

    // Every hint in the order the game shows them; a face-down card ends its column's search.
    static std::vector<SolitaireHint> findHints(
        const PosInfo_Solitaire& table, const std::function<bool(int, int)>& faceUp);

    // The old rows of a column in the order the line-up item writes them back from row 0.
    static std::vector<int> lineUpOrder(const PosInfo_Solitaire& table, int column);

    // The automatic home moves after a move, applied to the table; returns them in order.
    static std::vector<SolitaireHomeMove> applyAutoHome(PosInfo_Solitaire& table);
    // One pass of the accepted auto-complete: stock and waste cards at any depth.
    static std::vector<SolitaireHomeMove> applyAutoCompletePass(PosInfo_Solitaire& table);

    // Where a card is: field (column, row), home (pile, level), or a deck index; false when absent.
    struct Place {
        _cellType cell = eCellType_None;
        int x = -1;
        int y = -1;
    };
    static Place locate(const PosInfo_Solitaire& table, int suit, int number);
};
