/*
 * Checks the Spider data classes from card to row to table, then positions and move records. A
 * card's identity runs from 0 to 103 and fixes its rank and, together with the level, its suit, so
 * the tests build their cards through the helper below. Rows hold cards and tables hold rows;
 * several tests compare pointers to show which calls copy and which keep the object handed in,
 * because a shared card would change in two places at once.
 */
#include <gtest/gtest.h>

#include "model/CardInfo_Spider.h"
#include "model/CardMoveInfo_Spider.h"
#include "model/CardRowInfo.h"
#include "model/PosData.h"
#include "model/PosInfo_Spider.h"

namespace {

engine::RefPtr<CardInfo_Spider> card(int id, int level, bool open)
{
    // Identity 40 is number 1 in block 3: suit 3 at level 3, but suit 1 at level 2.
    return CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, level), id % 13, open);
}

// next asks for a lower card one rank down; nextColor also wants the same suit and the upper card
// face up. Identity 13 + 4 has rank 4, so it follows a 5 although it comes from another block.
struct SpiderNextCase {
    const char* name;
    int upperId, lowerId, level;
    bool upperOpen;
    bool next, nextColor;
};

// Block b = id / 13; at level 2 the suit is b & 1, at level 3 b & 3.
const SpiderNextCase kSpiderNextCases[] = {
    {"one suit, open", 5, 4, 1, true, true, true},
    {"one suit, upper face down", 5, 4, 1, false, true, false},
    {"one suit, other block still same suit", 5, 13 + 4, 1, true, true, true},
    {"two suits, other suit", 5, 13 + 4, 2, true, true, false},
    {"two suits, block 2 is suit 0 again", 5, 26 + 4, 2, true, true, true},
    {"four suits, block 4 is suit 0", 5, 52 + 4, 3, true, true, true},
    {"rank two apart", 6, 4, 1, true, false, false},
    {"rank below", 4, 5, 1, true, false, false},
};

TEST(SpiderCard, NextCardIgnoresFaceAndSuitNextColorDoesNot)
{
    for (const auto& c : kSpiderNextCases) {
        const auto upper = card(c.upperId, c.level, c.upperOpen);
        // The lower card is face down in every case, so neither answer may depend on its face.
        const auto lower = card(c.lowerId, c.level, false);
        EXPECT_EQ(upper->isNextCard(lower.get()), c.next) << c.name;
        EXPECT_EQ(upper->isNextCard_Color(lower.get()), c.nextColor) << c.name;
    }
    const auto ace = card(0, 1, true);
    EXPECT_FALSE(ace->isNextCard(CardInfo_Spider::create().get())) << "an empty card is not below an ace";
}

TEST(SpiderCard, EqualityIgnoresTheFace)
{
    EXPECT_TRUE(card(40, 3, true)->isEqualCardInfo(card(40, 3, false).get()));
    EXPECT_FALSE(card(40, 3, true)->isEqualCardInfo(card(40, 2, true).get()));
    EXPECT_FALSE(card(40, 3, true)->isEqualCardInfo(card(41, 3, true).get()));
}

TEST(SpiderCard, SuitForLevel)
{
    for (int id = 0; id < 104; ++id) {
        EXPECT_EQ(CardInfo_Spider::suitForLevel(id, 1), 0);
        EXPECT_EQ(CardInfo_Spider::suitForLevel(id, 2), (id / 13) & 1);
        EXPECT_EQ(CardInfo_Spider::suitForLevel(id, 3), (id / 13) & 3);
    }
}

TEST(SpiderRow, IndexOutsideTheRowGivesNull)
{
    auto row = CardRowInfo::create();
    EXPECT_EQ(row->lastCardInfo(), nullptr);
    EXPECT_EQ(row->getCardInfo(0), nullptr);
    row->addCardInfo(card(1, 1, true).get());
    row->addCardInfo(card(2, 1, true).get());
    EXPECT_EQ(row->getCardInfo(-1), nullptr);
    // count() is one past the last index; like -1 it gives null instead of a read outside the row.
    EXPECT_EQ(row->getCardInfo(row->count()), nullptr);
    EXPECT_EQ(row->lastCardInfo()->m_cardId, 2);
}

TEST(SpiderRow, AddCopiesInsertKeepsTheObjectRemoveTakesTheFirstEqual)
{
    auto row = CardRowInfo::create();
    const auto first = card(7, 1, true);
    row->addCardInfo(first.get());
    // addCardInfo stores a copy, so later changes to first do not reach the row; insertCardInfo
    // below takes the object itself.
    EXPECT_NE(row->getCardInfo(0), first.get());
    const auto inserted = card(8, 1, false);
    row->insertCardInfo(inserted, 0);
    EXPECT_EQ(row->getCardInfo(0), inserted.get());
    row->insertCardInfo(card(9, 1, false), 99);
    EXPECT_EQ(row->lastCardInfo()->m_cardId, 9) << "an index past the end appends";
    // This is another object with the other face, yet it removes card 7, because equality ignores
    // the face. Cards 8 and 9 stay.
    row->removeCardInfo(card(7, 1, false).get());
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->getCardInfo(1)->m_cardId, 9);
    row->removeCardInfo(card(50, 1, false).get());
    EXPECT_EQ(row->count(), 2);
}

