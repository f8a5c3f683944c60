/*
 * Checks the Spider rules and moves on small hand-built tables, from picking up and dropping cards
 * to layout, undo and the end of the game. Cards are given by suit and rank, where rank 0 is the
 * ace and 12 the king, and the last card of a column is the one in play. Tests of plain rules loop
 * over cases and compare return values. Tests of undo keep the entry a move returns in an undo
 * list, check the table, then call applyUndo and compare with what was noted before the move.
 */
#include <gtest/gtest.h>

#include "rules/SpiderRules.h"
#include "spider_table_builder.h"

using namespace spidertest;

namespace {

std::vector<int> ranksOf(const CardRowInfo& row)
{
    std::vector<int> ranks;
    for (const auto& card : row.m_pCards) {
        ranks.push_back(card->m_number);
    }
    return ranks;
}

TEST(SpiderRules, PickUpTakesOnlyFaceUpSameSuitRunsToTheBottom)
{
    // The braced card lists live as long as the cases array only because Case is a plain
    // aggregate. A constructor taking the list would leave it pointing at dead storage once the
    // entry was built.
    struct Case {
        const char* name;
        std::initializer_list<C> column;
        int place;
        bool expected;
    };
    const Case cases[] = {
        {"same-suit run from its top", {up(0, 9), up(0, 8), up(0, 7)}, 0, true},
        {"same-suit run from its middle", {up(0, 9), up(0, 8), up(0, 7)}, 1, true},
        {"the last card alone", {up(0, 9), up(1, 5)}, 1, true},
        {"above a card of another suit", {up(0, 9), up(1, 8), up(1, 7)}, 0, false},
        {"below the suit break", {up(0, 9), up(1, 8), up(1, 7)}, 1, true},
        {"face-down card", {down(0, 9), up(0, 8)}, 0, false},
        {"rank gap", {up(0, 9), up(0, 7)}, 0, false},
        {"rank going up", {up(0, 7), up(0, 8)}, 0, false},
        {"place past the end", {up(0, 9)}, 1, false},
        {"negative place", {up(0, 9)}, -1, false},
    };
    for (const auto& c : cases) {
        auto table = makeTable({c.column});
        // The rule has to hold for the picked card and all that follow it: with a 9 of suit 0,
        // then 8 and 7 of suit 1, place 0 fails at the first step, while place 1 leaves just the 8
        // and 7. Places -1 and 1 in a one-card column must give false instead of reading outside
        // it.
        EXPECT_EQ(SpiderRules::canPickUp(*table->m_CFieldCell[0], c.place), c.expected) << c.name;
    }
}

TEST(SpiderRules, DropIgnoresSuitsAndEmptyColumnsTakeAnything)
{
    struct Case {
        const char* name;
        std::initializer_list<C> column;
        C lead;
        bool expected;
    };
    // The last card's rank has to be the lead's rank plus one: 9 takes 8, while 10, 8 and 7 do
    // not. A king on an ace would need rank 13, so ranks do not wrap round.
    const Case cases[] = {
        {"one higher, other suit", {up(1, 9)}, up(0, 8), true},
        {"one higher, same suit", {up(0, 9)}, up(0, 8), true},
        {"two higher", {up(0, 10)}, up(0, 8), false},
        {"same rank", {up(0, 8)}, up(1, 8), false},
        {"one lower", {up(0, 7)}, up(0, 8), false},
        {"nothing goes on an ace", {up(0, 0)}, up(1, 12), false},
        {"empty column takes a king", {}, up(0, 12), true},
        {"empty column takes a five", {}, up(2, 4), true},
    };
    for (const auto& c : cases) {
        auto table = makeTable({c.column});
        TableBuilder builder;
        auto lead = builder.card(c.lead);
        EXPECT_EQ(SpiderRules::columnTakes(*table->m_CFieldCell[0], *lead), c.expected) << c.name;
    }
}

TEST(SpiderRules, TapTargetSearchesRightwardsSameSuitFirst)
{
    struct Case {
        const char* name;
        std::initializer_list<std::initializer_list<C>> columns;
        int fromColumn;
        int expected;
    };
    // The tapped card is always the last card of its column, a 7 of suit 0.
    const Case cases[] = {
        {"same suit on the left beats other suit on the right",
            {{up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(0, 8)}, {up(2, 1)}, {up(0, 7)}, {up(2, 1)}, {up(1, 8)}, {up(2, 1)},
                {up(2, 1)}},
            5, 3},
        {"other suits in the order of the columns",
            {{up(1, 8)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(0, 7)}, {up(2, 1)}, {up(2, 8)}, {up(2, 1)},
                {up(2, 1)}},
            5, 7},
        {"wraps round past column 9",
            {{up(1, 8)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)},
                {up(0, 7)}},
            9, 0},
        {"an empty column ranks with other suits by order",
            {{up(2, 1)}, {up(2, 1)}, {up(0, 7)}, {}, {up(1, 8)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)},
                {up(2, 1)}},
            2, 3},
        {"the same-suit pass beats a nearer empty column",
            {{up(2, 1)}, {up(2, 1)}, {up(0, 7)}, {}, {up(0, 8)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)},
                {up(2, 1)}},
            2, 4},
        {"no target",
            {{up(2, 1)}, {up(2, 1)}, {up(0, 7)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)}, {up(2, 1)},
                {up(2, 1)}},
            2, -1},
    };
    for (const auto& c : cases) {
        auto table = makeTable(c.columns);
        const int place = table->m_CFieldCell[static_cast<std::size_t>(c.fromColumn)]->count() - 1;
        EXPECT_EQ(SpiderRules::tapTarget(*table, c.fromColumn, place), c.expected) << c.name;
    }
}

