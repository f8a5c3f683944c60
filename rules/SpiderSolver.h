#pragma once
// A search over Spider as this table plays it: same-suit runs picked up, drops onto any card one
// rank higher or into an empty column, a stock row dealt one card per column, and the after-move
// check that sends completed King-to-Ace runs home and turns up the card left at a column's end.
// The search sees every card: the face-down ones and the order of the stock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "rules/SolveBudget.h"

class PosInfo_Spider;

// A position in plain numbers: a card is suit * 13 + rank (rank 0 ace to 12 king).
struct SpiderBoard {
    static constexpr int kColumns = 10;
    static constexpr int kRanks = 13;
    static constexpr int kRuns = 8;

    // 1 one suit, 2 two suits, 3 four suits: which suits the 104 cards carry.
    int level = 1;
    // Top card first; the first `faceDown[c]` cards of column c lie face down.
    std::array<std::vector<int>, kColumns> columns;
    std::array<int, kColumns> faceDown{};
    // The stock rows as the table numbers them: the highest row is dealt next, card j onto column j.
    std::vector<std::vector<int>> stock;
    // The suit of each completed run already at home.
    std::vector<int> home;

    // The 104 cards of the level's pack once each (a run at home counts as its 13 cards), stock
    // rows of at most ten, face-down cards only above face-up ones.
    bool isValid() const;
};

// One step as the player makes it; completed runs and turned-up cards follow by themselves.
struct SpiderMove {
    enum class Kind : std::uint8_t {
        // The run from `place` of column `from` onto column `to`.
        Run,
        // The next stock row onto the ten columns.
        Deal,
    };
    Kind kind = Kind::Run;
    int from = -1;
    int place = -1;
    int to = -1;
    bool operator==(const SpiderMove&) const = default;
};

struct SpiderSolution {
    SolveVerdict verdict = SolveVerdict::Undecided;
    std::vector<SpiderMove> moves;
    std::uint64_t states = 0;
};

// `emptyColumnDeal` is the game's setting (on unless the player turned it off): when off, the
// stock cannot be dealt while a column is empty.
SpiderSolution solveSpider(const SpiderBoard& board, const SolveBudget& budget, bool emptyColumnDeal = true);

// Short text of a move for the command line's JSON: "field 3.4 > 6" or "deal".
std::string describeMove(const SpiderMove& move);

// The board of a table at `level`; faces as the table holds them.
SpiderBoard spiderBoardOf(const PosInfo_Spider& table, int level);
// A table holding the board, with eight home rows and the board's stock rows; identities are given
// block by block to the cards of each suit. Null for a board that is not valid.
engine::RefPtr<PosInfo_Spider> spiderTableOf(const SpiderBoard& board);
