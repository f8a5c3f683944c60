/*
 * Builds a fixed 104-card table and changes it by direct edits of the card lists, without checking
 * whether a move is legal. Each step pushes one undo entry made of two parallel lists, the first
 * telling where the cards were and the second where they went. Moving or completing a run may
 * expose a face-down card, and turning it up extends the entry just pushed, so the push has to
 * come first. playedGame chains the steps in an order that depends on the starting layout.
 */
#pragma once
// A one-suit Spider game played by hand on the table records, with the undo entries the scene
// records for each kind of step: for the undo checks and the save sweeps.
#include <algorithm>
#include <vector>

#include "model/CardMoveInfo_Spider.h"
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"
#include "persist/UndoFormat.h"

namespace spidergame {

using Records = std::vector<engine::RefPtr<CardMoveInfo_Spider>>;

// A one-suit Spider game kept the way the scene keeps it, with the undo entries each step records.
struct Game {
    engine::RefPtr<PosInfo_Spider> table = PosInfo_Spider::create();
    persist::UndoStack undo;
    // Filled from the table at the end of the constructor; the steps afterwards work on the table
    // alone.
    engine::RefPtr<PosInfo_Spider> deal = PosInfo_Spider::create();
    int level = 1;

    // Ids run from 0 to 103 in blocks of 13, and id % 13 is the rank, with 0 the ace and 12 the
    // king. Id 20 therefore has rank 7.
    static engine::RefPtr<CardInfo_Spider> card(int id, bool open)
    {
        return CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, 1), id % 13, open);
    }
    void add(int column, int id, bool open) { table->m_CFieldCell[column]->addCardInfo(card(id, open).get()); }

    // Column 0 ends in king to two of block 0 over a face-down card, column 1 holds that block's
    // ace; the other cards fill five stock rows and columns 2 to 9.
    Game()
    {
        // Marks the ids already placed, so that each of the 104 cards lands on the table exactly
        // once.
        std::vector<bool> used(104, false);
        const auto take = [&](int column, int id, bool open) {
            add(column, id, open);
            used[static_cast<std::size_t>(id)] = true;
        };
        take(0, 20, false);
        for (int rank = 12; rank >= 1; --rank) {
            take(0, rank, true);
        }
        take(1, 30, false);
        take(1, 0, true);
        int next = 0;
        // Hands out the lowest unused id. The scan has no end check, so it may be called only
        // while an unused id remains.
        const auto nextFree = [&] {
            while (used[static_cast<std::size_t>(next)]) {
                ++next;
            }
            used[static_cast<std::size_t>(next)] = true;
            return next;
        };
        for (int row = 0; row < 5; ++row) {
            for (int place = 0; place < 10; ++place) {
                table->m_aDeckCell[static_cast<std::size_t>(row)]->addCardInfo(card(nextFree(), false).get());
            }
        }
        // 15 cards were placed by hand and 50 went to the stock, which leaves 39. Dealt across
        // eight columns they give columns 2 to 8 five cards each and column 9 four.
        int left = static_cast<int>(std::count(used.begin(), used.end(), false));
        for (int place = 0; place < 5; ++place) {
            for (int column = 2; column < 10 && left > 0; ++column, --left) {
                add(column, nextFree(), false);
            }
        }
        for (int column = 2; column < 10; ++column) {
            table->m_CFieldCell[column]->lastCardInfo()->m_bOpen = true;
        }
        // Comes last, so that the starting position includes the face-up bottom cards.
        deal->setPosInfo(table.get());
    }

    static engine::RefPtr<CardMoveInfo_Spider> record(
        const CardInfo_Spider& card, _posData kind, int row, int index, bool open)
    {
        const auto place = PosData::createWithPosData(kind, row, index);
        return CardMoveInfo_Spider::createWithCardMoveInfo(&card, place.get(), open);
    }
    CardRowInfo& column(int index) { return *table->m_CFieldCell[index]; }
    // The game turns up the card a move exposed and puts that first in the move's entry.
    void turnUpExposed(int index)
    {
        CardInfo_Spider* last = column(index).lastCardInfo();
        if (last == nullptr || last->m_bOpen) {
            return;
        }
        last->m_bOpen = true;
        auto& entry = *undo.back();
        // The card is already open at this point, so the explicit false notes that it was face
        // down before. The null place says that it did not move.
        const auto none = CardMoveInfo_Spider::createWithCardMoveInfo(last, nullptr, false);
        entry.m_aACardPostionInfo.insert(entry.m_aACardPostionInfo.begin(), none);
        entry.m_aBCardPostionInfo.insert(entry.m_aBCardPostionInfo.begin(), none);
    }

    // Place is the index of the run's first card, and everything from there down moves. The first
    // list gives that starting index for each card, while the second gives each card its own new
    // index, counted from the target's length before the move.
    void moveRun(int from, int place, int to)
    {
        Records a;
        Records b;
        const int base = column(to).count();
        // Copying the references first keeps the cards alive when the source column is cut short.
        const auto cards = std::vector(column(from).m_pCards.begin() + place, column(from).m_pCards.end());
        column(from).m_pCards.resize(static_cast<std::size_t>(place));
        for (std::size_t i = 0; i < cards.size(); ++i) {
            a.push_back(record(*cards[i], ePosData_Field, from, place, true));
            b.push_back(record(*cards[i], ePosData_Field, to, base + static_cast<int>(i), true));
            column(to).m_pCards.push_back(cards[i]);
        }
        undo.push_back(StackGameData::createWithUndoData(a, b));
        turnUpExposed(from);
    }
    // Expects at least 13 cards in the column. With 14 cards top is 1, and the loop goes from
    // index 13 back to 1, so the ace reaches the home row first and the king last.
    void completeRun(int from)
    {
        const int top = column(from).count() - 13;
        Records a;
        Records b;
        auto& home = *table->m_aHomeCell[0];
        for (int k = column(from).count() - 1; k >= top; --k) {
            const auto moved = column(from).m_pCards[static_cast<std::size_t>(k)];
            home.m_pCards.push_back(moved);
            b.push_back(record(*moved, ePosData_Field, from, top, true));
        }
        column(from).m_pCards.resize(static_cast<std::size_t>(top));
        // The first list holds the same records in column order, king to ace, the reverse of the
        // order in which they went home.
        a.assign(b.rbegin(), b.rend());
        const auto none = CardInfo_Spider::create();
        // Both lists close with a blank card at place -1, -1, giving 14 records each.
        a.push_back(record(*none, ePosData_Field, -1, -1, false));
        b.push_back(record(*none, ePosData_Field, -1, -1, false));
        undo.push_back(StackGameData::createWithUndoData(a, b));
        turnUpExposed(from);
    }
    // Takes the last stock row that still has cards, so at least one must be left. Card j of the
    // row goes to column j.
    void dealStock()
    {
        auto rowIndex = static_cast<int>(table->m_aDeckCell.size()) - 1;
        while (table->m_aDeckCell[static_cast<std::size_t>(rowIndex)]->count() == 0) {
            --rowIndex;
        }
        auto& row = *table->m_aDeckCell[static_cast<std::size_t>(rowIndex)];
        Records a;
        Records b;
        for (int j = 0; j < row.count(); ++j) {
            const auto dealt = row.m_pCards[static_cast<std::size_t>(j)];
            a.push_back(record(*dealt, ePosData_Deck, rowIndex, j, false));
            // The column's length is read before the card is added, which makes it the card's new
            // index.
            b.push_back(record(*dealt, ePosData_Field, j, column(j).count(), true));
            dealt->m_bOpen = true;
            column(j).m_pCards.push_back(dealt);
        }
        row.m_pCards.clear();
        undo.push_back(StackGameData::createWithUndoData(a, b));
    }
    // Sorts a column from high to low and opens every card. The first list must be recorded before
    // sorting, as it holds each card's old index and whether it was open.
    void lineUp(int index)
    {
        Records a;
        Records b;
        auto cards = column(index).m_pCards;
        for (int place = 0; place < static_cast<int>(cards.size()); ++place) {
            const auto& held = *cards[static_cast<std::size_t>(place)];
            a.push_back(record(held, ePosData_ItemSort, index, place, held.m_bOpen));
            b.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(&held, nullptr, true));
        }
        // A stable sort keeps cards of equal rank in their former order, so the result is the same
        // on each run.
        std::stable_sort(
            cards.begin(), cards.end(), [](const auto& x, const auto& y) { return x->m_number > y->m_number; });
        column(index).m_pCards.clear();
        for (const auto& held : cards) {
            // The column receives opened copies, so the original card objects keep their face-up
            // or face-down state.
            auto copy = CardInfo_Spider::create();
            copy->setCardInfo(held.get());
            copy->m_bOpen = true;
            column(index).m_pCards.push_back(copy);
        }
        undo.push_back(StackGameData::createWithUndoData(a, b));
    }
};

// Leaves six undo entries covering each kind of step. After the first deal column 4 has six cards,
// so place 5 is the card just dealt; the card above it was already open, and that move turns
// nothing up.
inline Game playedGame()
{
    Game game;
    game.moveRun(1, 1, 0); // the ace completes column 0's run and column 1 turns its card up
    game.completeRun(0);
    game.dealStock();
    game.lineUp(3);
    game.moveRun(4, 5, 6);
    game.dealStock();
    return game;
}

} // namespace spidergame