TEST(SpiderRules, StockDealTakesTheHighestRowAndMindsEmptyColumns)
{
    TableBuilder builder;
    auto table = PosInfo_Spider::create();
    for (int column = 0; column < 10; ++column) {
        builder.fill(*table->m_CFieldCell[static_cast<std::size_t>(column)], {up(column % 4, 5)});
    }
    EXPECT_EQ(SpiderRules::stockDeal(*table, true), SpiderStockDeal::NoStock);
    for (int row = 0; row < 2; ++row) {
        for (int j = 0; j < 10; ++j) {
            // Row 0 holds ranks 0 to 9 and row 1 holds 7 to 12, then 0 to 3. No column would get
            // the same rank from both rows, so dealing the wrong one shows up.
            builder.fill(*table->m_aDeckCell[static_cast<std::size_t>(row)], {down(0, (j + 7 * row) % 13)});
        }
    }
    EXPECT_EQ(SpiderRules::nextStockRow(*table), 1);
    EXPECT_EQ(SpiderRules::stockDeal(*table, false), SpiderStockDeal::Allowed);
    table->m_CFieldCell[4]->m_pCards.clear();
    EXPECT_EQ(SpiderRules::stockDeal(*table, false), SpiderStockDeal::EmptyColumn);
    EXPECT_EQ(SpiderRules::stockDeal(*table, true), SpiderStockDeal::Allowed);

    // The order is noted first because dealing empties the row; card j of it has to land on column
    // j.
    const auto before = ranksOf(*table->m_aDeckCell[1]);
    SpiderMoves::UndoList undo{SpiderMoves::dealStock(*table)};
    ASSERT_TRUE(undo.back());
    EXPECT_EQ(table->m_aDeckCell[1]->count(), 0);
    EXPECT_EQ(table->m_CFieldCell[4]->count(), 1) << "the empty column gets its card";
    for (int j = 0; j < 10; ++j) {
        const auto* last = table->m_CFieldCell[static_cast<std::size_t>(j)]->lastCardInfo();
        EXPECT_EQ(last->m_number, before[static_cast<std::size_t>(j)]);
        EXPECT_TRUE(last->m_bOpen);
    }
    SpiderMoves::applyUndo(*table, undo);
    EXPECT_EQ(ranksOf(*table->m_aDeckCell[1]), before) << "the row comes back in its old order";
    for (const auto& card : table->m_aDeckCell[1]->m_pCards) {
        EXPECT_FALSE(card->m_bOpen);
    }
    EXPECT_EQ(table->m_CFieldCell[4]->count(), 0);
    EXPECT_TRUE(undo.empty());
}

