#include "rules/FreecellSolver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <queue>

#include "rules/FreecellRules.h"
#include "rules/PositionSet.h"
#include "rules/SearchRounds.h"

namespace {

constexpr int kColumns = FreecellTable::kColumns;
constexpr int kCells = FreecellTable::kFreeCells;
// Tableau rows 1 to 19: a column never holds more.
constexpr int kMaxLength = FreecellTable::kRows - 1;
constexpr int kRanks = 13;
constexpr std::uint8_t kNone = 0xFF;

constexpr int suitOf(int card)
{
    return card / kRanks;
}
constexpr int rankOf(int card)
{
    return card % kRanks;
}

// The table's own fitting rule, asked once per card pair.
struct FitsTable {
    std::array<std::array<bool, 52>, 52> answer{};
    FitsTable()
    {
        for (int upper = 0; upper < 52; ++upper) {
            for (int lower = 0; lower < 52; ++lower) {
                answer[upper][lower]
                    = FreecellRules::fits({suitOf(upper), rankOf(upper)}, {suitOf(lower), rankOf(lower)});
            }
        }
    }
};

const FitsTable& fitsTable()
{
    static const FitsTable table;
    return table;
}

// The table in bytes: a card is suit * 13 + rank; home counts the cards on each home cell.
struct State {
    std::array<std::array<std::uint8_t, kMaxLength>, kColumns> column{};
    std::array<std::uint8_t, kColumns> length{};
    std::array<std::uint8_t, kCells> cell{kNone, kNone, kNone, kNone};
    std::array<std::uint8_t, 4> home{};

    int last(int c) const { return column[c][length[c] - 1]; }
};

// A move inside the search: `from` is a column, or kColumns + a free cell.
struct Step {
    FreecellMove::Kind kind;
    std::uint8_t from;
    std::uint8_t count;
    std::uint8_t to;
};

// How much each thing counts against a table's promise (lower is better).
struct Weights {
    int out;
    int buried;
    int cellsUsed;
    int covering;
    int emptyColumn;
};

// A deal that one set of weights leads astray is often quick for another, so the search starts
// over with the next set when a share of the budget is spent; the last set gets what is left.
// Tried on the first 2,000 numbered deals and on the ones that took longest.
constexpr std::array<Weights, 4> kWeights{{
    {10, 6, 3, 6, 5},
    {20, 6, 3, 6, 5},
    {10, 10, 3, 6, 5},
    {10, 6, 3, 10, 5},
}};
constexpr std::uint64_t kRoundShare = 8;

class FreecellSearch {
public:
    FreecellSearch(const FreecellTable& table, const SolveBudget& budget, FreecellHomeMoves homeMoves)
        : m_budget(budget)
        , m_homeMoves(homeMoves)
        , m_fits(fitsTable())
    {
        for (int c = 0; c < kColumns; ++c) {
            const int length = FreecellRules::columnLength(table, c);
            m_start.length[c] = static_cast<std::uint8_t>(length);
            for (int row = 1; row <= length; ++row) {
                const FreecellCard card = table.at(c, row);
                m_start.column[c][row - 1] = static_cast<std::uint8_t>(card.suit * kRanks + card.rank);
            }
        }
        for (int i = 0; i < kCells; ++i) {
            const FreecellCard card = table.at(i, 0);
            m_start.cell[i] = card.isCard() ? static_cast<std::uint8_t>(card.suit * kRanks + card.rank) : kNone;
        }
        for (int suit = 0; suit < 4; ++suit) {
            m_start.home[suit] = static_cast<std::uint8_t>(table.homeRank(suit) + 1);
        }
    }

