#include "rules/SolitaireSolver.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "model/PosInfo_Solitaire.h"
#include "rules/PositionSet.h"

namespace {

constexpr int kColumns = KlondikeBoard::kColumns;
constexpr int kRows = KlondikeBoard::kMaxRows;
constexpr int kKing = 12;
// Steps between kinds of move in the search order, room for an order within a kind.
constexpr int kRank = 64;

constexpr int suitOf(int card)
{
    return card / 13;
}
constexpr int numberOf(int card)
{
    return card % 13;
}
constexpr bool isRed(int card)
{
    return suitOf(card) == 1 || suitOf(card) == 2;
}

// The search asks "does this card take that one" more than anything else: a table answers.
struct TakesTable {
    std::array<std::array<bool, 52>, 52> answer{};
    constexpr TakesTable()
    {
        for (int lower = 0; lower < 52; ++lower) {
            for (int upper = 0; upper < 52; ++upper) {
                answer[lower][upper] = numberOf(lower) == numberOf(upper) + 1 && isRed(lower) != isRed(upper);
            }
        }
    }
};
constexpr TakesTable kTakes;

// Per card: the two cards it may lie on, the two that may lie on it, and the cards of its suit
// that go home before it.
struct CardMasks {
    std::array<std::uint64_t, 52> parents{};
    std::array<std::uint64_t, 52> children{};
    std::array<std::uint64_t, 52> below{};
    constexpr CardMasks()
    {
        for (int card = 0; card < 52; ++card) {
            for (int other = 0; other < 52; ++other) {
                if (numberOf(other) == numberOf(card) + 1 && isRed(other) != isRed(card)) {
                    parents[card] |= 1ull << other;
                    children[other] |= 1ull << card;
                }
                if (suitOf(other) == suitOf(card) && numberOf(other) < numberOf(card)) {
                    below[card] |= 1ull << other;
                }
            }
        }
    }
};
constexpr CardMasks kMasks;

// `upper` may lie on `lower` in a column: one lower and of the other colour.
inline bool takes(int lower, int upper)
{
    return kTakes.answer[lower][upper];
}

// The talon is kept as the cards in the order the stock turns them (the waste's bottom first), a
// bit per card still there and the boundary below which they lie in the waste. Recycling only
// moves the boundary back to 0, so this order never changes during a game.
struct State {
    std::array<std::uint8_t, 4> home{};
    std::array<std::uint8_t, kColumns> length{};
    std::array<std::uint8_t, kColumns> down{};
    std::array<std::array<std::uint8_t, kRows>, kColumns> cell{};
    std::uint64_t talon = 0;
    std::uint8_t boundary = 0;

    int last(int column) const { return cell[column][length[column] - 1]; }
};

// Random words for the position key: two independent halves, one word per card and row, and per
// count of face-down cards.
struct ColumnWords {
    std::array<std::array<std::array<std::uint64_t, 52>, kRows>, 2> card{};
    std::array<std::array<std::uint64_t, kRows + 1>, 2> down{};
    constexpr ColumnWords()
    {
        std::uint64_t state = 0x243F6A8885A308D3ull;
        const auto next = [&state] {
            state += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        for (int half = 0; half < 2; ++half) {
            for (int row = 0; row < kRows; ++row) {
                for (int c = 0; c < 52; ++c) {
                    card[half][row][c] = next();
                }
            }
            for (int count = 0; count <= kRows; ++count) {
                down[half][count] = next();
            }
        }
    }
};
constexpr ColumnWords kColumnWords;

inline std::uint64_t mixWord(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}

using Move = KlondikeMove;
using Kind = KlondikeMove::Kind;

class KlondikeSearch {
public:
    KlondikeSearch(const KlondikeBoard& board, const SolveBudget& budget, int drawCount, bool shortcuts)
        : m_budget(budget)
        , m_draw(drawCount)
        , m_shortcuts(shortcuts)
    {
        for (int column = 0; column < kColumns; ++column) {
            const auto& cards = board.columns[column];
            m_start.length[column] = static_cast<std::uint8_t>(cards.size());
            m_start.down[column] = static_cast<std::uint8_t>(board.faceDown[column]);
            for (std::size_t row = 0; row < cards.size(); ++row) {
                m_start.cell[column][row] = static_cast<std::uint8_t>(cards[row]);
            }
        }
        for (int suit = 0; suit < 4; ++suit) {
            m_start.home[suit] = static_cast<std::uint8_t>(board.home[suit]);
        }
        for (int card : board.waste) {
            m_sequence[m_talonSize++] = static_cast<std::uint8_t>(card);
        }
        for (auto card = board.stock.rbegin(); card != board.stock.rend(); ++card) {
            m_sequence[m_talonSize++] = static_cast<std::uint8_t>(*card);
        }
        m_start.talon = m_talonSize == 64 ? ~0ull : (1ull << m_talonSize) - 1;
        m_start.boundary = static_cast<std::uint8_t>(board.waste.size());
        openCheck(m_start);
    }