TEST(SpiderRules, CompletedRunNeedsThirteenFaceUpSameSuitCardsEndingInAnAce)
{
    struct Case {
        const char* name;
        int suitBreakAt;
        bool faceDownKing;
        bool withAce;
        bool expected;
    };
    const Case cases[] = {
        {"King to Ace of one suit", -1, false, true, true},
        {"a card of another suit inside", 5, false, true, false},
        {"face-down King", -1, true, true, false},
        {"no Ace yet", -1, false, false, false},
    };
    for (const auto& c : cases) {
        auto table = PosInfo_Spider::create();
        TableBuilder builder;
        // A face-down card lies under the run, so the run starts at place 1 and the search cannot
        // rely on it filling the whole column.
        builder.fill(*table->m_CFieldCell[2], {down(1, 4)});
        for (int rank = 12; rank >= (c.withAce ? 0 : 1); --rank) {
            const int suit = rank == c.suitBreakAt ? 1 : 0;
            const bool open = !(rank == 12 && c.faceDownKing);
            table->m_CFieldCell[2]->m_pCards.push_back(builder.card({suit, rank, open}));
        }
        EXPECT_EQ(SpiderRules::completedRunColumn(*table), c.expected ? 2 : -1) << c.name;
    }
}

TEST(SpiderRules, RunGoingHomeIsUndoneWithTheMoveThatCompletedIt)
{
    // Column 0: a face-down card, then King to 2 of suit 1; column 1 holds the Ace of suit 1.
    auto table = PosInfo_Spider::create();
    TableBuilder builder;
    builder.fill(*table->m_CFieldCell[0], {down(2, 6)});
    for (int rank = 12; rank >= 1; --rank) {
        table->m_CFieldCell[0]->m_pCards.push_back(builder.card(up(1, rank)));
    }
    builder.fill(*table->m_CFieldCell[1], {down(3, 9), up(1, 0)});
    auto start = PosInfo_Spider::create();
    start->setPosInfo(table.get());

    SpiderMoves::UndoList undo;
    undo.push_back(SpiderMoves::moveRun(*table, 1, 1, 0));
    ASSERT_TRUE(undo.back());
    ASSERT_EQ(SpiderRules::completedRunColumn(*table), 0);
    const int homeRow = SpiderRules::homeRowForRun(*table);
    EXPECT_EQ(homeRow, 0);
    undo.push_back(SpiderMoves::sendRunHome(*table, 0, homeRow));
    ASSERT_TRUE(undo.back());
    EXPECT_EQ(table->m_aHomeCell[0]->count(), 13);
    EXPECT_EQ(table->m_aHomeCell[0]->getCardInfo(0)->m_number, 0) << "Ace first";
    // Columns are searched from 0 upwards, so the card bared by the run comes before the one bared
    // by the ace. Both turns join the newest entry, the run's, although the second was caused by
    // the move before it.
    EXPECT_EQ(SpiderRules::faceDownBottomColumn(*table), 0);
    EXPECT_TRUE(SpiderMoves::turnUpBottom(*table, 0, undo));
    EXPECT_EQ(SpiderRules::faceDownBottomColumn(*table), 1);
    EXPECT_TRUE(SpiderMoves::turnUpBottom(*table, 1, undo));

    const auto& entry = *undo.back();
    // Records 0 and 1 are the turns, 2 to 14 the cards from king to ace and 15 the marker. Turns
    // go to the front so that undo puts those cards face down before others cover them again. The
    // king's old index is 1, as place 0 holds the face-down card.
    ASSERT_EQ(entry.m_aACardPostionInfo.size(), 16u) << "two turns, 13 cards, the marker";
    EXPECT_EQ(entry.recordA<CardMoveInfo_Spider>(2)->m_pCard->m_number, 12) << "the King is replayed first";
    EXPECT_EQ(entry.recordA<CardMoveInfo_Spider>(2)->m_pPos->m_index, 1);
    EXPECT_TRUE(SpiderMoves::isRunMarker(*entry.recordA<CardMoveInfo_Spider>(15)));
    EXPECT_TRUE(SpiderMoves::isRunMarker(*entry.recordB<CardMoveInfo_Spider>(15)));

    // The run's replay has 15 records and not 16, as the marker stands for no card. The marked
    // entry is not undone by itself: the move of the ace is taken back in the same call.
    const auto replay = SpiderMoves::applyUndo(*table, undo);
    ASSERT_EQ(replay.size(), 2u) << "the run and the completing move, in one undo";
    EXPECT_EQ(replay[0].size(), 15u);
    EXPECT_TRUE(undo.empty());
    for (int column = 0; column < 10; ++column) {
        const auto& now = *table->m_CFieldCell[static_cast<std::size_t>(column)];
        const auto& then = *start->m_CFieldCell[static_cast<std::size_t>(column)];
        ASSERT_EQ(now.count(), then.count()) << column;
        for (int place = 0; place < now.count(); ++place) {
            EXPECT_EQ(now.getCardInfo(place)->m_cardId, then.getCardInfo(place)->m_cardId);
            EXPECT_EQ(now.getCardInfo(place)->m_bOpen, then.getCardInfo(place)->m_bOpen) << column << "/" << place;
        }
    }
    EXPECT_EQ(table->m_aHomeCell[0]->count(), 0);
}