    FreecellSolution run()
    {
        m_started = std::chrono::steady_clock::now();
        FreecellSolution solution;
        if (isDecided(m_start)) {
            finish(m_start);
            solution.verdict = SolveVerdict::Won;
            solution.moves = std::move(m_path);
            solution.states = 1;
            return solution;
        }
        const SearchRounds::Outcome outcome = SearchRounds::run(m_budget.maxStates, static_cast<int>(kWeights.size()),
            kRoundShare, [this](int round, std::uint64_t states) {
                m_weights = kWeights[static_cast<std::size_t>(round)];
                m_roundStates = states;
                m_seen = PositionSet();
                m_nodes.clear();
                m_exhausted = false;
                m_seen.insert(key(m_start));
                const bool won = search();
                return SearchRounds::Round{won, m_exhausted, m_timedOut, m_seen.size()};
            });
        solution.verdict = outcome.verdict;
        solution.states = outcome.states;
        if (outcome.verdict == SolveVerdict::Won) {
            solution.moves = std::move(m_path);
        }
        return solution;
    }

private:
    bool fits(int upper, int lower) const { return m_fits.answer[upper][lower]; }

    static int emptyCells(const State& s)
    {
        int count = 0;
        for (const std::uint8_t card : s.cell) {
            count += card == kNone ? 1 : 0;
        }
        return count;
    }
    static int emptyColumns(const State& s)
    {
        int count = 0;
        for (const std::uint8_t length : s.length) {
            count += length == 0 ? 1 : 0;
        }
        return count;
    }

    // The table's automatic home moves until none is left: a suit's next card goes home while that
    // suit's home cell is at most two above the lowest one. Which card goes first does not change
    // where it ends, since a card that may go home stays free to until it does.
    void autoHome(State& s) const
    {
        if (m_homeMoves == FreecellHomeMoves::Optional) {
            safeHome(s);
            return;
        }
        for (bool moved = true; moved;) {
            moved = false;
            const int lowest = *std::min_element(s.home.begin(), s.home.end());
            for (int suit = 0; suit < 4; ++suit) {
                while (s.home[suit] < kRanks && s.home[suit] <= lowest + 2) {
                    const auto card = static_cast<std::uint8_t>(suit * kRanks + s.home[suit]);
                    if (!take(s, card)) {
                        break;
                    }
                    ++s.home[suit];
                    moved = true;
                }
            }
        }
    }

    // A card goes home when both cards of the other colour one rank lower are there already:
    // nothing can need it in the tableau any more, so no line is lost by it.
    static void safeHome(State& s)
    {
        for (bool moved = true; moved;) {
            moved = false;
            for (int suit = 0; suit < 4; ++suit) {
                const int rank = s.home[suit];
                if (rank >= kRanks) {
                    continue;
                }
                bool safe = true;
                for (int other = 0; other < 4; ++other) {
                    if (FreecellRules::colourOf(other) != FreecellRules::colourOf(suit) && s.home[other] < rank) {
                        safe = false;
                    }
                }
                if (safe && take(s, static_cast<std::uint8_t>(suit * kRanks + rank))) {
                    ++s.home[suit];
                    moved = true;
                }
            }
        }
    }

    // Removes a free card (in a free cell or last in its column); false when it is not free.
    static bool take(State& s, std::uint8_t card)
    {
        for (std::uint8_t& held : s.cell) {
            if (held == card) {
                held = kNone;
                return true;
            }
        }
        for (int c = 0; c < kColumns; ++c) {
            if (s.length[c] > 0 && s.last(c) == card) {
                --s.length[c];
                return true;
            }
        }
        return false;
    }

    static bool isWon(const State& s)
    {
        return s.home[0] == kRanks && s.home[1] == kRanks && s.home[2] == kRanks && s.home[3] == kRanks;
    }

    // Every column falls in rank towards its last card: the lowest card left is always free, so
    // home moves alone finish the game.
    static bool isDecided(const State& s)
    {
        for (int c = 0; c < kColumns; ++c) {
            for (int row = 1; row < s.length[c]; ++row) {
                if (rankOf(s.column[c][row]) > rankOf(s.column[c][row - 1])) {
                    return false;
                }
            }
        }
        return true;
    }

