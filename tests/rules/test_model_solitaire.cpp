/*
 * Checks the Klondike data classes on their own, from the single card up to a full table, with no
 * moves applied. Tables are built by writing into slots that already exist and by pushing new
 * cards onto the two decks; the move records at the end are what undo entries hold. An empty slot
 * is a card object with -1, -1 and not a null pointer, and several tests rest on that difference.
 */
#include <gtest/gtest.h>

#include "model/CardInfo_Solitaire.h"
#include "model/CardMoveInfo_Solitaire.h"
#include "model/PosInfo_Solitaire.h"
#include "model/StackGameData.h"

namespace {

// Numbers run from 0 for the ace to 12 for the king, so a 7 is stored as 6. The call under test is
// lower->isNextCard(upper): it holds when upper is exactly one lower in number and of the other
// colour class.
struct NextCardCase {
    const char* name;
    int lowerSuit, lowerNumber; // the card already in the column
    int upperSuit, upperNumber; // the card laid on it
    bool accepted;
};

// Suits 1 and 2 are one colour class ("red" here), 0 and 3 the other.
const NextCardCase kNextCardCases[] = {
    {"red 7 takes black 6", 1, 6, 0, 5, true},
    {"red 7 takes the other black 6", 2, 6, 3, 5, true},
    {"black 7 takes red 6", 3, 6, 2, 5, true},
    {"red 7 refuses red 6", 1, 6, 2, 5, false},
    {"red 7 refuses black 5", 1, 6, 0, 4, false},
    {"red 7 refuses black 7", 1, 6, 0, 6, false},
    {"red 7 refuses black 8", 1, 6, 0, 7, false},
    {"ace takes nothing, not even an empty slot", 1, 0, -1, -1, false},
    {"queen takes a king? no", 0, 11, 1, 12, false},
    {"empty takes nothing", -1, -1, -1, -1, false},
    {"bad suit on this card", 4, 6, 0, 5, false},
    {"negative suit with a number", -1, 6, 0, 5, false},
};

TEST(SolitaireCard, IsNextCardFollowsRankAndColourClass)
{
    for (const auto& c : kNextCardCases) {
        // An empty slot's number of -1 is one below the ace's 0, so rank arithmetic alone would
        // accept it; the ace case makes sure it is refused.
        const auto lower = CardInfo_Solitaire::createWithCardInfo(c.lowerSuit, c.lowerNumber);
        const auto upper = CardInfo_Solitaire::createWithCardInfo(c.upperSuit, c.upperNumber);
        EXPECT_EQ(lower->isNextCard(upper.get()), c.accepted) << c.name;
    }
}

TEST(SolitaireCard, NoCardTakesAKing)
{
    const auto king = CardInfo_Solitaire::createWithCardInfo(0, 12);
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            EXPECT_FALSE(CardInfo_Solitaire::createWithCardInfo(suit, number)->isNextCard(king.get()));
        }
    }
    EXPECT_FALSE(king->isNextCard(nullptr));
}

TEST(SolitaireCard, OnlyTheDoubleMinusOnePairIsEmpty)
{
    // One value set is enough to count as a card, so isCardInfo does not promise that both suit
    // and number can be used as indices.
    EXPECT_TRUE(CardInfo_Solitaire::createWithCardInfo(-1, 5)->isCardInfo());
    EXPECT_TRUE(CardInfo_Solitaire::createWithCardInfo(2, -1)->isCardInfo());
    EXPECT_FALSE(CardInfo_Solitaire::create()->isCardInfo());
    auto card = CardInfo_Solitaire::createWithCardInfo(3, 3);
    card->setCardInfoZero();
    EXPECT_FALSE(card->isCardInfo());
}

TEST(SolitaireTable, SetPosInfoCopiesCardsButNotGapsOrStockCount)
{
    auto source = PosInfo_Solitaire::create();
    source->m_CHomeCell[2][0]->initWithCardInfo(2, 0);
    source->m_CFieldCell[6][21]->initWithCardInfo(1, 12);
    source->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(0, 4));
    source->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(3, 9));
    source->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(3, 10));
    // Both values differ from those of a new table, so if they were copied along, the checks below
    // would see 12 and 24.
    source->m_nFieldGap.fill(12);
    source->m_nDisDeckCount = 24;

    auto copy = PosInfo_Solitaire::create();
    CardInfo_Solitaire* keptHome = copy->m_CHomeCell[2][0].get();
    // This card must be gone afterwards: the decks are replaced, not added to, which leaves two
    // cards and not three.
    copy->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(1, 1));
    copy->setPosInfo(source.get());

    EXPECT_EQ(copy->m_CHomeCell[2][0].get(), keptHome) << "slot objects are overwritten, never replaced";
    EXPECT_TRUE(copy->m_CHomeCell[2][0]->isEqualCardInfo(source->m_CHomeCell[2][0].get()));
    EXPECT_TRUE(copy->m_CFieldCell[6][21]->isEqualCardInfo(source->m_CFieldCell[6][21].get()));
    ASSERT_EQ(copy->m_aEnDeck.size(), 2u);
    EXPECT_EQ(copy->m_aEnDeck[1]->m_number, 10);
    EXPECT_NE(copy->m_aEnDeck[1].get(), source->m_aEnDeck[1].get()) << "deck cards are new copies";
    ASSERT_EQ(copy->m_aDisDeck.size(), 1u);
    for (const int gap : copy->m_nFieldGap) {
        EXPECT_EQ(gap, 26);
    }
    EXPECT_EQ(copy->m_nDisDeckCount, 0);
}

