/*
 * Builds repeatable sample data by dealing a seeded permutation of card ids into the layout of
 * each game. An id splits into suit (id / 13) and number (id % 13); Spider takes its suit from the
 * level instead. Each table holds a card id once at most, because cards placed by hand are first
 * taken out of the shuffled list. The undo stacks come from plain counters and are not tied to any
 * table, so they suit tests that store and read entries but not tests that replay them.
 */
#pragma once
// Whole tables and undo stacks of the three games, shuffled from a seed, for the save tests.
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "model/CardInfo_Freecell.h"
#include "model/CardMoveInfo_Solitaire.h"
#include "model/CardMoveInfo_Spider.h"
#include "model/FreecellGrid.h"
#include "model/PosInfo_Solitaire.h"
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"

namespace testtables {

// The generator gives the same numbers everywhere, but std::shuffle may use them differently in
// each standard library, so a seed fixes the order only within one library.
inline std::vector<int> shuffled(int count, unsigned seed)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(seed);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

// A Klondike deal: columns of 1 to 7 cards, 24 in the stock; then a few cards home and to the waste.
inline engine::RefPtr<PosInfo_Solitaire> solitaireTable(unsigned seed)
{
    auto table = PosInfo_Solitaire::create();
    std::vector<int> cards = shuffled(52, seed);
    // Aces and twos of suits 0 and 1 already home.
    for (const int home : {0, 1, 13, 14}) {
        table->m_CHomeCell[home / 13][home % 13]->initWithCardInfo(home / 13, home % 13);
        // The four cards at home leave the list, or they would be dealt a second time; 48 remain.
        cards.erase(std::find(cards.begin(), cards.end(), home));
    }
    // One index runs through all three loops, so each card is dealt once: 28 to the columns, 3 to
    // m_aEnDeck and the remaining 17 to m_aDisDeck.
    std::size_t next = 0;
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row <= column; ++row, ++next) {
            table->m_CFieldCell[column][row]->initWithCardInfo(cards[next] / 13, cards[next] % 13);
        }
    }
    for (int waste = 0; waste < 3; ++waste, ++next) {
        table->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(cards[next] / 13, cards[next] % 13));
    }
    for (; next < cards.size(); ++next) {
        table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(cards[next] / 13, cards[next] % 13));
    }
    return table;
}

// Undo entries with the given record counts; each record a card moved between two columns.
inline std::vector<engine::RefPtr<StackGameData>> solitaireUndo(const std::vector<int>& recordCounts)
{
    std::vector<engine::RefPtr<StackGameData>> stack;
    // The counter runs on across entries. Since 4 and 13 share no factor, 52 records pass before a
    // card repeats.
    int serial = 0;
    for (const int count : recordCounts) {
        StackGameData::RecordList a;
        StackGameData::RecordList b;
        for (int index = 0; index < count; ++index, ++serial) {
            const auto card = CardInfo_Solitaire::createWithCardInfo(serial % 4, serial % 13);
            a.push_back(CardMoveInfo_Solitaire::createWithCardMoveInfo(
                card.get(), serial % 7, serial % 22, serial % 2 == 0, eCellType_FieldCell));
            // Both records share one card object; the first places it in a field cell and this one
            // in the EnDeck, with -1 as the first position value.
            b.push_back(
                CardMoveInfo_Solitaire::createWithCardMoveInfo(card.get(), -1, serial % 24, true, eCellType_EnDeck));
        }
        stack.push_back(StackGameData::createWithUndoData(&a, &b));
    }
    return stack;
}

// A Spider deal of the given suit level: 54 cards in the columns (6 + 5 ...), five stock rows of ten.
inline engine::RefPtr<PosInfo_Spider> spiderTable(int level, unsigned seed)
{
    auto table = PosInfo_Spider::create();
    const std::vector<int> ids = shuffled(104, seed);
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const int id = ids[index];
        const auto card
            = CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, level), id % 13, false);
        // The first 54 cards go round the ten columns, so columns 0 to 3 get six cards and the
        // other six get five. The 50 left fill the stock rows in order: index 103 gives (103 - 54)
        // / 10, which is row 4.
        if (index < 54) {
            table->m_CFieldCell[index % 10]->addCardInfo(card.get());
        } else {
            table->m_aDeckCell[(index - 54) / 10]->addCardInfo(card.get());
        }
    }
    return table;
}

inline std::vector<engine::RefPtr<StackGameData>> spiderUndo(int entries)
{
    std::vector<engine::RefPtr<StackGameData>> stack;
    for (int entry = 0; entry < entries; ++entry) {
        StackGameData::RecordList a;
        StackGameData::RecordList b;
        // The entries have 1, 2, 3, 1 and so on records, so a stack of three or more covers each
        // length.
        for (int index = 0; index <= entry % 3; ++index) {
            const int id = (entry * 7 + index) % 104;
            const auto card
                = CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, 3), id % 13, index == 0);
            const auto from = PosData::createWithPosData(ePosData_Field, entry % 10, index);
            // Only the third record of an entry goes home. The remainder by 8 keeps its position
            // within the eight home cells, one for each run of 13 in 104 cards.
            const auto to
                = PosData::createWithPosData(index == 2 ? ePosData_Home : ePosData_Field, (entry + 1) % 8, index + 3);
            a.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(card.get(), from.get(), entry % 2 == 0));
            b.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(card.get(), to.get(), true));
        }
        stack.push_back(StackGameData::createWithUndoData(&a, &b));
    }
    return stack;
}

// A FreeCell deal: 52 cards over the eight columns, a card in free cell 1 and two hearts home.
inline FreecellGrid freecellGrid(unsigned seed)
{
    FreecellGrid grid = makeFreecellGrid(kFreecellEmptyCell);
    std::vector<int> cards = shuffled(52, seed);
    for (const int home : {13, 14}) {
        cards.erase(std::find(cards.begin(), cards.end(), home));
    }
    // Row 0 holds the free cells and homes, and the columns start at row 1. A home keeps only its
    // top card, so the two (id 14, suit 1 and number 1) stands for the ace as well.
    grid[5][0] = engine::Vec2(1, 1);
    grid[1][0] = engine::Vec2(static_cast<float>(cards.back() / 13), static_cast<float>(cards.back() % 13));
    cards.pop_back();
    // Two cards are home and one is in the free cell, so 49 are dealt across the columns: column 0
    // gets seven and the others six, the last at row 1 + 48 / 8 = 7.
    for (std::size_t index = 0; index < cards.size(); ++index) {
        grid[index % 8][1 + index / 8]
            = engine::Vec2(static_cast<float>(cards[index] / 13), static_cast<float>(cards[index] % 13));
    }
    return grid;
}

inline std::vector<engine::RefPtr<StackGameData>> freecellUndo(int entries)
{
    std::vector<engine::RefPtr<StackGameData>> stack;
    for (int entry = 0; entry < entries; ++entry) {
        StackGameData::RecordList a{
            CardInfo_Freecell::createWithCardInfo(entry % 4, entry % 13, entry % 8, 1 + entry % 19)};
        // The first value alternates between -1 and -2, so two entries are enough to have both in
        // the stack.
        StackGameData::RecordList b{
            CardInfo_Freecell::createWithCardInfo(entry % 2 == 0 ? -1 : -2, -1, (entry + 3) % 8, 0)};
        stack.push_back(StackGameData::createWithUndoData(&a, &b));
    }
    return stack;
}

} // namespace testtables