    KlondikeSolution run()
    {
        m_started = std::chrono::steady_clock::now();
        KlondikeSolution solution;
        m_seen.insert(key(m_start));
        const bool won = isDecided(m_start) || (!isHopeless(m_start) && search(m_start));
        solution.states = m_seen.size();
        if (won) {
            solution.verdict = SolveVerdict::Won;
            solution.moves = m_path;
            solution.moves.push_back({Kind::AutoComplete});
        } else {
            solution.verdict = m_exhausted ? SolveVerdict::Undecided : SolveVerdict::Lost;
        }
        return solution;
    }

private:
    // --- the talon ---
    std::uint64_t wasteBits(const State& s) const
    {
        return s.boundary >= 64 ? s.talon : s.talon & ((1ull << s.boundary) - 1);
    }
    std::uint64_t stockBits(const State& s) const { return s.talon & ~wasteBits(s); }
    // Index in the turning order of the top waste card, or -1.
    static int topIndex(std::uint64_t bits) { return bits == 0 ? -1 : 63 - __builtin_clzll(bits); }
    int wasteTop(const State& s) const
    {
        const int index = topIndex(wasteBits(s));
        return index < 0 ? -1 : m_sequence[index];
    }
    void removeWasteTop(State& s) const { s.talon &= ~(1ull << topIndex(wasteBits(s))); }

    // --- what follows a move ---
    static void openCheck(State& s)
    {
        for (int column = 0; column < kColumns; ++column) {
            if (s.length[column] > 0 && s.down[column] >= s.length[column]) {
                s.down[column] = static_cast<std::uint8_t>(s.length[column] - 1);
            }
        }
    }

    // Cards with numbers below this go home on their own: at most one above the lowest pile's
    // top, where a pile holding only its ace counts as holding a two.
    static int homeLimit(const State& s)
    {
        int lowestTop = 13;
        for (int suit = 0; suit < 4; ++suit) {
            if (s.home[suit] == 0) {
                return 2;
            }
            lowestTop = std::min(lowestTop, std::max(s.home[suit] - 1, 1));
        }
        return std::min(lowestTop + 2, 13);
    }

    // The table's automatic home moves, pass after pass until none is left. Within a pass only
    // each suit's next card can move: the top waste card once, field cards while they keep coming.
    void autoHome(State& s) const
    {
        for (bool moved = true; moved;) {
            moved = false;
            const int limit = homeLimit(s);
            for (int suit = 0; suit < 4; ++suit) {
                while (s.home[suit] < limit) {
                    const int card = suit * 13 + s.home[suit];
                    if (wasteTop(s) == card) {
                        removeWasteTop(s);
                        ++s.home[suit];
                        moved = true;
                        break;
                    }
                    int column = 0;
                    while (column < kColumns && (s.length[column] == 0 || s.last(column) != card)) {
                        ++column;
                    }
                    if (column == kColumns) {
                        break;
                    }
                    --s.length[column];
                    ++s.home[suit];
                    moved = true;
                }
            }
            openCheck(s);
        }
    }

    // --- moves ---
    bool columnTakes(const State& s, int column, int card) const
    {
        return s.length[column] == 0 ? numberOf(card) == kKing : takes(s.last(column), card);
    }

