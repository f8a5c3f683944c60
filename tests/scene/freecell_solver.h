#pragma once
// A small best-first FreeCell solver for the scenario tests: it plays only moves the scene can be
// given by a drag (a run onto a card, into an empty column, a card to a free cell or home) and
// lets the game's own automatic home moves follow each one, so the scene can replay its answer.
#include <algorithm>
#include <array>
#include <optional>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

#include "rules/FreecellRules.h"

namespace freecell_test {

struct SolverMove {
    // The top card of the run, with its cell.
    FreecellRecord from;
    // The cell above the first target cell, as the rules name it: row -1 a top-row cell, row 0
    // an empty column, otherwise the last card of the target column.
    int column = -1;
    int row = -1;
    int length = 1;
};

class FreecellSolver {
public:
    // The game's automatic home moves after a move, until none is left.
    static void settleHome(FreecellTable& table)
    {
        while (auto entry = FreecellRules::autoHomeMove(table)) {
            FreecellRules::applyMove(table, *entry);
        }
    }

    // From a table as dealt: the game sends nothing home before the first move.
    static std::optional<std::vector<SolverMove>> solve(const FreecellTable& start, std::size_t nodeLimit = 60000)
    {
        struct Node {
            FreecellTable table;
            int parent;
            SolverMove move;
        };
        std::vector<Node> nodes{{start, -1, {}}};
        std::unordered_set<std::string> seen{canonical(start)};
        using Item = std::pair<int, int>; // score, node
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        open.push({score(start, 0), 0});
        while (!open.empty() && nodes.size() < nodeLimit) {
            const int index = open.top().second;
            open.pop();
            if (FreecellRules::isWon(nodes[static_cast<std::size_t>(index)].table)) {
                std::vector<SolverMove> moves;
                for (int at = index; nodes[static_cast<std::size_t>(at)].parent >= 0;
                     at = nodes[static_cast<std::size_t>(at)].parent) {
                    moves.push_back(nodes[static_cast<std::size_t>(at)].move);
                }
                std::reverse(moves.begin(), moves.end());
                return moves;
            }
            const FreecellTable table = nodes[static_cast<std::size_t>(index)].table;
            const int depth = depthOf(nodes, index);
            for (const SolverMove& move : movesOf(table)) {
                FreecellTable next = table;
                if (!apply(next, move)) {
                    continue;
                }
                if (!seen.insert(canonical(next)).second) {
                    continue;
                }
                nodes.push_back({next, index, move});
                open.push({score(next, depth + 1), static_cast<int>(nodes.size()) - 1});
            }
        }
        return std::nullopt;
    }

    static bool apply(FreecellTable& table, const SolverMove& move)
    {
        const FreecellRun run = FreecellRules::pickUp(table, move.from.column, move.from.row);
        if (static_cast<int>(run.size()) != move.length) {
            return false;
        }
        FreecellRecord lastMoved;
        if (!FreecellRules::moveRun(table, run, move.column, move.row, lastMoved)) {
            return false;
        }
        settleHome(table);
        return true;
    }

private:
    template <typename Nodes> static int depthOf(const Nodes& nodes, int index)
    {
        int depth = 0;
        for (int at = index; nodes[static_cast<std::size_t>(at)].parent >= 0;
             at = nodes[static_cast<std::size_t>(at)].parent) {
            ++depth;
        }
        return depth;
    }

    static std::vector<SolverMove> movesOf(const FreecellTable& table)
    {
        std::vector<SolverMove> moves;
        std::vector<FreecellRecord> sources;
        for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
            if (table.at(cell, 0).isCard()) {
                sources.push_back({table.at(cell, 0).suit, table.at(cell, 0).rank, cell, 0});
            }
        }
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const int length = FreecellRules::columnLength(table, column);
            for (int row = length; row >= 1; --row) {
                if (FreecellRules::pickUp(table, column, row).empty()) {
                    break;
                }
                sources.push_back({table.at(column, row).suit, table.at(column, row).rank, column, row});
            }
        }
        int emptyColumn = -1;
        for (int column = 0; column < FreecellTable::kColumns && emptyColumn < 0; ++column) {
            emptyColumn = FreecellRules::columnLength(table, column) == 0 ? column : -1;
        }
        int freeCell = -1;
        for (int cell = 0; cell < FreecellTable::kFreeCells && freeCell < 0; ++cell) {
            freeCell = table.at(cell, 0).isCard() ? -1 : cell;
        }
        for (const FreecellRecord& from : sources) {
            const int length = from.row == 0 ? 1 : FreecellRules::columnLength(table, from.column) - from.row + 1;
            if (length == 1 && FreecellRules::homeTakes(table, from.card())) {
                moves.push_back({from, FreecellTable::kHomeColumn + from.suit, -1, 1});
            }
            for (int column = 0; column < FreecellTable::kColumns; ++column) {
                const FreecellRecord last = FreecellRules::lastCard(table, column);
                if (column != from.column && FreecellRules::fits(from.card(), last.card())) {
                    moves.push_back({from, column, last.row, length});
                }
            }
            // Moving a whole column into another empty one gains nothing.
            if (emptyColumn >= 0 && !(from.row == 1)) {
                moves.push_back({from, emptyColumn, 0, length});
            }
            if (freeCell >= 0 && length == 1 && from.row > 0) {
                moves.push_back({from, freeCell, -1, 1});
            }
        }
        return moves;
    }

    // Lower is better: cards still out, cards buried over lower ones of their own suit, and a
    // little for the free cells in use and for the moves made so far.
    static int score(const FreecellTable& table, int depth)
    {
        int out = 52;
        for (int suit = 0; suit < 4; ++suit) {
            out -= table.homeRank(suit) + 1;
        }
        int buried = 0;
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const int length = FreecellRules::columnLength(table, column);
            int lowest = 99;
            for (int row = 1; row <= length; ++row) {
                const int rank = table.at(column, row).rank;
                if (rank > lowest) {
                    ++buried;
                }
                lowest = std::min(lowest, rank);
            }
        }
        const int usedCells = FreecellTable::kFreeCells - FreecellRules::emptyFreeCells(table);
        return 10 * out + 6 * buried + 3 * usedCells + depth;
    }

    static std::string canonical(const FreecellTable& table)
    {
        std::string key;
        for (int suit = 0; suit < 4; ++suit) {
            key.push_back(static_cast<char>(table.homeRank(suit) + 2));
        }
        std::array<char, 4> cells{};
        for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
            const FreecellCard card = table.at(cell, 0);
            cells[static_cast<std::size_t>(cell)]
                = static_cast<char>(card.isCard() ? card.suit * 13 + card.rank + 1 : 0);
        }
        std::sort(cells.begin(), cells.end());
        key.append(cells.begin(), cells.end());
        std::vector<std::string> columns;
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            std::string cards;
            for (int row = 1; row <= FreecellRules::columnLength(table, column); ++row) {
                cards.push_back(static_cast<char>(table.at(column, row).suit * 13 + table.at(column, row).rank + 1));
            }
            columns.push_back(cards);
        }
        std::sort(columns.begin(), columns.end());
        for (const std::string& column : columns) {
            key += column;
            key.push_back('|');
        }
        return key;
    }
};

} // namespace freecell_test
