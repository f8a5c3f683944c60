/*
 * Plays long random games of Spider from fixed seeds and compares the table with snapshots of
 * itself. Each step either undoes the last input or tries a new one. An accepted input is settled
 * at once and the snapshot from before it goes on a stack, so the top of that stack is what the
 * next undo has to give back; a refused input has to leave the table equal to the snapshot just
 * taken. At the end the whole undo list is unwound and must lead to the settled deal.
 */
#include <gtest/gtest.h>

#include <random>

#include "rules/SpiderDeal.h"
#include "rules/SpiderHint.h"
#include "rules/SpiderRules.h"

namespace {

// Identity and face of every card, row by row; trailing empty stock rows do not count.
std::vector<std::vector<std::pair<int, bool>>> shapeOf(const PosInfo_Spider& table)
{
    std::vector<std::vector<std::pair<int, bool>>> rows;
    const auto add = [&rows](const CardRowInfo& row) {
        rows.emplace_back();
        for (const auto& card : row.m_pCards) {
            rows.back().emplace_back(card->m_cardId, card->m_bOpen);
        }
    };
    for (const auto& column : table.m_CFieldCell) {
        add(*column);
    }
    for (const auto& row : table.m_aHomeCell) {
        add(*row);
    }
    for (const auto& row : table.m_aDeckCell) {
        add(*row);
    }
    return rows;
}

// What the scene's after-move check does, without the pictures.
void settle(PosInfo_Spider& table, SpiderMoves::UndoList& undo)
{
    // Each action starts the checks again, since a run sent home can bare a face-down card. The
    // loop ends because each pass uses up a complete run or a face-down card.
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

struct Player {
    std::mt19937 random;
    // n must be above zero, as it is the divisor; the callers test for an empty column or hint
    // list first.
    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // One random input: a legal or illegal run move, a stock deal, a line-up; true when it moved.
    bool act(PosInfo_Spider& table, SpiderMoves::UndoList& undo)
    {
        // Rolls 0 to 7 try a deal, 8 and 9 a line-up, 10 to 39 a random move and 40 to 79 a hint;
        // 80 to 99 use the tap target, as does a roll of 40 to 79 when there are no hints.
        const int roll = below(100);
        SpiderMoves::Entry entry;
        if (roll < 8) {
            if (SpiderRules::stockDeal(table, true) == SpiderStockDeal::Allowed) {
                entry = SpiderMoves::dealStock(table);
            }
        } else if (roll < 10) {
            entry = SpiderMoves::lineUp(table, below(10));
        } else if (roll < 40) {
            // Any pick-up, any target: most are refused and must change nothing.
            const int from = below(10);
            const int count = table.m_CFieldCell[static_cast<std::size_t>(from)]->count();
            entry = SpiderMoves::moveRun(table, from, count == 0 ? 0 : below(count), below(10));
        } else {
            // The hints and the tap target give moves that are mostly legal.
            const auto hints = SpiderHintSearch::findHints(table, 3);
            if (!hints.empty() && roll < 80) {
                const auto& hint = hints[static_cast<std::size_t>(below(static_cast<int>(hints.size())))];
                entry = SpiderMoves::moveRun(table, hint.fromColumn, hint.fromPlace, hint.toColumn);
            } else {
                const int from = below(10);
                const int top = SpiderHintSearch::runTop(*table.m_CFieldCell[static_cast<std::size_t>(from)]);
                if (top >= 0) {
                    const int to = SpiderRules::tapTarget(table, from, top);
                    entry = to >= 0 ? SpiderMoves::moveRun(table, from, top, to) : nullptr;
                }
            }
        }
        // No entry means no change, so nothing is recorded and the table, settled after the last
        // input, needs no new settling.
        if (!entry) {
            return false;
        }
        undo.push_back(entry);
        settle(table, undo);
        return true;
    }
};

TEST(SpiderProperty, LongRandomPlayKeepsTheDeckAndUndoRestoresTheDeal)
{
    for (int level = 1; level <= 3; ++level) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            std::mt19937 dealRandom(seed * 31u + static_cast<unsigned>(level));
            auto table = SpiderDeal::shuffle(SpiderDeal::classicDescription(level),
                [&dealRandom] { return static_cast<int>(dealRandom() & 0x7fffffffu); });
            ASSERT_TRUE(table);
            SpiderMoves::UndoList undo;
            // The undo list is still empty here, so cards turned up now leave no entry and belong
            // to the deal that the test returns to.
            settle(*table, undo);
            const auto dealt = shapeOf(*table);
            Player player{std::mt19937(seed)};
            // Holds one snapshot per accepted input, while undo may hold more than one entry for
            // it when a run went home; the two match only because applyUndo takes such entries
            // back together.
            std::vector<decltype(shapeOf(*table))> before;
            int moves = 0;
            for (int step = 0; step < 1500; ++step) {
                const auto snapshot = shapeOf(*table);
                if (player.below(100) < 12 && !undo.empty()) {
                    SpiderMoves::applyUndo(*table, undo);
                    ASSERT_EQ(shapeOf(*table), before.back())
                        << "level " << level << " seed " << seed << " step " << step;
                    before.pop_back();
                } else if (player.act(*table, undo)) {
                    before.push_back(snapshot);
                    ++moves;
                } else {
                    ASSERT_EQ(shapeOf(*table), snapshot) << "a refused input changed the table";
                }
                ASSERT_TRUE(table->isDeckIntact());
                ASSERT_EQ(table->cardCount(), 104);
            }
            EXPECT_GT(moves, 100) << "the walk made moves";
            while (!undo.empty()) {
                SpiderMoves::applyUndo(*table, undo);
            }
            EXPECT_EQ(shapeOf(*table), dealt) << "level " << level << " seed " << seed;
        }
    }
}

} // namespace
