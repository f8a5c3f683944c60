#include "rules/SpiderSolver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <queue>

#include "model/CardInfo_Spider.h"
#include "model/PosInfo_Spider.h"
#include "rules/PositionSet.h"
#include "rules/SearchRounds.h"

namespace {

constexpr int kColumns = SpiderBoard::kColumns;
constexpr int kRanks = SpiderBoard::kRanks;
constexpr int kCards = CardInfo_Spider::kCardCount;
constexpr int kAce = 0;
constexpr int kKing = 12;

// The weights of the search's distance to a win, tried on seeded one- and two-suit deals.
constexpr int kFaceDownWeight = 16;
constexpr int kRankOnlyWeight = 2;
constexpr int kBreakWeight = 4;
constexpr int kStockWeight = 3;
constexpr int kHomeWeight = 20;
// Each empty column while the game's setting keeps the stock from being dealt onto one.
constexpr int kBlockedStockWeight = 10;
// How much a child's place in its parent's move order (0 a same-suit join that turns a card up, 90
// a whole column into an empty one) adds to its priority, per ten points of order: two children
// that look alike are then taken in the order the moves are promising, and lateral shuffles of a
// run between two columns wait behind joins. Tried on seeded two- and four-suit stage deals at
// the stage screening's budget.
constexpr int kMoveOrderCost = 5;
// A point of distance weighs as much as this many moves made: among positions that look alike the
// shallower goes first, so moves that change nothing (a card into an empty column and back) do
// not stretch the line without end.
constexpr int kDistancePerMove = 8;
// One tie order leads some deals onto a plateau of look-alike positions that the other crosses at
// once, so the search runs twice from the start: older positions first among equals with half the
// budget, then newer first with the rest.
constexpr int kRounds = 2;

constexpr int suitOf(int card)
{
    return card / kRanks;
}
constexpr int rankOf(int card)
{
    return card % kRanks;
}
// `upper` may hold `lower` in a picked-up run: one rank higher, same suit.
constexpr bool linked(int upper, int lower)
{
    return rankOf(upper) == rankOf(lower) + 1 && suitOf(upper) == suitOf(lower);
}

// How many cards of each suit and rank the pack of a level holds.
int copiesOf(int level, int card)
{
    const int suits = level == 1 ? 1 : level == 2 ? 2 : 4;
    return suitOf(card) < suits ? 8 / suits : 0;
}

// The columns lie one after another in `cell`, column 0 first; a card is suit * 13 + rank.
// Cards of one suit and rank cannot be told apart by any rule, so identities are left out.
struct State {
    std::array<std::uint8_t, kCards> cell{};
    std::array<std::uint8_t, kColumns> length{};
    std::array<std::uint8_t, kColumns> down{};
    // Stock rows dealt so far, and completed runs at home.
    std::uint8_t dealt = 0;
    std::uint8_t home = 0;

    int start(int column) const
    {
        int at = 0;
        for (int c = 0; c < column; ++c) {
            at += length[c];
        }
        return at;
    }
    int total() const { return start(kColumns); }
    const std::uint8_t* column(int c) const { return cell.data() + start(c); }
};

using Move = SpiderMove;
using Kind = SpiderMove::Kind;

class SpiderSearch {
public:
    SpiderSearch(const SpiderBoard& board, const SolveBudget& budget, bool emptyColumnDeal)
        : m_budget(budget)
        , m_emptyColumnDeal(emptyColumnDeal)
    {
        int at = 0;
        for (int column = 0; column < kColumns; ++column) {
            m_start.length[column] = static_cast<std::uint8_t>(board.columns[column].size());
            m_start.down[column] = static_cast<std::uint8_t>(board.faceDown[column]);
            for (int card : board.columns[column]) {
                m_start.cell[at++] = static_cast<std::uint8_t>(card);
            }
        }
        // Dealing order: the highest row first.
        for (auto row = board.stock.rbegin(); row != board.stock.rend(); ++row) {
            // The table passes over an empty row.
            if (!row->empty()) {
                m_stock.emplace_back(row->begin(), row->end());
            }
        }
        m_start.home = static_cast<std::uint8_t>(board.home.size());
        settle(m_start);
    }