    void apply(State& s, const Step& step) const
    {
        std::array<std::uint8_t, kMaxLength> run{};
        if (step.from >= kColumns) {
            run[0] = s.cell[step.from - kColumns];
            s.cell[step.from - kColumns] = kNone;
        } else {
            const int start = s.length[step.from] - step.count;
            std::copy_n(s.column[step.from].begin() + start, step.count, run.begin());
            s.length[step.from] = static_cast<std::uint8_t>(start);
        }
        switch (step.kind) {
        case FreecellMove::Kind::ToColumn:
        case FreecellMove::Kind::ToEmptyColumn:
            std::copy_n(run.begin(), step.count, s.column[step.to].begin() + s.length[step.to]);
            s.length[step.to] = static_cast<std::uint8_t>(s.length[step.to] + step.count);
            break;
        case FreecellMove::Kind::ToFreeCell:
            s.cell[step.to] = run[0];
            break;
        case FreecellMove::Kind::ToHome:
            ++s.home[suitOf(run[0])];
            break;
        }
        autoHome(s);
    }

    FreecellMove moveOf(const State& s, const Step& step) const
    {
        FreecellMove move;
        move.kind = step.kind;
        move.count = step.count;
        move.to = step.to;
        if (step.from >= kColumns) {
            move.fromColumn = step.from - kColumns;
            move.fromRow = 0;
        } else {
            move.fromColumn = step.from;
            move.fromRow = s.length[step.from] - step.count + 1;
        }
        return move;
    }

    // Every move the table allows, but only one of several equal ones: the first empty free cell
    // and the first empty column stand for all, and a whole column never moves into an empty one.
    void steps(const State& s, std::vector<Step>& out) const
    {
        out.clear();
        const int cells = emptyCells(s);
        const int columns = emptyColumns(s);
        const int ontoCard = FreecellRules::moveLimit(cells, columns, false);
        const int intoEmpty = columns > 0 ? FreecellRules::moveLimit(cells, columns, true) : 0;
        int firstEmpty = -1;
        for (int c = 0; c < kColumns && firstEmpty < 0; ++c) {
            firstEmpty = s.length[c] == 0 ? c : -1;
        }
        int firstCell = -1;
        for (int i = 0; i < kCells && firstCell < 0; ++i) {
            firstCell = s.cell[i] == kNone ? i : -1;
        }
        const auto fromCell = [](int i) { return static_cast<std::uint8_t>(kColumns + i); };
        const auto u8 = [](int value) { return static_cast<std::uint8_t>(value); };

        for (int i = 0; i < kCells; ++i) {
            const int card = s.cell[i];
            if (card == kNone) {
                continue;
            }
            if (s.home[suitOf(card)] == rankOf(card)) {
                out.push_back({FreecellMove::Kind::ToHome, fromCell(i), 1, u8(suitOf(card))});
            }
            for (int d = 0; d < kColumns; ++d) {
                if (s.length[d] > 0 && s.length[d] < kMaxLength && fits(card, s.last(d))) {
                    out.push_back({FreecellMove::Kind::ToColumn, fromCell(i), 1, u8(d)});
                }
            }
            if (firstEmpty >= 0) {
                out.push_back({FreecellMove::Kind::ToEmptyColumn, fromCell(i), 1, u8(firstEmpty)});
            }
        }
        for (int c = 0; c < kColumns; ++c) {
            const int length = s.length[c];
            if (length == 0) {
                continue;
            }
            const int last = s.last(c);
            int run = 1;
            while (run < length && fits(s.column[c][length - run], s.column[c][length - run - 1])) {
                ++run;
            }
            if (s.home[suitOf(last)] == rankOf(last)) {
                out.push_back({FreecellMove::Kind::ToHome, u8(c), 1, u8(suitOf(last))});
            }
            for (int d = 0; d < kColumns; ++d) {
                if (d == c || s.length[d] == 0) {
                    continue;
                }
                // Only the run card one rank below the target's can lie on it.
                const int target = s.last(d);
                const int count = rankOf(target) - rankOf(last);
                if (count >= 1 && count <= run && count <= ontoCard && s.length[d] + count <= kMaxLength
                    && fits(s.column[c][length - count], target)) {
                    out.push_back({FreecellMove::Kind::ToColumn, u8(c), u8(count), u8(d)});
                }
            }
            if (firstEmpty >= 0) {
                for (int count = 1; count <= std::min(run, intoEmpty); ++count) {
                    if (count < length) {
                        out.push_back({FreecellMove::Kind::ToEmptyColumn, u8(c), u8(count), u8(firstEmpty)});
                    }
                }
            }
            if (firstCell >= 0) {
                out.push_back({FreecellMove::Kind::ToFreeCell, u8(c), 1, u8(firstCell)});
            }
        }
    }

