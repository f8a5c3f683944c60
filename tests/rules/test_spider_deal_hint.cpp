/*
 * Checks how a two-pack spider table is dealt from a description and how hints are found on it.
 * The deal tests pass their own draw function to SpiderDeal::shuffle, either a seeded generator or
 * a fixed answer, so that the cards and the number of draws can be foretold. The shuffle fills
 * completed home rows, stock rows and columns from 104 cards, and the tests check the counts and
 * faces that result. The hint tests lay out small tables with up and down and compare whole hint
 * lists, order included.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "rules/SpiderDeal.h"
#include "rules/SpiderHint.h"
#include "rules/SpiderRules.h"
#include "spider_table_builder.h"

using namespace spidertest;

namespace {

// The engine sits behind a shared pointer so that copies of the returned function advance one
// sequence. The mask clears the top bit, which keeps the drawn int from being negative.
std::function<int()> seeded(unsigned seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<int>((*engine)() & 0x7fffffffu); };
}

// The classic deal adds up to the full 104: four columns of 6 and six of 5 make 54, and five stock
// rows of 10 make 50. Only the last card of a column is open.
TEST(SpiderDeal, ClassicDealShapesTheTable)
{
    for (int level = 1; level <= 3; ++level) {
        const auto table = SpiderDeal::shuffle(SpiderDeal::classicDescription(level), seeded(7u + level));
        ASSERT_TRUE(table);
        EXPECT_TRUE(table->isDeckIntact());
        EXPECT_EQ(table->cardCount(), 104);
        for (int column = 0; column < 10; ++column) {
            const auto& cards = *table->m_CFieldCell[static_cast<std::size_t>(column)];
            EXPECT_EQ(cards.count(), column < 4 ? 6 : 5);
            for (int place = 0; place < cards.count(); ++place) {
                EXPECT_EQ(cards.getCardInfo(place)->m_bOpen, place == cards.count() - 1);
            }
        }
        for (std::size_t row = 0; row < table->m_aDeckCell.size(); ++row) {
            EXPECT_EQ(table->m_aDeckCell[row]->count(), row < 5 ? 10 : 0);
        }
        for (const auto& row : table->m_aHomeCell) {
            EXPECT_EQ(row->count(), 0);
        }
        std::set<int> suits;
        for (const auto& column : table->m_CFieldCell) {
            for (const auto& card : column->m_pCards) {
                suits.insert(card->m_suit);
                EXPECT_EQ(card->m_suit, CardInfo_Spider::suitForLevel(card->m_cardId, level));
            }
        }
        // Level 3 plays with up to four suits, levels 1 and 2 with as many as their number. This
        // is an upper bound because only the cards in the columns are looked at.
        EXPECT_LE(suits.size(), level == 3 ? 4u : static_cast<std::size_t>(level));
    }
}

TEST(SpiderDeal, RanksRepeatInARowOnlyOnTheEighthDraw)
{
    // Draw 0 always: the pack's first card. Its rank repeats only once eight draws in a row hit it.
    int calls = 0;
    const auto first = [&calls] {
        ++calls;
        return 0;
    };
    SpiderDealDescription description;
    description.stockRows = 1;
    description.columnCounts = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto table = SpiderDeal::shuffle(description, first);
    ASSERT_TRUE(table);
    // Place 0 is the Ace of block 0, then the 2 of block 0, and so on: no repeats possible there.
    std::vector<int> stock;
    for (const auto& card : table->m_aDeckCell[0]->m_pCards) {
        stock.push_back(card->m_cardId);
    }
    // The row holds the first ten ids in order, which shows that the stock is dealt before the
    // columns and that a drawn card leaves the pack.
    EXPECT_EQ(stock, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(calls, 12) << "one draw per card: ten for the row, two for column 0";

    // With every draw hitting a rank already in the row, the eighth draw is taken.
    description.stockRows = 0;
    description.columnCounts = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int call = 0;
    // Once the Ace with id 0 has left, ids 1 to 12 fill places 0 to 11, so place 12 holds id 13,
    // the next Ace. A rejected draw leaves the pack as it was, so place 12 names that Ace each
    // time until the eighth draw takes it.
    const auto sameRank = [&call] { return call++ == 0 ? 0 : 12; }; // the Ace, then the place of the next Ace
    const auto column = SpiderDeal::shuffle(description, sameRank);
    ASSERT_TRUE(column);
    EXPECT_EQ(call, 9) << "one draw for the first card, eight for the second";
    EXPECT_EQ(column->m_CFieldCell[0]->getCardInfo(1)->m_number, 0);
}

TEST(SpiderDeal, CompletedSuitsLeaveThePackAsWholeBlocks)
{
    SpiderDealDescription description;
    description.level = 2;
    // The decimal digits name the finished suits, last digit first: 12 gives 2, then 1, and digit
    // d means suit d - 1. The description adds up: 26 cards home, 40 in the stock and 9 * 4 + 2 =
    // 38 in the columns make 104.
    description.completedSuits = 12;
    description.stockRows = 4;
    description.columnCounts = {4, 4, 4, 4, 4, 4, 4, 4, 4, 2};
    const auto table = SpiderDeal::shuffle(description, seeded(3));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isDeckIntact());
    EXPECT_EQ(SpiderDeal::completedSuitDigits(12), (std::vector<int>{2, 1}));
    ASSERT_EQ(table->m_aHomeCell[0]->count(), 13);
    ASSERT_EQ(table->m_aHomeCell[1]->count(), 13);
    EXPECT_EQ(table->m_aHomeCell[0]->getCardInfo(0)->m_suit, 1) << "digit 2 first: suit 1";
    EXPECT_EQ(table->m_aHomeCell[1]->getCardInfo(0)->m_suit, 0);
    for (int rank = 0; rank < 13; ++rank) {
        EXPECT_EQ(table->m_aHomeCell[0]->getCardInfo(rank)->m_number, rank) << "Ace first";
        EXPECT_TRUE(table->m_aHomeCell[0]->getCardInfo(rank)->m_bOpen);
    }
    EXPECT_EQ(table->m_aHomeCell[2]->count(), 0);
}

TEST(SpiderDeal, DescriptionsThatDoNotAddUp)
{
    SpiderDealDescription tooFew = SpiderDeal::classicDescription(1);
    // Four stock rows and the classic columns use 40 + 54 = 94 cards. The other ten join the five
    // that column 9 already has.
    tooFew.stockRows = 4;
    const auto few = SpiderDeal::shuffle(tooFew, seeded(1));
    ASSERT_TRUE(few);
    EXPECT_EQ(few->cardCount(), 104);
    EXPECT_EQ(few->m_CFieldCell[9]->count(), 15) << "the ten left over go to column 9";

    SpiderDealDescription tooMany = SpiderDeal::classicDescription(3);
    // Asks for 40 cards in place of 6 in column 0, so 138 in all, more than the pack holds.
    tooMany.columnCounts[0] = 40;
    const auto many = SpiderDeal::shuffle(tooMany, seeded(2));
    ASSERT_TRUE(many);
    EXPECT_TRUE(many->isDeckIntact());
    EXPECT_EQ(many->cardCount(), 104) << "dealing stops when the pack is empty";

    // Levels run from 1 to 3; outside that range the shuffle returns no table.
    EXPECT_FALSE(SpiderDeal::shuffle(SpiderDeal::classicDescription(0), seeded(1)));
    EXPECT_FALSE(SpiderDeal::shuffle(SpiderDeal::classicDescription(4), seeded(1)));
}

TEST(SpiderDeal, DescriptionFromAStageLine)
{
    // The list holds level, completed suits, stock rows and ten column counts, then optionally
    // three stage times. Thirteen values are enough without times, as the classic list below
    // shows.
    const auto stage = SpiderDeal::fromList({2, 1, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 600, 300, 450});
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->level, 2);
    EXPECT_EQ(stage->completedSuits, 1);
    EXPECT_EQ(stage->stockRows, 4);
    EXPECT_EQ(stage->columnCounts[9], 6);
    ASSERT_TRUE(stage->stageTimes);
    EXPECT_EQ(*stage->stageTimes, (std::array<int, 3>{600, 300, 450}));

    const auto classic = SpiderDeal::fromList({3, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5});
    ASSERT_TRUE(classic);
    EXPECT_FALSE(classic->stageTimes);

    // Refused in turn: a list that ends before the column counts, level 0 and a negative column
    // count.
    EXPECT_FALSE(SpiderDeal::fromList({1, 0, 5}));
    EXPECT_FALSE(SpiderDeal::fromList({0, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5}));
    EXPECT_FALSE(SpiderDeal::fromList({1, 0, 5, -6, 6, 6, 6, 5, 5, 5, 5, 5, 5}));
}

TEST(SpiderHint, SameSuitTargetsComeFirstAndEmptyColumnsAreNeverHinted)
{
    // Column 0: a run 7, 6 of suit 0; column 1: 8 of suit 1; column 2: 8 of suit 0; column 3 empty;
    // column 4: a 5 of suit 1, one below the 6 of suit 0 at the bottom of column 0.
    auto table = makeTable({{up(2, 3), up(0, 7), up(0, 6)}, {up(1, 8)}, {up(0, 8)}, {}, {up(1, 5)}});
    const auto two = SpiderHintSearch::findHints(*table, 2);
    // A hint is source column, top row of the run, target column. The run 7, 6 starts at row 1 of
    // column 0 and goes to the 8 of its own suit in column 2 before the other 8 in column 1. Empty
    // column 3 is no target.
    const std::vector<SpiderHint> expected = {{0, 1, 2}, {0, 1, 1}, {4, 0, 0}};
    EXPECT_EQ(two, expected);

    const auto one = SpiderHintSearch::findHints(*table, 1);
    EXPECT_EQ(one, (std::vector<SpiderHint>{{0, 1, 2}})) << "level 1 skips the other-suit pass";

    const auto entry = SpiderHintSearch::hintEntry(*table, two[0]);
    // The moved run has two cards, so the entry has two records. Record 0 is the 6 at row 2 of
    // column 0, and the run's top card comes after it.
    ASSERT_EQ(entry->m_aACardPostionInfo.size(), 2u);
    EXPECT_EQ(entry->recordA<CardMoveInfo_Spider>(0)->m_pCard->m_number, 6) << "bottom card first";
    EXPECT_EQ(entry->recordB<CardMoveInfo_Spider>(0)->m_pPos->m_row, 2);
    EXPECT_EQ(entry->recordB<CardMoveInfo_Spider>(0)->m_pPos->m_index, 0);
}

TEST(SpiderHint, RunTopStopsAtTheFirstCardOutsideTheRun)
{
    struct Case {
        const char* name;
        std::initializer_list<C> column;
        // Row of the highest card in the run that ends at the column's last card. A face-down card
        // or another suit stops the climb, so a run of two below one such card gives 1; an empty
        // column gives -1.
        int top;
    };
    const Case cases[] = {
        {"empty column", {}, -1},
        {"one card", {up(0, 4)}, 0},
        {"run under a face-down card", {down(1, 2), up(0, 5), up(0, 4)}, 1},
        {"run under another suit", {up(1, 6), up(0, 5), up(0, 4)}, 1},
        {"whole column", {up(0, 6), up(0, 5), up(0, 4)}, 0},
    };
    for (const auto& c : cases) {
        auto table = makeTable({c.column});
        EXPECT_EQ(SpiderHintSearch::runTop(*table->m_CFieldCell[0]), c.top) << c.name;
    }
}

TEST(SpiderHint, NothingToHint)
{
    // Neither 3 nor 9 is one below the other, so even level 3, where other suits may be targets,
    // finds no move.
    auto table = makeTable({{up(0, 3)}, {up(1, 9)}});
    EXPECT_TRUE(SpiderHintSearch::findHints(*table, 3).empty());
}

} // namespace
