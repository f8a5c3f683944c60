/*
 * Searches by changing one table in place: a move is made, the table settled and searched deeper,
 * and the shared undo list restores it when the branch fails. solve resets the node count and the
 * set of seen tables, then search tries the candidates by descending score, with a stock deal
 * last. settleTable has to follow each move, because the scene settles its table too and a
 * replayed line would otherwise drift from the searched one. shapeOf stands apart from the search
 * and turns a table into plain values that can be compared.
 */
#pragma once
// A small depth-first Spider player for the scenario tests: it finds a winning line of moves for a
// dealt table with the game's own rules, so a test can play that line through taps and drags.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "rules/SpiderHint.h"
#include "rules/SpiderRules.h"

namespace spidertest {

struct SolverMove {
    // -1 for a stock deal.
    int fromColumn = -1;
    // Index in the column of the card that leads the moved run, counted from 0; it stays -1 for a
    // stock deal, as does toColumn.
    int fromPlace = -1;
    int toColumn = -1;
};

// Identity and face of every card, row by row.
inline std::vector<std::vector<std::pair<int, bool>>> shapeOf(const PosInfo_Spider& table)
{
    std::vector<std::vector<std::pair<int, bool>>> rows;
    const auto add = [&rows](const CardRowInfo& row) {
        // An empty row still adds an entry, so later rows keep their positions when two shapes are
        // compared.
        rows.emplace_back();
        for (const auto& card : row.m_pCards) {
            rows.back().emplace_back(card->m_cardId, card->m_bOpen);
        }
    };
    for (const auto& column : table.m_CFieldCell) {
        add(*column);
    }
    for (const auto* list : {&table.m_aHomeCell, &table.m_aDeckCell}) {
        for (const auto& row : *list) {
            add(*row);
        }
    }
    return rows;
}

// What the scene's after-move check does to the table: runs home, then the turn-ups.
inline void settleTable(PosInfo_Spider& table, SpiderMoves::UndoList& undo)
{
    // Starts over after each change, since a run sent home can bare a face-down card; it ends only
    // when neither check finds a column.
    for (;;) {
        if (const int column = SpiderRules::completedRunColumn(table); column >= 0) {
            undo.push_back(SpiderMoves::sendRunHome(table, column, SpiderRules::homeRowForRun(table)));
            continue;
        }
        if (const int column = SpiderRules::faceDownBottomColumn(table); column >= 0) {
            SpiderMoves::turnUpBottom(table, column, undo);
            continue;
        }
        return;
    }
}

class SpiderSolver {
public:
    explicit SpiderSolver(long nodeLimit)
        : m_nodeLimit(nodeLimit)
    {
    }

    // The moves from `start` to a won table, or nullopt within the node budget.
    std::optional<std::vector<SolverMove>> solve(const PosInfo_Spider& start)
    {
        // The search moves cards back and forth, so it works on a table of its own.
        auto table = PosInfo_Spider::create();
        table->setPosInfo(&start);
        m_nodes = 0;
        m_seen.clear();
        std::vector<SolverMove> line;
        SpiderMoves::UndoList undo;
        if (search(*table, undo, line)) {
            return line;
        }
        // No proof that the deal can't be won: candidates leaves moves out, and the node and
        // length bounds cut branches off.
        return std::nullopt;
    }

private:
    static std::string key(const PosInfo_Spider& table)
    {
        std::string out;
        for (const auto& column : table.m_CFieldCell) {
            for (const auto& card : column->m_pCards) {
                // Face-down cards all get the same mark, so the key holds only what is open plus
                // how many cards lie hidden and where.
                out.push_back(static_cast<char>(card->m_bOpen ? 64 + card->m_number * 4 + card->m_suit : 1));
            }
            out.push_back('|');
        }
        out.push_back(static_cast<char>('0' + SpiderRules::nextStockRow(table) + 1));
        return out;
    }

    struct Candidate {
        SolverMove move;
        int score = 0;
    };