    bool apply(State& s, const Move& move) const
    {
        switch (move.kind) {
        case Kind::Turn: {
            std::uint64_t stock = stockBits(s);
            if (stock == 0) {
                return false;
            }
            for (int k = 0; k < m_draw && stock != 0; ++k, stock &= stock - 1) {
                s.boundary = static_cast<std::uint8_t>(__builtin_ctzll(stock) + 1);
            }
            break;
        }
        case Kind::Recycle:
            if (stockBits(s) != 0 || wasteBits(s) == 0) {
                return false;
            }
            s.boundary = 0;
            return true;
        case Kind::WasteToHome: {
            const int card = wasteTop(s);
            if (card < 0 || s.home[suitOf(card)] != numberOf(card)) {
                return false;
            }
            removeWasteTop(s);
            ++s.home[suitOf(card)];
            return true;
        }
        case Kind::WasteToField: {
            const int card = wasteTop(s);
            if (card < 0 || s.length[move.to] >= kRows || !columnTakes(s, move.to, card)) {
                return false;
            }
            removeWasteTop(s);
            s.cell[move.to][s.length[move.to]++] = static_cast<std::uint8_t>(card);
            break;
        }
        case Kind::FieldToHome: {
            if (s.length[move.from] == 0) {
                return false;
            }
            const int card = s.last(move.from);
            if (s.home[suitOf(card)] != numberOf(card)) {
                return false;
            }
            --s.length[move.from];
            ++s.home[suitOf(card)];
            break;
        }
        case Kind::FieldToField: {
            const int count = s.length[move.from] - move.row;
            if (move.from == move.to || move.row < s.down[move.from] || count <= 0
                || s.length[move.to] + count > kRows) {
                return false;
            }
            const auto& source = s.cell[move.from];
            for (int row = move.row; row + 1 < s.length[move.from]; ++row) {
                if (!takes(source[row], source[row + 1])) {
                    return false;
                }
            }
            if (!columnTakes(s, move.to, source[move.row])) {
                return false;
            }
            for (int i = 0; i < count; ++i) {
                s.cell[move.to][s.length[move.to]++] = source[move.row + i];
            }
            s.length[move.from] = static_cast<std::uint8_t>(move.row);
            break;
        }
        case Kind::HomeToField: {
            if (s.home[move.from] == 0 || s.length[move.to] >= kRows) {
                return false;
            }
            const int card = move.from * 13 + s.home[move.from] - 1;
            if (!columnTakes(s, move.to, card)) {
                return false;
            }
            --s.home[move.from];
            s.cell[move.to][s.length[move.to]++] = static_cast<std::uint8_t>(card);
            return true;
        }
        case Kind::AutoComplete:
            return false;
        }
        // Field drops and stock turns end with a re-layout, and the re-layout brings cards home.
        openCheck(s);
        autoHome(s);
        return true;
    }

    // --- the search ---
    // A child position: `advances` turns (or recycles) of the talon, then `move` unless it is a
    // bare turn whose automatic home moves made the position new.
    struct Child {
        int priority;
        std::uint8_t advances;
        bool play;
        Move move;
        State after;
    };

    void addChild(std::vector<Child>& out, int priority, const State& from, Move move, int advances = 0) const
    {
        Child child{priority, static_cast<std::uint8_t>(advances), true, move, from};
        if (apply(child.after, move)) {
            out.push_back(child);
        }
    }

    Move advanceOf(const State& s) const { return stockBits(s) != 0 ? Move{Kind::Turn} : Move{Kind::Recycle}; }

    // Every talon card can be reached by turning (and recycling); each reachable top card's plays
    // are children, with the automatic home moves the turns bring on the way.
    void talonChildren(const State& s, std::vector<Child>& out) const
    {
        State position = s;
        const int talonCards = __builtin_popcountll(s.talon);
        // Drawing one reaches every card within a pass; drawing three needs a second pass to
        // see the cards the first one skipped once something has left the talon.
        const int steps = m_draw == 1 ? talonCards + 1 : 2 * (talonCards / m_draw + 2);
        for (int step = 0; step <= steps; ++step) {
            const int top = wasteTop(position);
            if (top >= 0) {
                if (position.home[suitOf(top)] == numberOf(top)) {
                    addChild(out, 0, position, {Kind::WasteToHome}, step);
                }
                for (int column = 0; column < kColumns; ++column) {
                    if (position.length[column] < kRows && columnTakes(position, column, top)) {
                        addChild(out, 2 * kRank, position, {Kind::WasteToField, -1, -1, column}, step);
                    }
                }
            }
            if (stockBits(position) == 0 && wasteBits(position) == 0) {
                break;
            }
            const std::uint64_t talonBefore = position.talon;
            const auto homeBefore = position.home;
            apply(position, advanceOf(position));
            // A turn that sent cards home changed more than where the talon stands.
            if (position.talon != talonBefore && position.home != homeBefore) {
                out.push_back({0, static_cast<std::uint8_t>(step + 1), false, {}, position});
            }
        }
    }