TEST(SpiderRow, CopyKeepsTheFoldRemoveAllClearsIt)
{
    auto source = CardRowInfo::create();
    source->addCardInfo(card(3, 1, true).get());
    auto target = CardRowInfo::create();
    // The fold belongs to the target row and not to its cards, so copying cards in must leave both
    // values alone, while emptying the row resets them.
    target->m_bFolded = true;
    target->m_laidOutCount = 6;
    target->setCardRowInfo(source.get());
    EXPECT_EQ(target->count(), 1);
    EXPECT_TRUE(target->m_bFolded);
    EXPECT_EQ(target->m_laidOutCount, 6);
    target->removeAllCardInfo();
    EXPECT_FALSE(target->m_bFolded);
    EXPECT_EQ(target->m_laidOutCount, 0);
}

TEST(SpiderTable, SetPosInfoTakesTheOtherTablesRowCounts)
{
    auto source = PosInfo_Spider::create();
    // A new table starts with eleven deck rows, so this drops six, and the copy has to drop them
    // too.
    source->m_aDeckCell.resize(5);
    for (auto& row : source->m_aDeckCell) {
        row = CardRowInfo::create();
    }
    source->m_aDeckCell[4]->addCardInfo(card(99, 3, false).get());
    source->m_CFieldCell[9]->addCardInfo(card(12, 3, true).get());

    auto copy = PosInfo_Spider::create();
    ASSERT_EQ(copy->m_aDeckCell.size(), 11u);
    copy->setPosInfo(source.get());
    EXPECT_EQ(copy->m_aDeckCell.size(), 5u);
    EXPECT_EQ(copy->m_aHomeCell.size(), 8u);
    EXPECT_EQ(copy->m_aDeckCell[4]->lastCardInfo()->m_cardId, 99);
    EXPECT_NE(copy->m_aDeckCell[4].get(), source->m_aDeckCell[4].get());
    EXPECT_TRUE(copy->m_CFieldCell[9]->lastCardInfo()->m_bOpen);
}

TEST(SpiderTable, DeckIntactNeedsEveryIdentityOnce)
{
    const auto fullTable = [] {
        auto table = PosInfo_Spider::create();
        for (int id = 0; id < 104; ++id) {
            // Cards 0 to 53 go round the ten columns, and 54 to 103 fill five deck rows of ten.
            // Card 23, for example, is third in column 3.
            auto& row = id < 54 ? table->m_CFieldCell[id % 10] : table->m_aDeckCell[(id - 54) / 10];
            row->addCardInfo(card(id, 2, false).get());
        }
        return table;
    };
    EXPECT_TRUE(PosInfo_Spider::create()->isDeckIntact());
    EXPECT_TRUE(fullTable()->isDeckIntact());

    auto twice = fullTable();
    twice->m_CFieldCell[0]->getCardInfo(0)->m_cardId = 10;
    // The number changes with the identity so that the card agrees with itself; what is wrong is
    // that 10 now occurs twice and 0 not at all.
    twice->m_CFieldCell[0]->getCardInfo(0)->m_number = 10;
    EXPECT_FALSE(twice->isDeckIntact());

    auto wrongRank = fullTable();
    // Card 23 has number 10, since 23 % 13 is 10.
    wrongRank->m_CFieldCell[3]->getCardInfo(2)->m_number = 0;
    EXPECT_FALSE(wrongRank->isDeckIntact()) << "the rank follows from the identity";

    auto badSuit = fullTable();
    badSuit->m_aDeckCell[0]->getCardInfo(0)->m_suit = 4;
    EXPECT_FALSE(badSuit->isDeckIntact());

    auto missing = fullTable();
    // Takes out cards 94 to 103.
    missing->m_aDeckCell[4]->removeAllCardInfo();
    EXPECT_FALSE(missing->isDeckIntact());
}

TEST(SpiderPosition, NullCopiesAsNoneAndMoveRecordsOwnTheirCopies)
{
    auto position = PosData::createWithPosData(ePosData_Field, 3, 4);
    EXPECT_TRUE(position->isPosData());
    position->setPosData(nullptr);
    EXPECT_FALSE(position->isPosData());
    EXPECT_EQ(position->m_posKind, ePosData_None);

    const auto source = PosData::createWithPosData(ePosData_Home, 1, 0);
    const auto theCard = card(13, 3, true);
    const auto record = CardMoveInfo_Spider::createWithCardMoveInfo(theCard.get(), source.get(), true);
    // The record has a position of its own, so reusing source for another move cannot change what
    // was recorded.
    EXPECT_NE(record->m_pPos.get(), source.get());
    EXPECT_TRUE(record->m_pPos->isEqualInfo(source.get()));
    EXPECT_TRUE(record->m_pCard->isEqualCardInfo(theCard.get()));
    // Without a place the record still gets a position object, with -1 for row and index, so
    // m_pPos can be read here without a null check.
    const auto noPlace = CardMoveInfo_Spider::createWithCardMoveInfo(theCard.get(), nullptr, false);
    EXPECT_EQ(noPlace->m_pPos->m_row, -1);
    EXPECT_EQ(noPlace->m_pPos->m_index, -1);
}

} // namespace
