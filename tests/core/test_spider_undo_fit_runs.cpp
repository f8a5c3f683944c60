// The saved-stack check against the undo entries the Spider game writes: runs of several cards,
// completed runs, stock deals and the line-up item, each undone in turn.
#include <gtest/gtest.h>

#include <random>

#include "persist/SpiderUndoFit.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderHint.h"
#include "rules/SpiderRules.h"

namespace {

// Repeats until the table is at rest, looking again from the start after each change. Completed
// runs go first, because sending one home may expose a face-down card that the next pass turns up.
// A run sent home becomes its own entry, while turning up receives the undo list itself.
void settle(PosInfo_Spider& table, SpiderMoves::UndoList& undo)
{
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

TEST(SpiderUndoFitOfTheGame, AStackThePlayWroteFitsItsTableAndEndsOnTheDeal)
{
    for (int level = 1; level <= 3; ++level) {
        std::mt19937 random(static_cast<unsigned>(level) * 7u);
        auto table = SpiderDeal::shuffle(
            SpiderDeal::classicDescription(level), [&random] { return static_cast<int>(random() & 0x7fffffff); });
        // Recorded before any move, as the position that undoing the whole stack must lead back
        // to.
        auto deal = PosInfo_Spider::create();
        deal->setPosInfo(table.get());
        SpiderMoves::UndoList undo;
        int runsOfSeveral = 0;
        for (int step = 0; step < 300; ++step) {
            const auto hints = SpiderHintSearch::findHints(*table, level);
            SpiderMoves::Entry entry;
            // Every seventh step skips the hints, and so does a step without any. Of those, steps
            // divisible by 21 line up a column and the rest deal stock, so step 0 lines up and
            // step 7 deals.
            if (!hints.empty() && step % 7 != 0) {
                const auto& hint = hints[random() % hints.size()];
                // Counted before the move, while the source column still has its full length.
                runsOfSeveral
                    += table->m_CFieldCell[static_cast<std::size_t>(hint.fromColumn)]->count() - hint.fromPlace > 1;
                entry = SpiderMoves::moveRun(*table, hint.fromColumn, hint.fromPlace, hint.toColumn);
            } else if (step % 21 == 0) {
                entry = SpiderMoves::lineUp(*table, static_cast<int>(random() % 10));
            } else {
                entry = SpiderMoves::dealStock(*table);
            }
            // A step that yielded no entry recorded nothing to check.
            if (!entry) {
                continue;
            }
            undo.push_back(entry);
            settle(*table, undo);
            ASSERT_TRUE(persist::spiderUndoFits(*table, undo, deal.get(), level))
                << "level " << level << " step " << step;
        }
        // Without this the test could pass having moved only single cards.
        EXPECT_GT(runsOfSeveral, 0) << "runs of more than one card were moved";
    }
}

} // namespace