    // A home move nothing could ever regret: every card that could lie on this one, and every card
    // that could lie on those, is home already.
    static bool isSafeHome(const State& s, int card)
    {
        const int number = numberOf(card);
        if (s.home[suitOf(card)] != number) {
            return false;
        }
        if (number <= 1) {
            return true;
        }
        for (int other = 0; other < 4; ++other) {
            if (other == suitOf(card)) {
                continue;
            }
            const bool opposite = (other == 1 || other == 2) != isRed(card);
            if (s.home[other] < (opposite ? number : number - 1)) {
                return false;
            }
        }
        return true;
    }

    // Cards that can be lifted now: every talon card, and the first card of each ordered run.
    std::uint64_t liftable(const State& s) const
    {
        std::uint64_t cards = 0;
        for (std::uint64_t talon = s.talon; talon != 0; talon &= talon - 1) {
            cards |= 1ull << m_sequence[__builtin_ctzll(talon)];
        }
        for (int column = 0; column < kColumns; ++column) {
            for (int row = s.length[column] - 1; row >= s.down[column]; --row) {
                if (row + 1 < s.length[column] && !takes(s.cell[column][row], s.cell[column][row + 1])) {
                    break;
                }
                cards |= 1ull << s.cell[column][row];
            }
        }
        return cards;
    }

    void children(const State& s, std::vector<Child>& out) const
    {
        out.clear();
        for (int from = 0; from < kColumns && m_shortcuts; ++from) {
            if (s.length[from] > 0 && isSafeHome(s, s.last(from))) {
                addChild(out, 0, s, {Kind::FieldToHome, from});
                return;
            }
        }
        if (const int top = wasteTop(s); m_shortcuts && top >= 0 && isSafeHome(s, top)) {
            addChild(out, 0, s, {Kind::WasteToHome});
            return;
        }
        talonChildren(s, out);
        for (int from = 0; from < kColumns; ++from) {
            const int length = s.length[from];
            if (length == 0) {
                continue;
            }
            const int last = s.last(from);
            if (s.home[suitOf(last)] == numberOf(last)) {
                addChild(out, 0, s, {Kind::FieldToHome, from});
            }
            // Runs from the deepest face-up card down to the last; a run that is not ordered
            // cannot be lifted, nor any longer one above it.
            for (int row = length - 1; row >= s.down[from]; --row) {
                if (row + 1 < length && !takes(s.cell[from][row], s.cell[from][row + 1])) {
                    break;
                }
                const int lead = s.cell[from][row];
                int priority;
                if (row == s.down[from] && row > 0) {
                    // turns up a card, the deepest pile of face-down cards first
                    priority = kRank + kRows - s.down[from];
                } else if (row == 0) {
                    priority = 3 * kRank; // empties a column
                } else {
                    // Shifting a run from the card it lies on onto that card's twin only helps
                    // when the card left behind can then go home.
                    const int freed = s.cell[from][row - 1];
                    if (m_shortcuts && takes(freed, lead) && s.home[suitOf(freed)] != numberOf(freed)) {
                        continue;
                    }
                    priority = 5 * kRank;
                }
                for (int to = 0; to < kColumns; ++to) {
                    if (to == from || s.length[to] + length - row > kRows) {
                        continue;
                    }
                    if (s.length[to] == 0) {
                        // A king moves from row 0 to an empty column for nothing.
                        if (numberOf(lead) != kKing || row == 0) {
                            continue;
                        }
                    } else if (!takes(s.last(to), lead)) {
                        continue;
                    }
                    addChild(out, priority, s, {Kind::FieldToField, from, row, to});
                }
            }
        }
        // A home card is wanted on the field when a card that could lie on it can be lifted now,
        // or is a home card wanted in turn. A pile's top comes down only when it or a card under
        // it is wanted: brought down any earlier, it would only wait there, and waiting at home
        // changes nothing the table does meanwhile (the pile is above the lowest one, so the
        // automatic home moves are the same either way).
        std::uint64_t wanted = liftable(s);
        for (int number = 1; number < 13; ++number) {
            for (int suit = 0; suit < 4; ++suit) {
                const int card = suit * 13 + number;
                if (number < s.home[suit] && (kMasks.children[card] & wanted) != 0) {
                    wanted |= 1ull << card;
                }
            }
        }
        for (int suit = 0; suit < 4; ++suit) {
            if (s.home[suit] == 0) {
                continue;
            }
            const int card = suit * 13 + s.home[suit] - 1;
            const std::uint64_t pile = (kMasks.below[card] | 1ull << card);
            if (m_shortcuts && (pile & wanted) == 0) {
                continue;
            }
            for (int to = 0; to < kColumns; ++to) {
                if (columnTakes(s, to, card)) {
                    addChild(out, 6 * kRank, s, {Kind::HomeToField, suit, -1, to});
                }
            }
        }
        std::stable_sort(
            out.begin(), out.end(), [](const Child& a, const Child& b) { return a.priority < b.priority; });
    }