TEST(SpiderRules, MoveRunRefusesWhatTheRulesRefuse)
{
    struct Case {
        const char* name;
        int from;
        int place;
        int to;
        bool moves;
    };
    // Column 0: 9, 8, 7 of suit 0; column 1: a 10 of suit 1; column 2: an 8 of suit 0; column 3 empty.
    const Case cases[] = {
        {"run onto a ten of another suit", 0, 0, 1, true},
        {"run into an empty column", 0, 0, 3, true},
        {"part of the run onto an eight", 0, 2, 2, true},
        {"nine onto an eight", 0, 0, 2, false},
        {"onto itself", 0, 0, 0, false},
        {"from an empty column", 3, 0, 1, false},
        {"column out of range", 0, 0, 10, false},
    };
    for (const auto& c : cases) {
        auto table = makeTable({{up(0, 9), up(0, 8), up(0, 7)}, {up(1, 10)}, {up(0, 8)}, {}});
        const auto entry = SpiderMoves::moveRun(*table, c.from, c.place, c.to);
        EXPECT_EQ(entry != nullptr, c.moves) << c.name;
        EXPECT_TRUE(table->cardCount() == 5) << c.name;
        if (entry) {
            EXPECT_EQ(entry->m_aACardPostionInfo.size(), entry->m_aBCardPostionInfo.size());
            // The A record holds where the first card came from: its row is the source column and
            // its index the picked place.
            const auto* first = entry->recordA<CardMoveInfo_Spider>(0);
            EXPECT_EQ(first->m_pPos->m_row, c.from);
            EXPECT_EQ(first->m_pPos->m_index, c.place);
        }
    }
}

TEST(SpiderRules, LayoutMarksTheBottomRunWhiteAndSpacesByClass)
{
    // A same-suit 9, 8, 7 dropped on a 10 of another suit: the three are white, the ten grey.
    auto table = makeTable({{down(2, 3), up(1, 10), up(0, 9), up(0, 8), up(0, 7)}});
    // A gap class describes the space above a card and follows from the card above it. The 10 lies
    // on a face-down card, the 9 on the grey 10, and the 8 and 7 on white cards of their own run;
    // the first card has nothing above it and gets 0.
    const auto looks = SpiderRules::layoutColumn(*table->m_CFieldCell[0]);
    const std::vector<SpiderCardLook> expected = {{true, 0}, {false, SpiderRules::kGapFaceDown},
        {true, SpiderRules::kGapGrey}, {true, SpiderRules::kGapRun}, {true, SpiderRules::kGapRun}};
    EXPECT_EQ(looks, expected);

    table->m_CFieldCell[0]->m_bFolded = true;
    EXPECT_EQ(SpiderRules::layoutColumn(*table->m_CFieldCell[0])[2].gapClass, SpiderRules::kGapGreyFolded);
}