    // Lower is more promising: cards not home, cards lying on a lower card of their column, the
    // free cells in use, the cards over each suit's next card, and fewer empty columns.
    int score(const State& s) const
    {
        int out = 52;
        for (const std::uint8_t count : s.home) {
            out -= count;
        }
        int buried = 0;
        for (int c = 0; c < kColumns; ++c) {
            int lowest = kRanks;
            for (int row = 0; row < s.length[c]; ++row) {
                const int rank = rankOf(s.column[c][row]);
                buried += rank > lowest ? 1 : 0;
                lowest = std::min(lowest, rank);
            }
        }
        // How deep the next card of each suit lies.
        int covering = 0;
        for (int c = 0; c < kColumns; ++c) {
            for (int row = 0; row < s.length[c]; ++row) {
                const int card = s.column[c][row];
                if (s.home[suitOf(card)] == rankOf(card)) {
                    covering += s.length[c] - 1 - row;
                }
            }
        }
        return m_weights.out * out + m_weights.buried * buried + m_weights.cellsUsed * (kCells - emptyCells(s))
            + m_weights.covering * covering - m_weights.emptyColumn * emptyColumns(s);
    }

    // Columns are interchangeable, and so are free cells: the key sums the columns' own hashes and
    // holds the free cells as a set. The home cells follow from the cards still out.
    static PositionSet::Key key(const State& s)
    {
        PositionSet::Key sum{};
        for (int c = 0; c < kColumns; ++c) {
            const PositionSet::Key part = PositionSet::fingerprint(s.column[c].data(), s.length[c]);
            sum.low += part.low;
            sum.high += part.high;
        }
        std::uint64_t cells = 0;
        for (const std::uint8_t card : s.cell) {
            cells |= card == kNone ? 0 : 1ull << card;
        }
        const std::array<std::uint64_t, 3> packed{sum.low, sum.high, cells};
        return PositionSet::fingerprint(packed.data(), sizeof(packed));
    }

    // Home moves alone from a decided table, each followed by the table's own.
    void finish(State s)
    {
        while (!isWon(s)) {
            Step step{FreecellMove::Kind::ToHome, 0, 1, 0};
            bool found = false;
            for (int i = 0; i < kCells && !found; ++i) {
                const int card = s.cell[i];
                if (card != kNone && s.home[suitOf(card)] == rankOf(card)) {
                    step = {FreecellMove::Kind::ToHome, static_cast<std::uint8_t>(kColumns + i), 1,
                        static_cast<std::uint8_t>(suitOf(card))};
                    found = true;
                }
            }
            for (int c = 0; c < kColumns && !found; ++c) {
                if (s.length[c] > 0 && s.home[suitOf(s.last(c))] == rankOf(s.last(c))) {
                    step = {FreecellMove::Kind::ToHome, static_cast<std::uint8_t>(c), 1,
                        static_cast<std::uint8_t>(suitOf(s.last(c)))};
                    found = true;
                }
            }
            if (!found) {
                return; // cannot happen on a decided table
            }
            m_path.push_back(moveOf(s, step));
            apply(s, step);
        }
    }

    bool outOfBudget()
    {
        if (m_seen.size() >= m_roundStates) {
            return true;
        }
        if (m_budget.maxMilliseconds > 0 && (m_seen.size() & 1023) == 0) {
            const auto elapsed = std::chrono::steady_clock::now() - m_started;
            m_timedOut = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
                >= static_cast<long long>(m_budget.maxMilliseconds);
            return m_timedOut;
        }
        return false;
    }

    // The table packed for the open list: column lengths, free cells, then the column cards in
    // order. The home cells are the cards missing from it.
    using Packed = std::array<std::uint8_t, 64>;

    static Packed pack(const State& s)
    {
        Packed packed{};
        std::copy(s.length.begin(), s.length.end(), packed.begin());
        std::copy(s.cell.begin(), s.cell.end(), packed.begin() + kColumns);
        auto at = packed.begin() + kColumns + kCells;
        for (int c = 0; c < kColumns; ++c) {
            at = std::copy_n(s.column[c].begin(), s.length[c], at);
        }
        return packed;
    }

