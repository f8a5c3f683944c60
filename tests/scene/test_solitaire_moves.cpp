/*
 * Plays single moves on the Klondike table and checks where the cards, counters, warnings and undo
 * entries end up. The tests start from a dealt classic game at rest, and most replace it with a
 * layout of their own through arrange. Input then goes in as taps, drags or raw touches, and
 * settle lets the cards land before the table is read. In these layouts a card is a suit and a
 * number counted from 0, so an ace is 0 and a six is 5. Suits 0 and 3 are black, 1 and 2 red.
 */
#include "test_solitaire_fixture.h"

namespace {

constexpr int kKing = 12;

class SolitaireMovesReady : public SolitaireSceneTest {
protected:
    using Layout = SolitaireSceneTest::Layout;
    void SetUp() override
    {
        SolitaireSceneTest::SetUp();
        openKlondike();
        settle();
    }
    // Settling after the tap makes consecutive taps separate moves, none of which meets a card
    // still in flight.
    static void tapAt(engine::Vec2 point)
    {
        tap(point.x, point.y);
        settle();
    }
};

TEST_F(SolitaireMovesReady, StockTurnsOverOneByOneThenRecyclesInTheSameOrder)
{
    // Kept from the bottom of the stock to its top, so back() is the card that the first tap turns
    // over.
    std::vector<std::pair<int, int>> dealtStock;
    for (const auto& card : table().m_aDisDeck) {
        dealtStock.emplace_back(card->m_suit, card->m_number);
    }
    for (int taps = 0; taps < 24; ++taps) {
        tapAt(stockPoint());
    }
    EXPECT_TRUE(table().m_aDisDeck.empty());
    EXPECT_EQ(table().m_aEnDeck.size(), 24u);
    EXPECT_EQ(game()->m_nMove, 24);
    EXPECT_EQ(tableMismatch(), "");

    tapAt(stockPoint());
    EXPECT_EQ(game()->m_nMove, 25) << "a recycle is one move";
    ASSERT_EQ(table().m_aDisDeck.size(), 24u);
    // Turning over reverses the cards onto the waste and the recycle reverses them again. A stock
    // of a, b, c becomes a waste of c, b, a and then a stock of a, b, c.
    for (std::size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(table().m_aDisDeck[k]->m_suit, dealtStock[k].first) << k;
        EXPECT_EQ(table().m_aDisDeck[k]->m_number, dealtStock[k].second) << k;
    }
    tapAt(stockPoint());
    ASSERT_EQ(table().m_aEnDeck.size(), 1u);
    EXPECT_EQ(table().m_aEnDeck[0]->m_suit, dealtStock.back().first) << "the same first card as before";
    EXPECT_EQ(table().m_aEnDeck[0]->m_number, dealtStock.back().second);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireMovesReady, UndoOfATurnOverPutsTheCardBackFaceDownAndCountsBoth)
{
    // A copy of the pointer, not a reference into the deck, because the tap removes the last
    // element.
    const auto top = table().m_aDisDeck.back();
    tapAt(stockPoint());
    ASSERT_EQ(game()->m_nMove, 1);
    game()->UndoButtonCallback();
    settle();
    EXPECT_EQ(table().m_aDisDeck.back()->m_suit, top->m_suit);
    EXPECT_EQ(table().m_aDisDeck.back()->m_number, top->m_number);
    EXPECT_FALSE(game()->imgOf(top.get())->m_bFlip);
    EXPECT_TRUE(table().m_aEnDeck.empty());
    // The undo is counted as a move of its own: one for the tap and one for taking it back.
    EXPECT_EQ(game()->m_nMove, 2);
    EXPECT_EQ(game()->m_nBack, 1);
    EXPECT_EQ(differsFromDeal(), "");
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireMovesReady, TapAndDragRulesForKingsHomesAndRuns)
{
    struct Case {
        const char* name;
        Layout layout;
        // The input: a tap on (column, row), or a drag from it to `dragTo` (column, or -2 for home).
        int column, row;
        bool drag;
        // The value -4 stands for a short drag that ends on the same card.
        int dragTo;
        // Where the touched card ends: column (or -1 home, -3 unchanged).
        int expectColumn;
        int expectWarnings;
    };
    // In the king cases columns 2 and 4 are empty. A tap picks 2, a drop on column 4 goes to 4,
    // and a drop on the occupied column 3 is refused with one warning. The six fits both pile 0,
    // which holds five cards, and the red seven in column 4, and the column wins. The broken run
    // has two red cards in a row, 1,8 and 2,7. With 0,7 in that place the colours alternate and
    // the run moves onto 1,10.
    const Case cases[] = {
        {"a tapped king goes to the leftmost empty column",
            {{}, {{{0, 3}}, {{1, 5}, {0, kKing}}, {}, {{2, 4}}, {}, {{3, 9}}, {{2, 2}, {2, 8}}}, {0, 1, 0, 0, 0, 0, 0},
                {}},
            1, 1, false, 0, 2, 0},
        {"a king dropped away from the empty column's place is refused",
            {{}, {{{0, 3}}, {{1, 5}, {0, kKing}}, {}, {{2, 4}}, {}, {{3, 9}}, {{2, 2}, {2, 8}}}, {0, 1, 0, 0, 0, 0, 0},
                {}},
            1, 1, true, 3, -3, 1},
        {"a king dropped on the empty column's place moves there",
            {{}, {{{0, 3}}, {{1, 5}, {0, kKing}}, {}, {{2, 4}}, {}, {{3, 9}}, {{2, 2}, {2, 8}}}, {0, 1, 0, 0, 0, 0, 0},
                {}},
            1, 1, true, 4, 4, 0},
        {"a tapped six that fits a column and its pile goes to the column",
            {{5, 0, 0, 0}, {{{1, 2}}, {{2, 3}}, {{1, 9}}, {{2, 11}}, {{1, 6}}, {{0, 5}}, {{2, 2}, {2, 8}}}, {}, {}}, 5,
            0, false, 0, 4, 0},
        {"a run out of sequence cannot be picked up",
            {{}, {{{0, 9}, {1, 8}, {2, 7}}, {{1, 10}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}}, {},
                {}},
            0, 0, true, 1, -3, 1},
        {"a run in sequence moves whole onto the column that takes it",
            {{}, {{{0, 9}, {1, 8}, {0, 7}}, {{1, 10}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}}, {},
                {}},
            0, 0, true, 1, 1, 0},
        {"a drag of less than 12 points is a tap",
            {{}, {{{0, 9}, {1, 8}, {0, 7}}, {{1, 10}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}}, {},
                {}},
            0, 0, true, -4, 1, 0},
    };
    for (const Case& c : cases) {
        arrange(c.layout);
        // A separate card with the same suit and number, since the cell's own contents change when
        // the card moves away.
        const auto touched = CardInfo_Solitaire::createWithCardInfo(
            table().m_CFieldCell[c.column][c.row]->m_suit, table().m_CFieldCell[c.column][c.row]->m_number);
        // The counter runs on over the cases, so the difference is what belongs to this one.
        const int warningsBefore = warningsShown();
        if (!c.drag) {
            tapAt(grabPoint(c.column, c.row));
        } else if (c.dragTo == -4) {
            // The offset (8, -6) is 10 points long, which stays under the limit of 12. The run
            // therefore moves as if tapped, to column 1.
            drag(grabPoint(c.column, c.row), grabPoint(c.column, c.row) + engine::Vec2(8, -6), 4);
            settle();
        } else {
            dragFieldToColumn(c.column, c.row, c.dragTo);
            settle();
        }
        const auto place = SolitaireRules::locate(table(), touched->m_suit, touched->m_number);
        if (c.expectColumn == -3) {
            EXPECT_EQ(place.x, c.column) << c.name;
            EXPECT_EQ(place.y, c.row) << c.name;
        } else {
            EXPECT_EQ(place.cell, eCellType_FieldCell) << c.name;
            EXPECT_EQ(place.x, c.expectColumn) << c.name;
        }
        EXPECT_EQ(warningsShown() - warningsBefore, c.expectWarnings) << c.name;
        // A card left in the selection would mean that the touch did not finish.
        EXPECT_TRUE(game()->m_pSelectCards.empty()) << c.name;
        EXPECT_EQ(tableMismatch(), "") << c.name;
        wait(2.0f); // the warnings fade
    }
}

TEST_F(SolitaireMovesReady, AnyFannedWasteCardDragsTheTop)
{
    arrange({{}, {{{0, 9}}, {{3, 11}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}}, {},
        {{0, 1}, {0, 4}, {2, 10}}});
    // The jack 2,10 is on top in slot 2. Touching the covered cards in slots 0 and 1 must pick up
    // the jack as well.
    for (int slot = 0; slot < 3; ++slot) {
        const engine::Vec2 point = game()->idxToPos(SolitaireGameScene::kWasteSlot + slot);
        engine::Director::instance().injectTouch(engine::TouchPhase::Began, 0, point);
        ASSERT_EQ(game()->m_pSelectCards.size(), 1u) << slot;
        EXPECT_EQ(game()->m_pSelectCards[0]->m_pCard->m_number, 10) << "slot " << slot;
        // Cancelling puts the jack back, so the next slot is tried on the same three-card fan.
        engine::Director::instance().injectTouch(engine::TouchPhase::Cancelled, 0, point);
        settle();
    }
    // Dropped on the black queen it stays there.
    dragCard(wasteTopPoint(), wasteTopPoint(), cellPoint(1, 0));
    settle();
    EXPECT_EQ(SolitaireRules::locate(table(), 2, 10).x, 1);
    EXPECT_EQ(table().m_aEnDeck.size(), 2u);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireMovesReady, HomeTopCardGoesBackOnlyByDragging)
{
    // Pile 0 shows 0,2, a black three that fits the red four in column 0. The tap is thus refused
    // although a place for the card exists.
    arrange({{3, 1, 1, 1}, {{{1, 3}}, {{3, 11}}, {{3, 2}}, {{2, 5}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}}, {}, {}});
    const int warnings = warningsShown();
    tapAt(homePoint(0));
    EXPECT_TRUE(table().m_CHomeCell[0][2]->isCardInfo()) << "a tap leaves a home card where it is";
    EXPECT_EQ(warningsShown(), warnings + 1);
    EXPECT_EQ(game()->m_nMove, 0);
    const engine::Vec2 home = homePoint(0);
    dragCard(home, home, cellPoint(0, 0));
    settle();
    EXPECT_FALSE(table().m_CHomeCell[0][2]->isCardInfo());
    EXPECT_EQ(SolitaireRules::locate(table(), 0, 2).x, 0);
    EXPECT_EQ(game()->m_nMove, 1);
    EXPECT_EQ(tableMismatch(), "");
    game()->UndoButtonCallback();
    settle();
    EXPECT_TRUE(table().m_CHomeCell[0][2]->isCardInfo());
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireMovesReady, TheExposedCardTurnsInTheSameStepAndUndoTurnsItBack)
{
    // The card 2,4 lies face down under the run 0,9 and 1,8. Moving the run onto 1,10 exposes it.
    arrange({{}, {{{2, 4}, {0, 9}, {1, 8}}, {{1, 10}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}},
        {1, 0, 0, 0, 0, 0, 0}, {}});
    dragFieldToColumn(0, 1, 1);
    settle();
    EXPECT_EQ(columnCount(1), 3);
    EXPECT_TRUE(game()->imgOf(table().m_CFieldCell[0][0].get())->m_bFlip);
    ASSERT_EQ(game()->m_pUndoList.size(), 1u) << "the turn is part of the move";
    // Two records for the moved cards and one for the card that turned.
    EXPECT_EQ(game()->m_pUndoList[0]->m_aACardPostionInfo.size(), 3u);
    EXPECT_EQ(game()->m_nMove, 1) << "turning up costs nothing";
    game()->UndoButtonCallback();
    settle();
    EXPECT_EQ(columnCount(0), 3);
    EXPECT_EQ(columnCount(1), 1);
    EXPECT_FALSE(game()->imgOf(table().m_CFieldCell[0][0].get())->m_bFlip);
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireMovesReady, ACancelledDragReturnsAndTheNextTouchIsTaken)
{
    // The drag is cancelled over 1,10, which would accept the run. That the run stays in column 0
    // shows that the cancel, not a bad fit, kept it there.
    arrange({{}, {{{0, 9}, {1, 8}}, {{1, 10}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 2}, {2, 8}}}, {}, {}});
    engine::Director& director = engine::Director::instance();
    director.injectTouch(engine::TouchPhase::Began, 0, grabPoint(0, 0));
    frames(1);
    director.injectTouch(engine::TouchPhase::Moved, 0, grabPoint(1, 0));
    frames(1);
    director.injectTouch(engine::TouchPhase::Cancelled, 0, grabPoint(1, 0));
    settle();
    EXPECT_TRUE(game()->m_pSelectCards.empty());
    EXPECT_EQ(columnCount(0), 2) << "a cancel drops nowhere";
    EXPECT_EQ(tableMismatch(), "");
    // The same run dropped properly on the same column is accepted, giving 1 + 2 = 3 cards.
    dragFieldToColumn(0, 0, 1);
    settle();
    EXPECT_EQ(columnCount(1), 3) << "the next touch still works";
}