TEST(SpiderRules, GapsShrinkWithLongColumns)
{
    struct Case {
        int gapClass;
        int count;
        float gap;
    };
    // Gaps stay full up to a certain count and then lose a fixed amount per extra card. Grey
    // starts at 24 and loses 0.6875 for each card past 8, so 20 cards give 24 - 8.25 = 15.75;
    // folded grey is half of the grey gap, 9.25 at 16 cards. Runs shrink past 15 cards and reach
    // about 18 at 30.
    const Case cases[] = {
        {SpiderRules::kGapFaceDown, 5, 8.0f},
        {SpiderRules::kGapFaceDown, 30, 1.9999998f},
        {SpiderRules::kGapGreyFolded, 8, 12.0f},
        {SpiderRules::kGapGreyFolded, 16, (24.0f - 8.0f * 0.6875f) * 0.5f},
        {SpiderRules::kGapGrey, 8, 24.0f},
        {SpiderRules::kGapGrey, 20, 24.0f - 12.0f * 0.6875f},
        {SpiderRules::kGapRun, 15, 26.0f},
        {SpiderRules::kGapRun, 30, 26.0f - 15.0f * 0.53333336f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SpiderRules::gapFor(c.gapClass, c.count), c.gap) << c.gapClass << " / " << c.count;
    }
    // EXPECT_FLOAT_EQ accepts neighbouring floats and would take 2.0 for 1.9999998, so a strict
    // bound is needed to show that the gap stays below 2.
    EXPECT_LT(SpiderRules::gapFor(SpiderRules::kGapFaceDown, 30), 2.0f);
    EXPECT_GT(SpiderRules::gapFor(SpiderRules::kGapFaceDown, 30), 1.9f);

    // 20 face-down cards and ten face-up ones of mixed suits: the offsets add the gaps up.
    auto table = PosInfo_Spider::create();
    TableBuilder builder;
    for (int i = 0; i < 20; ++i) {
        builder.fill(*table->m_CFieldCell[0], {down(i % 4, i % 13)});
    }
    for (int i = 0; i < 10; ++i) {
        builder.fill(*table->m_CFieldCell[0], {up(i % 2, 12 - i)});
    }
    const auto looks = SpiderRules::layoutColumn(*table->m_CFieldCell[0]);
    const auto offsets = SpiderRules::columnOffsets(looks);
    // Card 20 has twenty gaps above it, each following a face-down card. Their size is that of a
    // column of 30, the full length, and not of the 20 face-down cards, which makes about 40 in
    // all.
    EXPECT_FLOAT_EQ(offsets[20], 20.0f * SpiderRules::gapFor(SpiderRules::kGapFaceDown, 30));
    EXPECT_FALSE(looks[20].white);
    EXPECT_TRUE(looks[29].white);
}

TEST(SpiderRules, FoldingTakesTheClassFromTheCardAbove)
{
    auto table = makeTable({{down(2, 3), up(1, 10), up(2, 5), up(0, 9), up(0, 8)}});
    auto& column = *table->m_CFieldCell[0];
    const auto looks = SpiderRules::layoutColumn(column);
    column.m_bFolded = true;
    const auto folded = SpiderRules::foldColumn(column, looks);
    EXPECT_EQ(folded[1].gapClass, SpiderRules::kGapFaceDown);
    // Cards 2 and 3 both lie on grey cards, the 10 and the 5, so both fold, although card 3 itself
    // starts the white run.
    EXPECT_EQ(folded[2].gapClass, SpiderRules::kGapGreyFolded);
    EXPECT_EQ(folded[3].gapClass, SpiderRules::kGapGreyFolded);
    EXPECT_EQ(folded[4].gapClass, SpiderRules::kGapRun);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_EQ(folded[i].white, looks[i].white) << "folding keeps colours";
    }
}