    // A card that can never leave its column, lying over a card still face down or over a lower
    // number, keeps the table from ever being decided. Which cards might leave is found from
    // below: a card might once it could ride out on the card under it, or some place it could go
    // (either card it may lie on, or home after the cards of its suit below it, or an empty column
    // for a king) might come free, that is, every card over that place might leave. A card under
    // a card that never leaves never comes free, so a card waiting on one beneath it in its own
    // column, or cards waiting on each other across columns, never leave. Cards outside the
    // columns count as free: drawing one reaches every talon card, and a home card may come back.
    bool isHopeless(const State& s) const
    {
        if (!m_shortcuts) {
            return false;
        }
        std::uint64_t inColumns = 0;
        std::uint64_t mustLeave = 0;
        for (int column = 0; column < kColumns; ++column) {
            int lowest = 13;
            for (int row = 0; row < s.length[column]; ++row) {
                const int card = s.cell[column][row];
                inColumns |= 1ull << card;
                if (row > 0 && (s.down[column] > 0 || lowest < numberOf(card))) {
                    mustLeave |= 1ull << card;
                }
                lowest = std::min(lowest, numberOf(card));
            }
        }
        std::uint64_t leaves = ~inColumns;
        while ((mustLeave & ~leaves) != 0) {
            // Cards that could go home: out of the columns, or with every card over them leaving.
            std::uint64_t free = ~inColumns;
            bool emptiable[kColumns];
            bool anyEmptiable = false;
            for (int column = 0; column < kColumns; ++column) {
                bool clear = true;
                for (int row = s.length[column] - 1; row >= 0; --row) {
                    const std::uint64_t bit = 1ull << s.cell[column][row];
                    if (clear) {
                        free |= bit;
                    }
                    clear = clear && (leaves & bit) != 0;
                }
                emptiable[column] = clear;
                anyEmptiable = anyEmptiable || clear;
            }
            // Cards that could lie at a column's end for another to go on: a column card with
            // every card over it leaving, or a talon or home card that could itself be laid on
            // such a card (or a king into a column that could empty), highest numbers first.
            std::uint64_t landing = free & inColumns;
            for (int number = kKing; number >= 0; --number) {
                for (int suit = 0; suit < 4; ++suit) {
                    const int card = suit * 13 + number;
                    if ((inColumns >> card & 1) == 0
                        && ((kMasks.parents[card] & landing) != 0 || (number == kKing && anyEmptiable))) {
                        landing |= 1ull << card;
                    }
                }
            }
            const std::uint64_t before = leaves;
            for (int column = 0; column < kColumns; ++column) {
                for (int row = 0; row < s.length[column]; ++row) {
                    const int card = s.cell[column][row];
                    if (leaves >> card & 1) {
                        continue;
                    }
                    bool can = (kMasks.below[card] & ~free) == 0;
                    if (!can && row > s.down[column]) {
                        const int under = s.cell[column][row - 1];
                        can = takes(under, card) && (leaves >> under & 1);
                    }
                    if (!can && numberOf(card) == kKing) {
                        for (int other = 0; other < kColumns && !can; ++other) {
                            can = other != column && emptiable[other];
                        }
                    }
                    can = can || (kMasks.parents[card] & landing) != 0;
                    if (can) {
                        leaves |= 1ull << card;
                    }
                }
            }
            if (leaves == before) {
                return true;
            }
        }
        return false;
    }