    SpiderSolution run()
    {
        m_started = std::chrono::steady_clock::now();
        SpiderSolution solution;
        if (isWon(m_start)) {
            solution.verdict = SolveVerdict::Won;
            solution.states = 1;
            return solution;
        }
        const SearchRounds::Outcome outcome
            = SearchRounds::run(m_budget.maxStates, kRounds, 2, [this](int round, std::uint64_t states) {
                  m_olderFirst = round == 0;
                  m_roundStates = states;
                  m_seen = PositionSet();
                  m_exhausted = false;
                  m_seen.insert(key(m_start));
                  const bool won = search();
                  return SearchRounds::Round{won, m_exhausted, m_timedOut, m_seen.size()};
              });
        solution.verdict = outcome.verdict;
        solution.states = outcome.states;
        if (outcome.verdict == SolveVerdict::Won) {
            solution.moves = m_path;
        }
        return solution;
    }

private:
    static bool isWon(const State& s) { return s.home >= SpiderBoard::kRuns; }

    // The after-move check: completed runs go home and a face-down card left at the end of a
    // column turns up, until neither happens. Each column settles on its own, so the order the
    // table takes them in does not change the result.
    static void settle(State& s)
    {
        for (int column = 0; column < kColumns; ++column) {
            for (bool again = true; again;) {
                again = false;
                const int length = s.length[column];
                if (length > 0 && s.down[column] >= length) {
                    s.down[column] = static_cast<std::uint8_t>(length - 1);
                }
                const int king = length - kRanks;
                if (king < s.down[column] || king < 0) {
                    break;
                }
                const std::uint8_t* cards = s.column(column);
                if (rankOf(cards[length - 1]) != kAce || rankOf(cards[king]) != kKing) {
                    break;
                }
                bool complete = true;
                for (int place = king; place + 1 < length && complete; ++place) {
                    complete = linked(cards[place], cards[place + 1]);
                }
                if (complete) {
                    removeTail(s, column, kRanks);
                    ++s.home;
                    again = true;
                }
            }
        }
    }

    static void removeTail(State& s, int column, int count)
    {
        const int end = s.start(column) + s.length[column];
        const int total = s.total();
        std::memmove(s.cell.data() + end - count, s.cell.data() + end, static_cast<std::size_t>(total - end));
        s.length[column] = static_cast<std::uint8_t>(s.length[column] - count);
    }

    static void append(State& s, int column, const std::uint8_t* cards, int count)
    {
        const int end = s.start(column) + s.length[column];
        const int total = s.total();
        std::memmove(s.cell.data() + end + count, s.cell.data() + end, static_cast<std::size_t>(total - end));
        std::memcpy(s.cell.data() + end, cards, static_cast<std::size_t>(count));
        s.length[column] = static_cast<std::uint8_t>(s.length[column] + count);
    }

    bool canDeal(const State& s) const
    {
        if (s.dealt >= m_stock.size()) {
            return false;
        }
        return m_emptyColumnDeal
            || std::none_of(s.length.begin(), s.length.end(), [](std::uint8_t length) { return length == 0; });
    }

    void apply(State& s, const Move& move) const
    {
        if (move.kind == Kind::Deal) {
            const auto& row = m_stock[s.dealt++];
            for (std::size_t j = 0; j < row.size() && j < static_cast<std::size_t>(kColumns); ++j) {
                append(s, static_cast<int>(j), &row[j], 1);
            }
        } else {
            std::array<std::uint8_t, kRanks> run{};
            const int count = s.length[move.from] - move.place;
            std::memcpy(run.data(), s.column(move.from) + move.place, static_cast<std::size_t>(count));
            removeTail(s, move.from, count);
            append(s, move.to, run.data(), count);
        }
        settle(s);
    }