TEST_F(SolitaireMovesReady, AutomaticHomeMovesFollowTheLimitAndPauseAfterAnUndo)
{
    // Every pile at its four: the five of suit 1 on the waste goes home after the next move.
    arrange({{4, 4, 4, 4}, {{{0, 9}}, {{1, 10}}, {{3, 7}}, {{3, 8}}, {{2, 12}}, {{3, 11}}, {{0, 4}, {0, 11}}}, {},
        {{1, 4}}});
    // Moving 0,9 onto 1,10 serves as the trigger, since arrange itself sets no automatic move
    // going.
    dragFieldToColumn(0, 0, 1);
    settle();
    EXPECT_TRUE(table().m_CHomeCell[1][4]->isCardInfo());
    EXPECT_EQ(tableMismatch(), "");

    // One pile only up to its three: the five stays.
    arrange({{4, 4, 3, 4}, {{{0, 9}}, {{1, 10}}, {{3, 7}}, {{3, 8}}, {{2, 12}}, {{3, 11}}, {{0, 4}, {0, 11}}}, {},
        {{1, 4}}});
    dragFieldToColumn(0, 0, 1);
    settle();
    // Pile 1 could take the card, having just 0 to 3, but pile 2 still lacks its four and that
    // holds the card back.
    EXPECT_FALSE(table().m_CHomeCell[1][4]->isCardInfo());

    // An ace at the bottom of a column goes home after the next move, and undo brings it back
    // without it flying home again at once.
    arrange({{}, {{{0, 9}}, {{1, 10}}, {{1, 7}, {3, 0}}, {{3, 8}}, {{2, 12}}, {{3, 11}}, {{0, 4}, {0, 11}}}, {0, 0, 0},
        {}});
    dragFieldToColumn(0, 0, 1);
    settle();
    ASSERT_TRUE(table().m_CHomeCell[3][0]->isCardInfo());
    // One undo takes back both the ace's trip home and the drag before it, as the two column
    // counts below show.
    game()->UndoButtonCallback();
    settle();
    EXPECT_FALSE(table().m_CHomeCell[3][0]->isCardInfo());
    EXPECT_EQ(columnCount(2), 2) << "the ace is back at the bottom of its column";
    EXPECT_EQ(columnCount(0), 1);
    EXPECT_EQ(tableMismatch(), "");
}

} // namespace