    static std::vector<Candidate> candidates(const PosInfo_Spider& table)
    {
        std::vector<Candidate> out;
        for (int from = 0; from < PosInfo_Spider::kColumns; ++from) {
            const CardRowInfo& source = *table.m_CFieldCell[static_cast<std::size_t>(from)];
            const int top = SpiderHintSearch::runTop(source);
            if (top < 0) {
                continue;
            }
            // Tries each tail of the run, from the whole run at top down to the last card alone.
            for (int place = top; place < source.count(); ++place) {
                const CardInfo_Spider& lead = *source.getCardInfo(place);
                const CardInfo_Spider* above = source.getCardInfo(place - 1);
                for (int to = 0; to < PosInfo_Spider::kColumns; ++to) {
                    const CardRowInfo& target = *table.m_CFieldCell[static_cast<std::size_t>(to)];
                    if (to == from || !SpiderRules::columnTakes(target, lead)) {
                        continue;
                    }
                    const CardInfo_Spider* last = target.lastCardInfo();
                    // False for an empty target, so the next check also keeps a split run out of
                    // empty columns.
                    const bool sameSuit = last != nullptr && last->m_suit == lead.m_suit;
                    // Splitting a run only pays when the part lands on its own suit.
                    if (place > top && !sameSuit) {
                        continue;
                    }
                    // A whole column moved to an empty one only changes which column is empty.
                    if (last == nullptr && place == 0) {
                        continue;
                    }
                    // Joining the suit while baring a face-down card gives 4 + 3 = 7; baring one
                    // by a move to an empty column gives 3 - 2 = 1.
                    int score = 0;
                    if (sameSuit) {
                        score += 4;
                    }
                    if (above != nullptr && !above->m_bOpen) {
                        score += 3;
                    }
                    if (place == 0) {
                        score += 2;
                    }
                    // The lead already lies on an open card one higher, so trading it for another
                    // card of a different suit gains little.
                    if (above != nullptr && above->m_bOpen && above->m_number == lead.m_number + 1 && !sameSuit
                        && last != nullptr) {
                        score -= 3;
                    }
                    if (last == nullptr) {
                        score -= 2;
                    }
                    out.push_back({{from, place, to}, score});
                }
            }
        }
        // Stable, so equal scores keep their column order and the same deal gives the same line.
        std::stable_sort(
            out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        if (SpiderRules::stockDeal(table, true) == SpiderStockDeal::Allowed) {
            // Added after the sort, so the deal comes last whatever the other scores are.
            out.push_back({{-1, -1, -1}, -100});
        }
        return out;
    }

    bool search(PosInfo_Spider& table, SpiderMoves::UndoList& undo, std::vector<SolverMove>& line)
    {
        // Tested before the bounds, so a win reached exactly at the length limit still counts.
        if (SpiderRules::isGameOver(table)) {
            return true;
        }
        // The search recurses once per move: a bound on the line keeps the stack small.
        if (line.size() >= kLongestLine || ++m_nodes > m_nodeLimit || !m_seen.insert(key(table)).second) {
            return false;
        }
        for (const Candidate& candidate : candidates(table)) {
            const SolverMove& move = candidate.move;
            auto entry = move.fromColumn < 0
                ? SpiderMoves::dealStock(table)
                : SpiderMoves::moveRun(table, move.fromColumn, move.fromPlace, move.toColumn);
            if (!entry) {
                continue;
            }
            undo.push_back(entry);
            settleTable(table, undo);
            line.push_back(move);
            if (search(table, undo, line)) {
                return true;
            }
            line.pop_back();
            // Has to take back the move together with what settleTable added, or the next
            // candidate would start from a wrong table.
            SpiderMoves::applyUndo(table, undo);
            // Once the budget is spent, each level returns here instead of trying its remaining
            // candidates.
            if (m_nodes > m_nodeLimit) {
                return false;
            }
        }
        return false;
    }

    static constexpr std::size_t kLongestLine = 2500;
    long m_nodeLimit;
    long m_nodes = 0;
    std::unordered_set<std::string> m_seen;
};

} // namespace spidertest