TEST(SolitaireTable, DeckIntactNeedsAllFiftyTwoOnceOrNothing)
{
    const auto fullTable = [] {
        auto table = PosInfo_Solitaire::create();
        int placed = 0;
        for (int suit = 0; suit < 4; ++suit) {
            for (int number = 0; number < 13; ++number, ++placed) {
                // The first 28 cards fill seven columns four deep, card 27 ending at column 6, row
                // 3; the other 24 go to the stock.
                if (placed < 28) {
                    table->m_CFieldCell[placed % 7][placed / 7]->initWithCardInfo(suit, number);
                } else {
                    table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(suit, number));
                }
            }
        }
        return table;
    };
    EXPECT_TRUE(PosInfo_Solitaire::create()->isDeckIntact());
    EXPECT_TRUE(fullTable()->isDeckIntact());

    auto twice = fullTable();
    // The last stock card, suit 3 number 12, becomes a second (0, 0). There are still 52 cards, so
    // counting alone would not notice.
    twice->m_aDisDeck.back()->initWithCardInfo(0, 0);
    EXPECT_FALSE(twice->isDeckIntact()) << "a card twice (and one missing)";

    auto outOfRange = fullTable();
    outOfRange->m_CFieldCell[0][0]->initWithCardInfo(4, 0);
    EXPECT_FALSE(outOfRange->isDeckIntact());

    auto missing = fullTable();
    missing->m_aDisDeck.pop_back();
    EXPECT_FALSE(missing->isDeckIntact());

    auto emptyInDeck = fullTable();
    // All 52 cards are still in place; the one empty card in the waste is enough to fail the
    // table, although empty slots in the columns are normal.
    emptyInDeck->m_aEnDeck.push_back(CardInfo_Solitaire::create());
    EXPECT_FALSE(emptyInDeck->isDeckIntact()) << "a deck holds cards, not empty slots";
}

TEST(SolitaireMoveRecord, AnEmptyCardStillCarriesItsPlace)
{
    const auto empty = CardInfo_Solitaire::create();
    const auto record = CardMoveInfo_Solitaire::createWithCardMoveInfo(empty.get(), 3, 7, true, eCellType_LineUp);
    EXPECT_EQ(record->m_suit, -1);
    EXPECT_EQ(record->m_number, -1);
    EXPECT_EQ(record->m_nCellX, 3);
    EXPECT_EQ(record->m_nCellY, 7);
    EXPECT_TRUE(record->m_bOpen);
    EXPECT_EQ(record->m_eCellType, eCellType_LineUp);
}

TEST(UndoEntry, NullListIsEmptyAndCopyingStopsAtTheFirstNull)
{
    const auto card = CardInfo_Solitaire::createWithCardInfo(1, 1);
    // The null sits at index 2, so the valid record after it is cut off as well and two are kept.
    StackGameData::RecordList b{
        CardMoveInfo_Solitaire::createWithCardMoveInfo(card.get(), 0, 0, true, eCellType_FieldCell),
        CardMoveInfo_Solitaire::createWithCardMoveInfo(card.get(), 0, 1, true, eCellType_FieldCell), nullptr,
        CardMoveInfo_Solitaire::createWithCardMoveInfo(card.get(), 0, 2, true, eCellType_FieldCell)};
    const auto entry = StackGameData::createWithUndoData(nullptr, &b);
    EXPECT_TRUE(entry->m_aACardPostionInfo.empty());
    ASSERT_EQ(entry->m_aBCardPostionInfo.size(), 2u);
    EXPECT_EQ(entry->m_aBCardPostionInfo[0].get(), b[0].get()) << "records are shared, not copied";
    EXPECT_EQ(entry->recordB<CardMoveInfo_Solitaire>(1)->m_nCellY, 1);
    EXPECT_EQ(entry->recordB<CardMoveInfo_Solitaire>(2), nullptr);
    EXPECT_EQ(entry->recordB<CardInfo_Solitaire>(0), nullptr) << "a record of another type is not handed out";
}

} // namespace
