/*
 * Checks the solitaire rules on small hand-written tables: home limits, column moves, ordered
 * runs, hints and the automatic moves to the home piles. Tables come from makeTable, and each test
 * compares the rules' answers with results worked out beforehand. Cards are pairs of suit and
 * number counted from 0, so the ace is 0 and the king 12; suits 0 and 3 are black, 1 and 2 red.
 * applyAutoHome and applyAutoCompletePass change the table they are given, so their tests also
 * look at it afterwards.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "rules/SolitaireRules.h"

namespace {

using Card = std::pair<int, int>; // suit, number

// A table from home heights per suit, columns top first, and the decks bottom first.
engine::RefPtr<PosInfo_Solitaire> makeTable(std::initializer_list<int> homeHeights,
    std::initializer_list<std::initializer_list<Card>> columns, std::initializer_list<Card> waste = {},
    std::initializer_list<Card> stock = {})
{
    // Columns that the lists leave out stay empty. A test that names two columns therefore still
    // has five more free places for a king.
    auto table = PosInfo_Solitaire::create();
    int suit = 0;
    for (int height : homeHeights) {
        // A height counts cards, so 3 fills levels 0 to 2 with ace, two and three, and 13 fills
        // the pile up to its king.
        for (int level = 0; level < height; ++level) {
            table->m_CHomeCell[suit][level]->initWithCardInfo(suit, level);
        }
        ++suit;
    }
    int column = 0;
    for (const auto& cards : columns) {
        int row = 0;
        for (const Card& card : cards) {
            table->m_CFieldCell[column][row++]->initWithCardInfo(card.first, card.second);
        }
        ++column;
    }
    for (const Card& card : waste) {
        // The card pushed last is the top of the waste, the one that can be played.
        table->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card.first, card.second));
    }
    for (const Card& card : stock) {
        table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card.first, card.second));
    }
    return table;
}

// Answers the question that the hint search and the game-over check ask about each place: is the
// card at this column and row face up?
const auto kAllFaceUp = [](int, int) { return true; };

TEST(SolitaireRules, ColumnGapFollowsTheCardCountBands)
{
    // Both sides of each band edge are listed: 12 and 13, 15 and 16, 18 and 19. A comparison
    // shifted by one would fail on one of them.
    const std::pair<int, int> cases[]
        = {{0, 32}, {1, 32}, {12, 32}, {13, 30}, {15, 30}, {16, 26}, {18, 26}, {19, 22}, {22, 22}};
    for (const auto& [count, gap] : cases) {
        EXPECT_EQ(SolitaireRules::columnGap(count), gap) << count << " cards";
    }
}

TEST(SolitaireRules, HomeLimitFromTheLowestPile)
{
    struct Case {
        const char* name;
        std::initializer_list<int> heights;
        // Numbers below the limit may go home by themselves, so limit 2 covers aces (0) and twos
        // (1). A lowest pile of 2, 3 or 4 cards gives 3, 4 or 5, one more than its height; heights
        // 0 and 1 give 2 and 3, and 13 is the ceiling.
        int limit;
    };
    const Case cases[] = {
        {"all empty: aces and twos", {0, 0, 0, 0}, 2},
        {"one pile empty", {5, 5, 5, 0}, 2},
        {"only aces count as 1", {1, 1, 1, 1}, 3},
        {"lowest holds its two", {2, 4, 4, 4}, 3},
        {"every pile holds its four", {4, 4, 4, 4}, 5},
        {"one pile only up to its three", {4, 4, 3, 4}, 4},
        {"full piles stop at 13", {13, 13, 13, 13}, 13},
        {"near full", {12, 13, 13, 13}, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolitaireRules::homeLimit(*makeTable(c.heights, {})), c.limit) << c.name;
    }
}

TEST(SolitaireRules, HomePasteNeedsTheAceOrTheLevelBelow)
{
    // Suit 1 holds ace to three, so number 3 is the one card it can take. Suit 3 is full, and
    // suits 0 and 2 wait for their ace.
    const auto table = makeTable({0, 3, 0, 13}, {});
    struct Case {
        const char* name;
        Card card;
        bool accepted;
    };
    const Case cases[] = {
        {"ace on an empty pile", {0, 0}, true},
        {"two on an empty pile", {0, 1}, false},
        {"four on a pile up to three", {1, 3}, true},
        {"five on a pile up to three", {1, 4}, false},
        {"a card already home", {1, 2}, false},
        {"full pile", {3, 12}, false},
        {"empty card", {-1, -1}, false},
    };
    for (const Case& c : cases) {
        const auto card = CardInfo_Solitaire::createWithCardInfo(c.card.first, c.card.second);
        EXPECT_EQ(SolitaireRules::isHomeCellCardPaste(*table, *card), c.accepted) << c.name;
    }
}

TEST(SolitaireRules, ColumnTakesByRankColourAndKingsOnEmptyColumns)
{
    // Column 0: black 8 (suit 0); column 1 empty; column 2: red 7 (suit 1).
    const auto table = makeTable({0, 0, 0, 0}, {{{0, 7}}, {}, {{1, 6}}});
    struct Case {
        const char* name;
        int column;
        Card lead;
        // -1 stands for a lead that comes from no column, such as a waste card. The red 7 that the
        // black 8 accepts with -1 is refused with leadColumn 0, because a run cannot move onto its
        // own column.
        int leadColumn;
        bool accepted;
    };
    const Case cases[] = {
        {"red 7 on black 8", 0, {2, 6}, -1, true},
        {"black 7 on black 8", 0, {3, 6}, -1, false},
        {"king on the empty column", 1, {0, 12}, -1, true},
        {"queen on the empty column", 1, {0, 11}, -1, false},
        {"its own column never takes it", 0, {2, 6}, 0, false},
        {"black 6 on red 7", 2, {0, 5}, 4, true},
    };
    for (const Case& c : cases) {
        const auto lead = CardInfo_Solitaire::createWithCardInfo(c.lead.first, c.lead.second);
        EXPECT_EQ(SolitaireRules::columnTakes(*table, c.column, *lead, c.leadColumn), c.accepted) << c.name;
    }
}

TEST(SolitaireRules, OrderedRunsAndTheDecidedGame)
{
    // Column 0 in sequence from row 1; column 1 breaks between two red cards.
    const auto table = makeTable({0, 0, 0, 0}, {{{0, 2}, {1, 9}, {0, 8}, {2, 7}}, {{0, 9}, {1, 8}, {2, 7}}});
    // Row 0 fails since a 10 follows the 3. From row 1 the cards go red 10, black 9, red 8, each
    // one lower and of the other colour.
    EXPECT_FALSE(SolitaireRules::isOrderedRun(*table, 0, 0));
    EXPECT_TRUE(SolitaireRules::isOrderedRun(*table, 0, 1));
    EXPECT_TRUE(SolitaireRules::isOrderedRun(*table, 0, 3));
    // A run has to hold down to the column's last card. Black 10 and red 9 fit, but the red 8
    // after the red 9 spoils the runs from rows 0 and 1; the last card alone counts as a run.
    EXPECT_FALSE(SolitaireRules::isOrderedRun(*table, 1, 0));
    EXPECT_FALSE(SolitaireRules::isOrderedRun(*table, 1, 1));
    EXPECT_TRUE(SolitaireRules::isOrderedRun(*table, 1, 2));
    EXPECT_FALSE(SolitaireRules::isOrderedRun(*table, 0, 4)) << "past the column's end";

    // Decided: every column falls (equal numbers allowed), faces up except maybe the last card.
    const auto falling = makeTable({0, 0, 0, 0}, {{{0, 9}, {1, 9}, {0, 3}}, {{2, 12}}, {}});
    EXPECT_TRUE(SolitaireRules::isGameOver(*falling, kAllFaceUp));
    EXPECT_TRUE(SolitaireRules::isGameOver(*falling, [](int column, int row) { return !(column == 0 && row == 2); }))
        << "the last card is not looked at";
    // Row 1 still has a card after it, so hiding it leaves the game undecided.
    EXPECT_FALSE(SolitaireRules::isGameOver(*falling, [](int column, int row) { return !(column == 0 && row == 1); }));
    const auto rising = makeTable({0, 0, 0, 0}, {{{0, 3}, {1, 4}}});
    EXPECT_FALSE(SolitaireRules::isGameOver(*rising, kAllFaceUp));
}

TEST(SolitaireRules, CardsNotHomeCountsEachPileUpToItsFirstGap)
{
    EXPECT_EQ(SolitaireRules::cardsNotHome(*makeTable({0, 0, 0, 0}, {})), 52);
    EXPECT_EQ(SolitaireRules::cardsNotHome(*makeTable({13, 13, 13, 13}, {})), 0);
    auto gapped = makeTable({3, 0, 0, 1}, {});
    // Suit 1 gets its six with nothing below it. Its count stops at the missing ace, so only 3 + 1
    // cards are home and 52 - 4 = 48 remain.
    gapped->m_CHomeCell[1][5]->initWithCardInfo(1, 5);
    EXPECT_EQ(SolitaireRules::cardsNotHome(*gapped), 48);
    EXPECT_FALSE(SolitaireRules::allKingsHome(*makeTable({13, 13, 13, 12}, {})));
    EXPECT_TRUE(SolitaireRules::allKingsHome(*makeTable({13, 13, 13, 13}, {})));
}

TEST(SolitaireRules, HintSearchOrderAndItsExceptions)
{
    struct Case {
        const char* name;
        engine::RefPtr<PosInfo_Solitaire> table;
        std::function<bool(int, int)> faceUp;
        // A hint is source type, column and row, then target type, column and row. The row of a
        // field target is the first free one, so a column of one card gives 1; a home target is
        // suit and number. For the waste the column is -1, and two waste cards give row 2.
        std::vector<SolitaireHint> hints;
    };
    const auto F = eCellType_FieldCell;
    const auto H = eCellType_HomeCell;
    const auto W = eCellType_EnDeck;
    // In the third case the black 9 of column 1 takes its red 8 along to the red 10 in column 2,
    // hence source row 1. The red ace of column 3 gets two hints, home before the black 2 of
    // column 4. In the fourth, the black 9 would fit the red 10 if it were not face down.
    Case cases[] = {
        {"a king at row 0 is never offered an empty column", makeTable({0, 0, 0, 0}, {{{0, 12}}, {}}), kAllFaceUp, {}},
        {"a king lower in a column is", makeTable({0, 0, 0, 0}, {{{0, 4}, {1, 12}}, {}}), kAllFaceUp,
            {{F, 0, 1, F, 1, 0}, {F, 0, 1, F, 2, 0}, {F, 0, 1, F, 3, 0}, {F, 0, 1, F, 4, 0}, {F, 0, 1, F, 5, 0},
                {F, 0, 1, F, 6, 0}}},
        {"ace home, then a run onto another column",
            makeTable(
                {0, 0, 0, 0}, {{{0, 0}}, {{1, 9}, {0, 8}, {1, 7}}, {{2, 9}}, {{2, 0}}, {{0, 1}}, {{0, 2}}, {{1, 4}}}),
            kAllFaceUp, {{F, 0, 0, H, 0, 0}, {F, 1, 1, F, 2, 1}, {F, 3, 0, H, 2, 0}, {F, 3, 0, F, 4, 1}}},
        {"a face-down card ends the column's search",
            makeTable({0, 0, 0, 0}, {{{0, 8}, {1, 7}}, {{1, 9}}, {{0, 1}}, {{0, 2}}, {{0, 3}}, {{0, 4}}, {{0, 5}}}),
            [](int column, int row) { return !(column == 0 && row == 0); }, {}},
        {"the waste: home first, then the columns in order",
            makeTable(
                {0, 0, 0, 0}, {{{1, 1}}, {{2, 1}}, {{0, 5}}, {{0, 6}}, {{0, 7}}, {{0, 8}}, {{0, 9}}}, {{0, 4}, {0, 0}}),
            kAllFaceUp, {{W, -1, 2, H, 0, 0}, {W, -1, 2, F, 0, 1}, {W, -1, 2, F, 1, 1}}},
        {"the stock is never suggested",
            makeTable(
                {0, 0, 0, 0}, {{{0, 5}}, {{0, 6}}, {{0, 7}}, {{0, 8}}, {{0, 9}}, {{0, 10}}, {{0, 11}}}, {}, {{0, 0}}),
            kAllFaceUp, {}},
    };
    for (Case& c : cases) {
        EXPECT_EQ(SolitaireRules::findHints(*c.table, c.faceUp), c.hints) << c.name;
    }
}

TEST(SolitaireRules, LineUpOrdersHighToLowKeepingEqualsInPlace)
{
    const auto table = makeTable({0, 0, 0, 0}, {{{0, 3}, {1, 9}, {2, 3}, {3, 12}, {0, 0}}});
    // The result lists the old rows in their new order. Numbers 3, 9, 3, 12, 0 give row 3 (12),
    // row 1 (9), rows 0 and 2 with their equal 3s in place, then row 4 (0).
    EXPECT_EQ(SolitaireRules::lineUpOrder(*table, 0), (std::vector<int>{3, 1, 0, 2, 4}));
    EXPECT_TRUE(SolitaireRules::lineUpOrder(*table, 1).empty());
}

TEST(SolitaireRules, AutomaticHomeMovesRespectTheLimitAndTheWasteTop)
{
    struct Case {
        const char* name;
        engine::RefPtr<PosInfo_Solitaire> table;
        // A move is suit, number, source type, column and row, listed in the order the cards go
        // home.
        std::vector<SolitaireHomeMove> moves;
    };
    const auto F = eCellType_FieldCell;
    const auto W = eCellType_EnDeck;
    // Four piles of four cards give limit 5, so the five (number 4) goes; one pile of three lowers
    // the limit to 4 and the five stays. A waste ace ends its suit for this pass: its two stays on
    // the field although the pile could now take it, and only another pass brings it home.
    Case cases[] = {
        {"an ace at the bottom of a column goes home", makeTable({0, 0, 0, 0}, {{{1, 7}, {2, 0}}}), {{2, 0, F, 0, 1}}},
        {"a five on the waste goes home when every pile holds its four", makeTable({4, 4, 4, 4}, {}, {{1, 4}}),
            {{1, 4, W, -1, 0}}},
        {"it stays when one pile only reaches its three", makeTable({4, 4, 3, 4}, {}, {{1, 4}}), {}},
        {"a covered card stays and ends its suit", makeTable({0, 0, 0, 0}, {{{0, 0}, {1, 5}}, {{0, 1}}}), {}},
        {"an ace then its two from the field", makeTable({0, 0, 0, 0}, {{{1, 9}, {0, 1}}, {{0, 0}}}),
            {{0, 0, F, 1, 0}, {0, 1, F, 0, 1}}},
        {"only the top waste card", makeTable({0, 0, 0, 0}, {}, {{0, 0}, {1, 8}}), {}},
        {"the waste top ends its suit", makeTable({0, 0, 0, 0}, {{{0, 1}}}, {{0, 0}}), {{0, 0, W, -1, 0}}},
        {"the stock is left alone", makeTable({0, 0, 0, 0}, {}, {}, {{0, 0}}), {}},
    };
    for (Case& c : cases) {
        // A move only carries a card from one place to another, so an unchanged count rules out
        // lost or doubled cards.
        const int before = c.table->cardCount();
        EXPECT_EQ(SolitaireRules::applyAutoHome(*c.table), c.moves) << c.name;
        EXPECT_EQ(c.table->cardCount(), before) << c.name;
        for (const auto& move : c.moves) {
            EXPECT_TRUE(c.table->m_CHomeCell[move.suit][move.number]->isCardInfo()) << c.name;
        }
    }
}

TEST(SolitaireRules, AutoCompletePassTakesDeckCardsAtAnyDepth)
{
    // The waste ace lies under a six and the stock's two under another ace, yet the pass takes
    // both. It works suit by suit from the lowest missing card up, and the six stays because suit
    // 0 gets no further than its two.
    const auto table = makeTable({0, 0, 0, 0}, {{{1, 0}}}, {{0, 0}, {0, 5}}, {{0, 1}, {3, 0}});
    const std::vector<SolitaireHomeMove> expected = {
        {0, 0, eCellType_EnDeck, -1, 0},
        {0, 1, eCellType_DisDeck, -1, 0},
        {1, 0, eCellType_FieldCell, 0, 0},
        {3, 0, eCellType_DisDeck, -1, 0},
    };
    EXPECT_EQ(SolitaireRules::applyAutoCompletePass(*table), expected);
    ASSERT_EQ(table->m_aEnDeck.size(), 1u);
    EXPECT_EQ(table->m_aEnDeck[0]->m_number, 5);
    EXPECT_TRUE(table->m_aDisDeck.empty());
    EXPECT_EQ(SolitaireRules::cardsNotHome(*table), 52 - 4);
}

} // namespace