    // Every legal move, the promising ones first. Nothing legal is left out but a move into a
    // second empty column once the stock is gone, which gives the same position with two columns
    // swapped, and the key below does not tell those apart.
    void moves(const State& s, std::vector<Move>& out)
    {
        std::vector<Scored>& scored = m_scored;
        scored.clear();
        const bool stockLeft = s.dealt < m_stock.size();
        int firstEmpty = -1;
        for (int column = 0; column < kColumns; ++column) {
            if (s.length[column] == 0 && firstEmpty < 0) {
                firstEmpty = column;
            }
        }
        for (int from = 0; from < kColumns; ++from) {
            const int length = s.length[from];
            if (length == 0) {
                continue;
            }
            const std::uint8_t* cards = s.column(from);
            const int down = s.down[from];
            int runStart = length - 1;
            while (runStart > down && linked(cards[runStart - 1], cards[runStart])) {
                --runStart;
            }
            for (int place = runStart; place < length; ++place) {
                const int lead = cards[place];
                const bool reveals = place == down && place > 0;
                const bool empties = place == 0;
                // The card above already holds the lead by rank, or by rank and suit.
                const bool onRank = place > down && rankOf(cards[place - 1]) == rankOf(lead) + 1;
                const bool onSuit = place > runStart;
                for (int to = 0; to < kColumns; ++to) {
                    if (to == from) {
                        continue;
                    }
                    int score;
                    if (s.length[to] == 0) {
                        if (!stockLeft && to != firstEmpty) {
                            continue;
                        }
                        // A whole column into an empty one only changes which column the stock feeds.
                        score = empties ? 90 : onRank ? 70 : 60;
                    } else {
                        const int target = s.column(to)[s.length[to] - 1];
                        if (rankOf(target) != rankOf(lead) + 1) {
                            continue;
                        }
                        const bool suited = suitOf(target) == suitOf(lead);
                        if (suited && !onSuit) {
                            score = reveals || empties ? 0 : 10;
                        } else if (reveals || empties) {
                            score = onSuit ? 45 : 20;
                        } else if (!onRank) {
                            score = 30;
                        } else if (suited) {
                            score = 50;
                        } else {
                            score = onSuit ? 80 : 40;
                        }
                    }
                    // Among equals, the column with fewer face-down cards first: it empties sooner.
                    score = score * 64 + down;
                    scored.push_back({score, {Kind::Run, from, place, to}});
                }
            }
        }
        std::stable_sort(
            scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score < b.score; });
        out.clear();
        m_costs.clear();
        for (const Scored& entry : scored) {
            out.push_back(entry.move);
            m_costs.push_back(kMoveOrderCost * (entry.score / 64) / 10);
        }
        if (canDeal(s)) {
            out.push_back({Kind::Deal});
            m_costs.push_back(0);
        }
    }