    // Every column face up and falling: the auto-complete takes the rest from any depth.
    static bool isDecided(const State& s)
    {
        for (int column = 0; column < kColumns; ++column) {
            if (s.length[column] > 1 && s.down[column] > 0) {
                return false;
            }
            for (int row = 0; row + 1 < s.length[column]; ++row) {
                if (numberOf(s.cell[column][row]) < numberOf(s.cell[column][row + 1])) {
                    return false;
                }
            }
        }
        return true;
    }

    // A talon card that would go home by itself when turned up.
    bool talonSendsHome(const State& s) const
    {
        const int limit = homeLimit(s);
        for (std::uint64_t talon = s.talon; talon != 0; talon &= talon - 1) {
            const int card = m_sequence[__builtin_ctzll(talon)];
            if (numberOf(card) < limit && s.home[suitOf(card)] == numberOf(card)) {
                return true;
            }
        }
        return false;
    }

    // Columns are interchangeable for what can still be won, so their order is left out of the key.
    // Drawing one, where the talon stands is left out too while no talon card would go home when
    // turned up: every talon card can then be turned up from anywhere in it.
    PositionSet::Key key(const State& s) const
    {
        // Each column hashes on its own and the sums do not depend on their order. Within a
        // column every card adds a random word for its row, mixed once the column is done.
        PositionSet::Key sum{};
        for (int column = 0; column < kColumns; ++column) {
            std::uint64_t low = kColumnWords.down[0][s.down[column]];
            std::uint64_t high = kColumnWords.down[1][s.down[column]];
            for (int row = 0; row < s.length[column]; ++row) {
                low += kColumnWords.card[0][row][s.cell[column][row]];
                high += kColumnWords.card[1][row][s.cell[column][row]];
            }
            sum.low += mixWord(low);
            sum.high += mixWord(high ^ s.length[column]);
        }
        // Packed by hand: a struct's padding bytes would make one position hash two ways.
        std::array<std::uint64_t, 4> packed{sum.low, sum.high, s.talon, 0};
        std::memcpy(&packed[3], s.home.data(), s.home.size());
        if (m_draw > 1 || !m_shortcuts || talonSendsHome(s)) {
            // Drawing three, which cards can be reached depends on where the talon stands; drawing
            // one too, once a talon card would go home by itself when turned up: the cards before
            // it can be reached without losing it only from where the talon stands now. The search
            // without shortcuts always keeps it.
            packed[3] |= static_cast<std::uint64_t>(topIndex(wasteBits(s)) + 1) << 32;
        }
        return PositionSet::fingerprint(packed.data(), sizeof(packed));
    }

    bool outOfBudget()
    {
        if (m_seen.size() >= m_budget.maxStates) {
            return true;
        }
        if (m_budget.maxMilliseconds > 0 && (m_seen.size() & 1023) == 0) {
            const auto elapsed = std::chrono::steady_clock::now() - m_started;
            return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
                >= static_cast<long long>(m_budget.maxMilliseconds);
        }
        return false;
    }

    bool search(const State& s)
    {
        std::vector<Child> next;
        children(s, next);
        for (const Child& child : next) {
            if (!m_seen.insert(key(child.after))) {
                continue;
            }
            const std::size_t pathLength = m_path.size();
            State position = s;
            for (int k = 0; k < child.advances; ++k) {
                m_path.push_back(advanceOf(position));
                apply(position, m_path.back());
            }
            if (child.play) {
                m_path.push_back(child.move);
            }
            if (isDecided(child.after)) {
                return true;
            }
            if (isHopeless(child.after)) {
                m_path.resize(pathLength);
                continue;
            }
            if (outOfBudget()) {
                m_exhausted = true;
                return false;
            }
            if (search(child.after)) {
                return true;
            }
            if (m_exhausted) {
                return false;
            }
            m_path.resize(pathLength);
        }
        return false;
    }

