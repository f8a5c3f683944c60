/*
 * Checks how an undo stack is matched to a Spider table: whether the whole stack fits, how many of
 * its oldest entries can be kept when it does not, and what undoing a single entry does to the
 * table. The parameterized cases start from the same played game, change its table, stack, deal or
 * level, and then ask the question. Undoing runs from the newest entry to the oldest, so the end
 * of the stack has to match the table and its beginning has to match the deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "model/CardMoveInfo_Spider.h"
#include "persist/SpiderUndoFit.h"
#include "test_spider_game.h"

namespace {

using spidergame::Game;
using spidergame::playedGame;

// One change to the played game and the expected answer. With againstDeal false the check gets a
// null deal, so where the stack begins is not compared with anything.
struct FitCase {
    const char* name;
    std::function<void(Game&)> change;
    bool againstDeal;
    bool fits;
};

class SpiderUndoFitTest : public ::testing::TestWithParam<FitCase> { };

TEST_P(SpiderUndoFitTest, TheStackIsTakenOnlyWhenItBelongsToTheTable)
{
    Game game = playedGame();
    // The untouched game is asserted sound first, so a refusal below comes from the change and not
    // from a bad start.
    ASSERT_TRUE(persist::isSpiderTableSound(*game.table, game.level));
    GetParam().change(game);
    EXPECT_EQ(
        persist::spiderUndoFits(*game.table, game.undo, GetParam().againstDeal ? game.deal.get() : nullptr, game.level),
        GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiderUndoFitTest,
    ::testing::Values(FitCase{"theStackAsRecorded", [](Game&) {}, true, true},
        FitCase{"theStackAsRecordedWithoutADeal", [](Game&) {}, false, true},
        FitCase{"noStackAtAll", [](Game& game) { game.undo.clear(); }, false, true},
        FitCase{"aStackOneStepAheadOfTheTable",
            [](Game& game) {
                // Replaying the same moves on a new game, but without the last stock deal, gives
                // the table one step earlier, while game.undo still holds the entry for that deal.
                Game behind;
                behind.moveRun(1, 1, 0);
                behind.completeRun(0);
                behind.dealStock();
                behind.lineUp(3);
                behind.moveRun(4, 5, 6);
                game.table = behind.table;
            },
            false, false},
        FitCase{"aStackOneStepBehindTheTable", [](Game& game) { game.undo.pop_back(); }, true, false},
        FitCase{"aStackThatStopsShortOfTheDeal", [](Game& game) { game.undo.erase(game.undo.begin()); }, true, false},
        FitCase{"anEntryTwice",
            [](Game& game) {
                // The copied pointer puts the same entry on the stack twice; once it has been
                // undone, the table no longer matches it.
                const auto newest = game.undo.back();
                game.undo.push_back(newest);
            },
            false, false},
        FitCase{"aRecordOfAnotherCard",
            [](Game& game) {
                auto* a = game.undo.back()->recordA<CardMoveInfo_Spider>(0);
                auto* b = game.undo.back()->recordB<CardMoveInfo_Spider>(0);
                // Both records get the same other card, so the entry agrees with itself and only
                // the table can show the mismatch. Adding 13 keeps the card's number and the
                // remainder keeps the id below 104: 100 becomes 9, and both leave 9 when divided
                // by 13.
                a->m_pCard->m_cardId = b->m_pCard->m_cardId = (a->m_pCard->m_cardId + 13) % 104;
            },
            false, false},
        FitCase{"theLineUpOfAnotherColumn",
            [](Game& game) {
                // The run move and the stock deal came after the line-up, so two entries are
                // dropped to make the line-up the newest.
                game.undo.pop_back();
                game.undo.pop_back();
                for (const auto& record : game.undo.back()->m_aACardPostionInfo) {
                    // The line-up was made with 3 and its records now say 5. The cast is to a
                    // reference, so a record of another type throws instead of giving a null
                    // pointer.
                    dynamic_cast<CardMoveInfo_Spider&>(*record).m_pPos->m_row = 5;
                }
                // The table as it stood right after the line-up.
                Game upTo;
                upTo.moveRun(1, 1, 0);
                upTo.completeRun(0);
                upTo.dealStock();
                upTo.lineUp(3);
                game.table = upTo.table;
            },
            false, false},
        FitCase{"theSuitsOfAnotherLevel", [](Game& game) { game.level = 2; }, false, false},
        FitCase{"aStockRowOfElevenCards",
            [](Game& game) {
                // Without a stack only the table itself is judged. One card moves between stock
                // rows, so the total stays the same and only the row lengths are wrong.
                game.undo.clear();
                auto& stock = *game.table->m_aDeckCell[0];
                auto& donor = *game.table->m_aDeckCell[1];
                stock.m_pCards.push_back(donor.m_pCards.back());
                donor.m_pCards.pop_back();
            },
            false, false},
        FitCase{
            "aCardTwice", [](Game& game) { game.table->m_CFieldCell[9]->lastCardInfo()->m_cardId = 20; }, false, false},
        FitCase{"anotherDeal",
            [](Game& game) {
                // The deal keeps the same cards in the same row, so only a comparison of their
                // order can tell it from the real one.
                std::swap(game.deal->m_aDeckCell[0]->m_pCards[0], game.deal->m_aDeckCell[0]->m_pCards[1]);
            },
            true, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Like FitCase, but the answer is a count: how much of the changed stack survives, measured from
// its newest end.
struct KeepCase {
    const char* name;
    std::function<void(Game&)> change;
    // How many of the newest entries are dropped; -1: all of them.
    int droppedNewest;
    // The deal is known (the retry table).
    bool deal = true;
};

class SpiderUndoKeepTest : public ::testing::TestWithParam<KeepCase> { };

TEST_P(SpiderUndoKeepTest, TheStepsThatLeadToTheTableAreKept)
{
    Game game = playedGame();
    GetParam().change(game);
    const std::size_t keep = persist::spiderUndoEntriesToKeep(
        *game.table, game.undo, GetParam().deal ? game.deal.get() : nullptr, game.level);
    const int dropped = GetParam().droppedNewest;
    // The size is taken after the change. The doubled entry makes a stack of seven, so dropping 1
    // must keep 6; a negative value expects nothing to be kept.
    EXPECT_EQ(keep, dropped < 0 ? 0 : game.undo.size() - static_cast<std::size_t>(dropped));
    const persist::UndoStack kept(game.undo.begin(), game.undo.begin() + static_cast<std::ptrdiff_t>(keep));
    // Only a shortened stack is checked against the deal. With nothing dropped the case may stop
    // short of the deal on purpose, and with -1 there is nothing left to undo.
    if (dropped > 0) {
        EXPECT_TRUE(persist::spiderUndoFits(*game.table, kept, game.deal.get(), game.level)) << "back to the deal";
    }
}

// The table as it stood `behind` steps before the end of the played game, beside its whole stack.
void tableStepsBehind(Game& game, int behind)
{
    Game older;
    older.moveRun(1, 1, 0);
    older.completeRun(0);
    older.dealStock();
    // Callers pass 1 or 3: with 1 the replay stops after five of the six steps, with 3 after the
    // first three.
    if (behind < 2) {
        older.lineUp(3);
        older.moveRun(4, 5, 6);
    }
    game.table = older.table;
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiderUndoKeepTest,
    ::testing::Values(KeepCase{"theStackAsRecorded", [](Game&) {}, 0},
        KeepCase{"noStackAtAll", [](Game& game) { game.undo.clear(); }, 0},
        KeepCase{"aStackOneStepAheadOfTheTable", [](Game& game) { tableStepsBehind(game, 1); }, 1},
        KeepCase{"aStackThreeStepsAheadOfTheTable", [](Game& game) { tableStepsBehind(game, 3); }, 3},
        KeepCase{"anEntryTwice",
            [](Game& game) {
                const auto newest = game.undo.back();
                game.undo.push_back(newest);
            },
            1},
        // The newest steps would fit, but what they lead to is not where the stack began.
        KeepCase{"anOldEntryOfAnotherCard",
            [](Game& game) {
                // The front entry is the oldest and is undone last, so the mismatch shows only
                // after all the newer steps have fitted.
                auto* a = game.undo.front()->recordA<CardMoveInfo_Spider>(0);
                auto* b = game.undo.front()->recordB<CardMoveInfo_Spider>(0);
                a->m_pCard->m_cardId = b->m_pCard->m_cardId = (a->m_pCard->m_cardId + 13) % 104;
            },
            -1},
        // A whole stack that fits is kept even where it does not reach the deal.
        KeepCase{"aStackThatStopsShortOfTheDeal", [](Game& game) { game.undo.erase(game.undo.begin()); }, 0},
        KeepCase{"aStackAheadOfTheTableWithoutTheDeal", [](Game& game) { tableStepsBehind(game, 1); }, -1, false},
        KeepCase{"theSuitsOfAnotherLevel", [](Game& game) { game.level = 2; }, -1}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

TEST(SpiderUndoEntryTest, UndoOfACompletedRunBringsItBackAndTurnsTheExposedCardDown)
{
    Game game;
    game.moveRun(1, 1, 0);
    game.completeRun(0);
    ASSERT_EQ(game.table->m_aHomeCell[0]->count(), 13);
    // The call gets one entry and not the stack, so game.undo keeps both entries and the test has
    // to pick them itself, newest first.
    ASSERT_TRUE(persist::undoSpiderEntry(*game.table, *game.undo.back(), 1));
    EXPECT_EQ(game.table->m_aHomeCell[0]->count(), 0);
    // The thirteen cards of the run lie again on the one card that completing it had exposed,
    // which makes 14.
    ASSERT_EQ(game.column(0).count(), 14);
    EXPECT_FALSE(game.column(0).getCardInfo(0)->m_bOpen);
    EXPECT_EQ(game.column(0).lastCardInfo()->m_number, 0) << "the ace back at the bottom";
    // The completing move is the next entry; undoing it too gives the deal.
    ASSERT_TRUE(persist::undoSpiderEntry(*game.table, *game.undo[0], 1));
    // An empty stack compares the table with the deal directly, so this holds only if both undos
    // restored every card.
    EXPECT_TRUE(persist::spiderUndoFits(*game.table, {}, game.deal.get(), 1));
}

} // namespace