    static State unpack(const Packed& packed)
    {
        State s;
        std::copy_n(packed.begin(), kColumns, s.length.begin());
        std::copy_n(packed.begin() + kColumns, kCells, s.cell.begin());
        std::array<int, 4> out{};
        auto at = packed.begin() + kColumns + kCells;
        for (int c = 0; c < kColumns; ++c) {
            std::copy_n(at, s.length[c], s.column[c].begin());
            for (int row = 0; row < s.length[c]; ++row) {
                ++out[suitOf(*at++)];
            }
        }
        for (const std::uint8_t card : s.cell) {
            if (card != kNone) {
                ++out[suitOf(card)];
            }
        }
        for (int suit = 0; suit < 4; ++suit) {
            s.home[suit] = static_cast<std::uint8_t>(kRanks - out[suit]);
        }
        return s;
    }

    struct Node {
        Packed table;
        std::uint32_t parent;
        Step step;
    };

    struct Open {
        int score;
        std::uint32_t node;
        // Among equal scores the newest first, so a promising line is followed to its end.
        bool operator<(const Open& other) const
        {
            return score != other.score ? score > other.score : node < other.node;
        }
    };

    // The moves from the start to a node, named as the player makes them.
    void pathTo(std::uint32_t node)
    {
        std::vector<Step> steps;
        for (std::uint32_t at = node; at != 0; at = m_nodes[at].parent) {
            steps.push_back(m_nodes[at].step);
        }
        State s = m_start;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            m_path.push_back(moveOf(s, *step));
            apply(s, *step);
        }
    }

    // Best first over every position met, the most promising open one next; when none is left
    // open, every reachable position was searched.
    bool search()
    {
        m_nodes.push_back({pack(m_start), 0, {}});
        std::priority_queue<Open> open;
        open.push({score(m_start), 0});
        while (!open.empty()) {
            const std::uint32_t at = open.top().node;
            open.pop();
            const State s = unpack(m_nodes[at].table);
            steps(s, m_steps);
            for (const Step& step : m_steps) {
                State child = s;
                apply(child, step);
                if (!m_seen.insert(key(child))) {
                    continue;
                }
                if (isDecided(child)) {
                    pathTo(at);
                    m_path.push_back(moveOf(s, step));
                    finish(child);
                    return true;
                }
                if (outOfBudget()) {
                    m_exhausted = true;
                    return false;
                }
                m_nodes.push_back({pack(child), at, step});
                open.push({score(child), static_cast<std::uint32_t>(m_nodes.size() - 1)});
            }
        }
        return false;
    }

    SolveBudget m_budget;
    FreecellHomeMoves m_homeMoves;
    const FitsTable& m_fits;
    State m_start;
    PositionSet m_seen;
    std::vector<Node> m_nodes;
    std::vector<Step> m_steps;
    std::vector<FreecellMove> m_path;
    bool m_exhausted = false;
    bool m_timedOut = false;
    Weights m_weights = kWeights[0];
    std::uint64_t m_roundStates = 0;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace

FreecellSolution solveFreecell(const FreecellTable& board, const SolveBudget& budget, FreecellHomeMoves homeMoves)
{
    if (!FreecellRules::isDeckIntact(board)) {
        return {SolveVerdict::Undecided, {}, 0};
    }
    return FreecellSearch(board, budget, homeMoves).run();
}

std::string describeMove(const FreecellMove& move)
{
    const std::string from = move.fromRow == 0
        ? "cell " + std::to_string(move.fromColumn)
        : "col " + std::to_string(move.fromColumn) + "." + std::to_string(move.fromRow);
    switch (move.kind) {
    case FreecellMove::Kind::ToColumn:
    case FreecellMove::Kind::ToEmptyColumn:
        return from + " > col " + std::to_string(move.to);
    case FreecellMove::Kind::ToFreeCell:
        return from + " > cell " + std::to_string(move.to);
    case FreecellMove::Kind::ToHome:
        break;
    }
    return from + " > home";
}