    SolveBudget m_budget;
    int m_draw;
    bool m_shortcuts;
    State m_start;
    std::array<std::uint8_t, 64> m_sequence{};
    int m_talonSize = 0;
    PositionSet m_seen;
    std::vector<Move> m_path;
    bool m_exhausted = false;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace

bool KlondikeBoard::isValid() const
{
    std::array<bool, 52> seen{};
    const auto mark = [&seen](int card) {
        if (card < 0 || card >= 52 || seen[card]) {
            return false;
        }
        seen[card] = true;
        return true;
    };
    for (int suit = 0; suit < 4; ++suit) {
        if (home[suit] < 0 || home[suit] > 13) {
            return false;
        }
        for (int number = 0; number < home[suit]; ++number) {
            if (!mark(suit * 13 + number)) {
                return false;
            }
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        if (columns[column].size() > static_cast<std::size_t>(kMaxRows) || faceDown[column] < 0
            || (faceDown[column] > 0 && faceDown[column] >= static_cast<int>(columns[column].size()))) {
            return false;
        }
        for (int card : columns[column]) {
            if (!mark(card)) {
                return false;
            }
        }
    }
    for (const auto* pile : {&stock, &waste}) {
        for (int card : *pile) {
            if (!mark(card)) {
                return false;
            }
        }
    }
    return std::all_of(seen.begin(), seen.end(), [](bool card) { return card; });
}

KlondikeSolution solveKlondike(
    const KlondikeBoard& board, const SolveBudget& budget, int drawCount, KlondikePruning pruning)
{
    if (!board.isValid() || drawCount < 1) {
        return {SolveVerdict::Undecided, {}, 0};
    }
    return KlondikeSearch(board, budget, drawCount, pruning == KlondikePruning::Full).run();
}

std::string describeMove(const KlondikeMove& move)
{
    const auto field = [](int column, int row) {
        return "field " + std::to_string(column) + (row >= 0 ? "." + std::to_string(row) : std::string());
    };
    switch (move.kind) {
    case Kind::Turn:
        return "turn";
    case Kind::Recycle:
        return "recycle";
    case Kind::WasteToField:
        return "waste > " + field(move.to, -1);
    case Kind::WasteToHome:
        return "waste > home";
    case Kind::FieldToHome:
        return field(move.from, -1) + " > home";
    case Kind::FieldToField:
        return field(move.from, move.row) + " > " + field(move.to, -1);
    case Kind::HomeToField:
        return "home " + std::to_string(move.from) + " > " + field(move.to, -1);
    case Kind::AutoComplete:
        break;
    }
    return "auto-complete";
}

KlondikeBoard klondikeBoardOf(const PosInfo_Solitaire& table, const std::array<int, KlondikeBoard::kColumns>& faceDown)
{
    const auto code = [](const CardInfo_Solitaire& card) { return card.m_suit * 13 + card.m_number; };
    KlondikeBoard board;
    for (int suit = 0; suit < 4; ++suit) {
        while (board.home[suit] < 13 && table.m_CHomeCell[suit][board.home[suit]]->isCardInfo()) {
            ++board.home[suit];
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows && table.m_CFieldCell[column][row]->isCardInfo(); ++row) {
            board.columns[column].push_back(code(*table.m_CFieldCell[column][row]));
        }
        board.faceDown[column] = faceDown[column];
    }
    for (const auto& card : table.m_aDisDeck) {
        board.stock.push_back(code(*card));
    }
    for (const auto& card : table.m_aEnDeck) {
        board.waste.push_back(code(*card));
    }
    return board;
}

std::array<int, KlondikeBoard::kColumns> dealtFaceDown(const PosInfo_Solitaire& table)
{
    std::array<int, kColumns> faceDown{};
    for (int column = 0; column < kColumns; ++column) {
        int count = 0;
        while (count < PosInfo_Solitaire::kRows && table.m_CFieldCell[column][count]->isCardInfo()) {
            ++count;
        }
        faceDown[column] = std::max(count - 1, 0);
    }
    return faceDown;
}