TEST(SpiderRules, LineUpSortsKingFirstFaceUpAndUndoRestoresFaces)
{
    auto table
        = makeTable({{down(0, 3), down(1, 7), down(0, 12), down(2, 7), down(0, 1), up(3, 9)}, {up(0, 4), up(0, 3)}});
    auto& column = *table->m_CFieldCell[0];
    std::vector<int> oldIds;
    for (const auto& card : column.m_pCards) {
        oldIds.push_back(card->m_cardId);
    }
    // Two cards of rank 7 start at places 1 and 3. Sorted they fill places 2 and 3, and the id
    // shows that the earlier one stays first.
    const int firstSeven = column.getCardInfo(1)->m_cardId;
    SpiderMoves::UndoList undo{SpiderMoves::lineUp(*table, 0)};
    ASSERT_TRUE(undo.back());
    EXPECT_EQ(ranksOf(column), (std::vector<int>{12, 9, 7, 7, 3, 1}));
    EXPECT_EQ(column.getCardInfo(2)->m_cardId, firstSeven) << "equal ranks keep their order";
    for (const auto& card : column.m_pCards) {
        EXPECT_TRUE(card->m_bOpen);
    }
    SpiderMoves::applyUndo(*table, undo);
    for (int place = 0; place < column.count(); ++place) {
        EXPECT_EQ(column.getCardInfo(place)->m_cardId, oldIds[static_cast<std::size_t>(place)]);
        EXPECT_EQ(column.getCardInfo(place)->m_bOpen, place == 5);
    }
    EXPECT_FALSE(SpiderMoves::lineUp(*table, 2)) << "an empty column";
    auto single = makeTable({{up(0, 4)}});
    EXPECT_FALSE(SpiderMoves::lineUp(*single, 0)) << "a single card";
}

TEST(SpiderRules, UndoOfAMoveTurnsTheExposedCardDownFirst)
{
    auto table = makeTable({{down(2, 3), up(0, 9), up(0, 8)}, {up(1, 10)}});
    SpiderMoves::UndoList undo{SpiderMoves::moveRun(*table, 0, 1, 1)};
    ASSERT_TRUE(SpiderMoves::turnUpBottom(*table, 0, undo));
    const auto replay = SpiderMoves::applyUndo(*table, undo);
    ASSERT_EQ(replay.size(), 1u);
    // One turn and two moved cards make three records in a single entry. The turn has to be undone
    // while the 3 is still the last card of its column, before the 9 and 8 cover it.
    ASSERT_EQ(replay[0].size(), 3u);
    EXPECT_EQ(replay[0][0].kind, ePosData_None) << "the turn comes back first";
    EXPECT_EQ(ranksOf(*table->m_CFieldCell[0]), (std::vector<int>{3, 9, 8}));
    EXPECT_FALSE(table->m_CFieldCell[0]->getCardInfo(0)->m_bOpen);
    EXPECT_EQ(table->m_CFieldCell[1]->count(), 1);
}

TEST(SpiderRules, TurningWithoutAnEntryRecordsNothing)
{
    auto table = makeTable({{down(2, 3)}});
    SpiderMoves::UndoList undo;
    // A turn is otherwise added to the latest entry. With none, as right after a deal, the card
    // still turns and undo cannot take it back.
    EXPECT_TRUE(SpiderMoves::turnUpBottom(*table, 0, undo));
    EXPECT_TRUE(undo.empty());
    EXPECT_TRUE(table->m_CFieldCell[0]->getCardInfo(0)->m_bOpen);
    EXPECT_FALSE(SpiderMoves::turnUpBottom(*table, 0, undo)) << "already face up";
    EXPECT_TRUE(SpiderMoves::applyUndo(*table, undo).empty());
}

TEST(SpiderRules, GameIsOverWhenEveryHomeRowHoldsARun)
{
    auto table = PosInfo_Spider::create();
    EXPECT_FALSE(SpiderRules::isGameOver(*table));
    TableBuilder builder;
    for (std::size_t row = 0; row < 8; ++row) {
        EXPECT_EQ(SpiderRules::homeRowForRun(*table), static_cast<int>(row));
        for (int rank = 0; rank < 13; ++rank) {
            table->m_aHomeCell[row]->m_pCards.push_back(builder.card(up(0, rank)));
        }
        EXPECT_EQ(SpiderRules::isGameOver(*table), row == 7);
    }
    // With no row free the answer is 0 and not -1, so it does not tell a full table from an empty
    // one.
    EXPECT_EQ(SpiderRules::homeRowForRun(*table), 0);
}

} // namespace