    // A 128-bit fingerprint of whole 8-byte words; the two halves mix each word differently.
    static PositionSet::Key fingerprint(const std::uint8_t* bytes, std::size_t words)
    {
        std::uint64_t low = 0x9E3779B97F4A7C15ull;
        std::uint64_t high = 0xC2B2AE3D27D4EB4Full ^ words;
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + 8 * i, 8);
            low = (low ^ word) * 0xFF51AFD7ED558CCDull;
            low ^= low >> 32;
            high = (high + word) * 0xC4CEB9FE1A85EC53ull;
            high = high << 23 | high >> 41;
        }
        const auto finish = [](std::uint64_t x) {
            x ^= x >> 33;
            x *= 0xFF51AFD7ED558CCDull;
            x ^= x >> 33;
            x *= 0xC4CEB9FE1A85EC53ull;
            return x ^ (x >> 33);
        };
        PositionSet::Key key{finish(low), finish(high ^ low)};
        if (key.low == 0 && key.high == 0) {
            key.high = 1; // the empty slot's value
        }
        return key;
    }

    // While stock rows remain, each column is fed by its own stock card, so the key keeps the
    // column order; once the stock is gone columns are interchangeable and their order is left out.
    PositionSet::Key key(const State& s) const
    {
        constexpr std::size_t kHead = 2 + 2 * kColumns;
        if (s.dealt < m_stock.size()) {
            alignas(8) std::array<std::uint8_t, kCards + kHead + 8> bytes{};
            bytes[0] = s.dealt;
            bytes[1] = s.home;
            std::memcpy(bytes.data() + 2, s.length.data(), kColumns);
            std::memcpy(bytes.data() + 2 + kColumns, s.down.data(), kColumns);
            const auto total = static_cast<std::size_t>(s.total());
            std::memcpy(bytes.data() + kHead, s.cell.data(), total);
            return fingerprint(bytes.data(), (kHead + total + 7) / 8);
        }
        PositionSet::Key sum{};
        int at = 0;
        for (int column = 0; column < kColumns; ++column) {
            alignas(8) std::array<std::uint8_t, kCards + 10> bytes{};
            bytes[0] = s.length[column];
            bytes[1] = s.down[column];
            std::memcpy(bytes.data() + 2, s.cell.data() + at, s.length[column]);
            at += s.length[column];
            const PositionSet::Key part = fingerprint(bytes.data(), (s.length[column] + 2u + 7) / 8);
            sum.low += part.low;
            sum.high += part.high;
        }
        alignas(8) const std::array<std::uint64_t, 3> packed{sum.low, sum.high, 0xFFull << 8 | s.home};
        return fingerprint(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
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

    // How far a position looks from a win: face-down cards weigh most, then every place where a
    // column's face-up cards stop running in one suit, then the cards still in the stock. Only the
    // order of the search follows it; every legal move is still tried.
    int distance(const State& s) const
    {
        const bool blockedStock = !m_emptyColumnDeal && s.dealt < m_stock.size();
        int score = 0;
        for (int column = 0; column < kColumns; ++column) {
            const int length = s.length[column];
            // An empty column earns nothing by staying empty: rewarding it keeps the search
            // from using it. Where it holds back the stock it costs, so the search fills it.
            if (length == 0) {
                score += blockedStock ? kBlockedStockWeight : 0;
                continue;
            }
            const std::uint8_t* cards = s.column(column);
            score += kFaceDownWeight * s.down[column];
            for (int place = s.down[column]; place + 1 < length; ++place) {
                if (!linked(cards[place], cards[place + 1])) {
                    score += rankOf(cards[place]) == rankOf(cards[place + 1]) + 1 ? kRankOnlyWeight : kBreakWeight;
                }
            }
        }
        int stockCards = 0;
        for (std::size_t row = s.dealt; row < m_stock.size(); ++row) {
            stockCards += static_cast<int>(m_stock[row].size());
        }
        return score + kStockWeight * stockCards - kHomeWeight * s.home;
    }

    // Best first: the position that looks nearest a win, counting the moves made, is taken next.
    // The search
    // keeps every position it has made, so a win found is read back through the parents.
    bool search()
    {
        struct Node {
            State state;
            std::uint32_t parent;
            std::uint32_t depth;
            Move move;
        };
        std::vector<Node> nodes;
        using Entry = std::pair<int, std::uint32_t>;
        // Among equal priorities the older position first (children of one position then come in
        // their move order) or the newer first (the search keeps going down one line).
        const bool olderFirst = m_olderFirst;
        const auto later = [olderFirst](const Entry& a, const Entry& b) {
            return a.first != b.first ? a.first > b.first : (olderFirst ? a.second > b.second : a.second < b.second);
        };
        std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
        nodes.push_back({m_start, 0, 0, {}});
        open.push({distance(m_start), 0});
        std::vector<Move> next;
        while (!open.empty()) {
            const std::uint32_t index = open.top().second;
            open.pop();
            moves(nodes[index].state, next);
            for (std::size_t k = 0; k < next.size(); ++k) {
                const Move& move = next[k];
                State child = nodes[index].state;
                apply(child, move);
                if (!m_seen.insert(key(child))) {
                    continue;
                }
                if (isWon(child)) {
                    m_path.push_back(move);
                    for (std::uint32_t at = index; at != 0; at = nodes[at].parent) {
                        m_path.push_back(nodes[at].move);
                    }
                    std::reverse(m_path.begin(), m_path.end());
                    return true;
                }
                if (outOfBudget()) {
                    m_exhausted = true;
                    return false;
                }
                const std::uint32_t depth = nodes[index].depth + 1;
                nodes.push_back({child, index, depth, move});
                open.push({kDistancePerMove * distance(child) + static_cast<int>(depth) + m_costs[k],
                    static_cast<std::uint32_t>(nodes.size() - 1)});
            }
        }
        return false;
    }

    struct Scored {
        int score;
        Move move;
    };

    SolveBudget m_budget;
    bool m_emptyColumnDeal;
    std::vector<Scored> m_scored;
    std::vector<int> m_costs;
    State m_start;
    std::vector<std::vector<std::uint8_t>> m_stock;
    PositionSet m_seen;
    std::vector<Move> m_path;
    bool m_exhausted = false;
    bool m_timedOut = false;
    bool m_olderFirst = true;
    std::uint64_t m_roundStates = 0;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace

bool SpiderBoard::isValid() const
{
    if (level < 1 || level > 3 || stock.size() > static_cast<std::size_t>(PosInfo_Spider::kStockRows)
        || home.size() > static_cast<std::size_t>(kRuns)) {
        return false;
    }
    std::array<int, 52> seen{};
    const auto count = [&seen](int card) {
        if (card < 0 || card >= 52) {
            return false;
        }
        ++seen[static_cast<std::size_t>(card)];
        return true;
    };
    for (int suit : home) {
        for (int rank = 0; rank < kRanks; ++rank) {
            if (!count(suit * kRanks + rank)) {
                return false;
            }
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        const auto length = static_cast<int>(columns[column].size());
        if (faceDown[column] < 0 || (length > 0 && faceDown[column] >= length)
            || (length == 0 && faceDown[column] > 0)) {
            return false;
        }
        for (int card : columns[column]) {
            if (!count(card)) {
                return false;
            }
        }
    }
    for (const auto& row : stock) {
        if (row.size() > static_cast<std::size_t>(kColumns)) {
            return false;
        }
        for (int card : row) {
            if (!count(card)) {
                return false;
            }
        }
    }
    for (int card = 0; card < 52; ++card) {
        if (seen[static_cast<std::size_t>(card)] != copiesOf(level, card)) {
            return false;
        }
    }
    return true;
}

SpiderSolution solveSpider(const SpiderBoard& board, const SolveBudget& budget, bool emptyColumnDeal)
{
    if (!board.isValid()) {
        return {SolveVerdict::Undecided, {}, 0};
    }
    return SpiderSearch(board, budget, emptyColumnDeal).run();
}

std::string describeMove(const SpiderMove& move)
{
    if (move.kind == Kind::Deal) {
        return "deal";
    }
    return "field " + std::to_string(move.from) + "." + std::to_string(move.place) + " > field "
        + std::to_string(move.to);
}

SpiderBoard spiderBoardOf(const PosInfo_Spider& table, int level)
{
    const auto code = [](const CardInfo_Spider& card) { return card.m_suit * kRanks + card.m_number; };
    SpiderBoard board;
    board.level = level;
    for (int column = 0; column < kColumns; ++column) {
        for (const auto& card : table.m_CFieldCell[static_cast<std::size_t>(column)]->m_pCards) {
            if (!card->m_bOpen && static_cast<int>(board.columns[column].size()) == board.faceDown[column]) {
                ++board.faceDown[column];
            }
            board.columns[column].push_back(code(*card));
        }
    }
    // Trailing empty rows hold nothing to deal.
    std::size_t rows = table.m_aDeckCell.size();
    while (rows > 0 && table.m_aDeckCell[rows - 1]->count() == 0) {
        --rows;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        board.stock.emplace_back();
        for (const auto& card : table.m_aDeckCell[row]->m_pCards) {
            board.stock.back().push_back(code(*card));
        }
    }
    for (const auto& row : table.m_aHomeCell) {
        if (row->count() > 0) {
            board.home.push_back(row->m_pCards.front()->m_suit);
        }
    }
    return board;
}

engine::RefPtr<PosInfo_Spider> spiderTableOf(const SpiderBoard& board)
{
    if (!board.isValid()) {
        return nullptr;
    }
    // The next free identity of each suit and rank, block by block as the level deals them.
    std::array<int, 52> used{};
    const auto identity = [&](int card) {
        const int suit = suitOf(card);
        int skip = used[static_cast<std::size_t>(card)]++;
        for (int block = 0; block < 8; ++block) {
            if (CardInfo_Spider::suitForLevel(block * kRanks, board.level) == suit && skip-- == 0) {
                return block * kRanks + rankOf(card);
            }
        }
        return -1;
    };
    const auto make = [&](int card, bool open) {
        return CardInfo_Spider::createWithCardInfo(identity(card), suitOf(card), rankOf(card), open);
    };
    auto table = PosInfo_Spider::create();
    for (std::size_t row = 0; row < board.home.size(); ++row) {
        for (int rank = kAce; rank <= kKing; ++rank) {
            table->m_aHomeCell[row]->m_pCards.push_back(make(board.home[row] * kRanks + rank, true));
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        const auto& cards = board.columns[column];
        for (std::size_t place = 0; place < cards.size(); ++place) {
            table->m_CFieldCell[static_cast<std::size_t>(column)]->m_pCards.push_back(
                make(cards[place], static_cast<int>(place) >= board.faceDown[column]));
        }
    }
    table->m_aDeckCell.resize(std::max(board.stock.size(), static_cast<std::size_t>(PosInfo_Spider::kStockRows)));
    for (std::size_t row = 0; row < table->m_aDeckCell.size(); ++row) {
        if (!table->m_aDeckCell[row]) {
            table->m_aDeckCell[row] = CardRowInfo::create();
        }
        if (row < board.stock.size()) {
            for (int card : board.stock[row]) {
                table->m_aDeckCell[row]->m_pCards.push_back(make(card, false));
            }
        }
    }
    return table;
}
