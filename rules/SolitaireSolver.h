#pragma once
// A search over Klondike as this table plays it: one card turned per tap, the waste recycled any
// number of times, home cards allowed back onto the field, and the automatic home moves that follow
// a move. The search sees every card, face down or not.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/SolveBudget.h"

// A position in plain numbers: a card is suit * 13 + number (number 0 ace to 12 king).
struct KlondikeBoard {
    static constexpr int kColumns = 7;
    static constexpr int kMaxRows = 22;

    // Row 0 first; the first `faceDown[c]` cards of column c lie face down.
    std::array<std::vector<int>, kColumns> columns;
    std::array<int, kColumns> faceDown{};
    // Top card last, as the table keeps them.
    std::vector<int> stock;
    std::vector<int> waste;
    // Cards on each home pile, ace first.
    std::array<int, 4> home{};

    // 52 distinct cards in range, home piles counted from their aces, columns inside the grid.
    bool isValid() const;
};

// One step as the player makes it. Field runs are named by their first row.
struct KlondikeMove {
    enum class Kind : std::uint8_t {
        Turn,
        Recycle,
        WasteToField,
        WasteToHome,
        FieldToHome,
        FieldToField,
        HomeToField,
        // The game is decided: the accepted auto-complete takes every card home.
        AutoComplete,
    };
    Kind kind = Kind::Turn;
    // Column, or the suit of a home pile for HomeToField.
    int from = -1;
    int row = -1;
    int to = -1;
    bool operator==(const KlondikeMove&) const = default;
};

struct KlondikeSolution {
    SolveVerdict verdict = SolveVerdict::Undecided;
    std::vector<KlondikeMove> moves;
    std::uint64_t states = 0;
};

// `Full` takes the search's shortcuts: safe home moves without branching, no pointless shifts
// between twins or home cards brought down for nothing, and giving up on tables where some card
// can never leave a column it must leave. `None` plays every legal move, to check the shortcuts
// against on tables small enough to search out.
enum class KlondikePruning { Full, None };

// The table turns one card per tap; `drawCount` 3 searches the three-card turn the game's draw flag
// also knows, to compare with figures published for that variant.
KlondikeSolution solveKlondike(const KlondikeBoard& board, const SolveBudget& budget, int drawCount = 1,
    KlondikePruning pruning = KlondikePruning::Full);

// Short text of a move for the command line's JSON ("turn", "field 3.4 > 6", "waste > home" …).
std::string describeMove(const KlondikeMove& move);

class PosInfo_Solitaire;
// The board of a table; `faceDown[c]` cards of column c from row 0 lie face down.
KlondikeBoard klondikeBoardOf(const PosInfo_Solitaire& table, const std::array<int, KlondikeBoard::kColumns>& faceDown);
// A fresh deal shows only the last card of each column.
std::array<int, KlondikeBoard::kColumns> dealtFaceDown(const PosInfo_Solitaire& table);
