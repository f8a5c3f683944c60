/*
 * Plays a short scripted Klondike game and checks when an undo stack is accepted for a table, how
 * much of a stack can be kept, and what undoing one entry does. Game holds the table, the faces
 * and the stack, and its step methods update them together, so the stack tells exactly how the
 * table came about. playedGame builds the same 32-entry game on each call; a parameterised case
 * then alters one part and compares the answer with the one it states. The last two tests play a
 * single run and call undoSolitaireEntry directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "model/CardMoveInfo_Solitaire.h"
#include "persist/SolitaireUndoFit.h"

namespace {

using persist::SolitaireFieldFaces;
using Records = std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>;

// A Klondike game kept the way the scene keeps it: the table, the faces of its field cards and
// the undo entries each step records. The steps need not be legal moves, only what the game writes.
struct Game {
    engine::RefPtr<PosInfo_Solitaire> table = PosInfo_Solitaire::create();
    // True at [column][row] where the field card is face up. It is kept apart from the table, so a
    // step that moves a field card has to update both; an emptied row goes back to false.
    SolitaireFieldFaces faces{};
    persist::UndoStack undo;
    engine::RefPtr<PosInfo_Solitaire> deal = PosInfo_Solitaire::create();

    // Card k is (k % 4, k / 4): column 0 starts with the ace of suit 0; 24 cards stay in the stock.
    Game()
    {
        int next = 0;
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row <= column; ++row, ++next) {
                table->m_CFieldCell[column][row]->initWithCardInfo(next % 4, next / 4);
            }
        }
        for (; next < 52; ++next) {
            // Card 28 ends up at the front and card 51, (3, 12), at the back, which is where draw
            // takes from.
            table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(next % 4, next / 4));
        }
        faces = persist::dealtSolitaireFaces(*table);
        // Copied after the table is filled and before any step, because this is the state the undo
        // entries must lead back to.
        deal->setPosInfo(table.get());
    }

    // Builds one side of a record pair: a card, its place and its face there. Field cards give
    // column and row, home cards suit and number; stock and waste cards have no such place and
    // give -1, -1.
    static engine::RefPtr<CardMoveInfo_Solitaire> record(
        const CardInfo_Solitaire& card, int x, int y, bool front, _cellType cell)
    {
        return CardMoveInfo_Solitaire::createWithCardMoveInfo(&card, x, y, front, cell);
    }
    // Counts down to the first empty cell, at most 22 rows, so the result is also the row where
    // the next card lands.
    int count(int column) const
    {
        int rows = 0;
        while (rows < 22 && table->m_CFieldCell[column][rows]->isCardInfo()) {
            ++rows;
        }
        return rows;
    }
    // a lists the cards as they were before the step and b the same cards after it, matched by
    // index.
    void push(const Records& a, const Records& b) { undo.push_back(StackGameData::createWithUndoData(a, b)); }
    // The game turns up an exposed card after a move and adds that to the move's entry.
    void turnUpExposed(int column)
    {
        // Has to run after push, because the pair is appended to undo.back(); earlier it would
        // land in the previous step's entry. An empty column or a card already face up adds
        // nothing.
        const int rows = count(column);
        if (rows == 0 || faces[column][rows - 1]) {
            return;
        }
        const CardInfo_Solitaire& card = *table->m_CFieldCell[column][rows - 1];
        undo.back()->m_aACardPostionInfo.push_back(record(card, column, rows - 1, false, eCellType_FieldCell));
        undo.back()->m_aBCardPostionInfo.push_back(record(card, column, rows - 1, true, eCellType_FieldCell));
        faces[column][rows - 1] = true;
    }

    void draw()
    {
        const auto card = table->m_aDisDeck.back();
        table->m_aDisDeck.pop_back();
        table->m_aEnDeck.push_back(card);
        push({record(*card, -1, -1, false, eCellType_DisDeck)}, {record(*card, -1, -1, true, eCellType_EnDeck)});
    }
    void recycle()
    {
        // Reversed so that the cards come up in the same order again: a waste of 51, 49, down to
        // 28 becomes a stock with 28 at the front and 51 at the back.
        table->m_aDisDeck.assign(table->m_aEnDeck.rbegin(), table->m_aEnDeck.rend());
        table->m_aEnDeck.clear();
        // The whole waste moves at once, so the entry is a single pair with an empty card, not one
        // pair per card.
        const auto none = CardInfo_Solitaire::create();
        push({record(*none, -1, -1, false, eCellType_DisDeck)}, {record(*none, -1, -1, true, eCellType_EnDeck)});
    }
    void fieldRun(int from, int row, int to)
    {
        Records a;
        Records b;
        // Both lengths are read before the loop, which changes them. For fieldRun(1, 1, 0) on an
        // empty column 0, base is 0 and end is 2, so row 1 goes to row 0.
        const int base = count(to);
        const int end = count(from);
        for (int k = row; k < end; ++k) {
            auto& cell = *table->m_CFieldCell[from][k];
            const int toRow = base + (k - row);
            table->m_CFieldCell[to][toRow]->setInfo(&cell);
            faces[to][toRow] = true;
            // Both records are made while the cell still holds the card; zeroing it first would
            // leave them without one.
            a.push_back(record(cell, from, k, true, eCellType_FieldCell));
            b.push_back(record(cell, to, toRow, true, eCellType_FieldCell));
            cell.setCardInfoZero();
            faces[from][k] = false;
        }
        push(a, b);
        turnUpExposed(from);
    }
    void fieldHome(int from)
    {
        // The column must hold a card, otherwise row would be -1.
        const int row = count(from) - 1;
        auto& cell = *table->m_CFieldCell[from][row];
        table->m_CHomeCell[cell.m_suit][cell.m_number]->setInfo(&cell);
        push({record(cell, from, row, true, eCellType_FieldCell)},
            {record(cell, cell.m_suit, cell.m_number, true, eCellType_HomeCell)});
        cell.setCardInfoZero();
        faces[from][row] = false;
        turnUpExposed(from);
    }
    // Takes a card back from its home slot to the end of a column. No field card is uncovered, so
    // there is no call to turnUpExposed.
    void homeField(int suit, int number, int to)
    {
        auto& home = *table->m_CHomeCell[suit][number];
        const int row = count(to);
        table->m_CFieldCell[to][row]->setInfo(&home);
        faces[to][row] = true;
        push(
            {record(home, suit, number, true, eCellType_HomeCell)}, {record(home, to, row, true, eCellType_FieldCell)});
        home.setCardInfoZero();
    }
    void wasteField(int to)
    {
        // This handle keeps the card after pop_back, since the field cell and both records still
        // need it. The waste must not be empty.
        const auto card = table->m_aEnDeck.back();
        table->m_aEnDeck.pop_back();
        const int row = count(to);
        table->m_CFieldCell[to][row]->setInfo(card.get());
        faces[to][row] = true;
        push({record(*card, -1, -1, true, eCellType_EnDeck)}, {record(*card, to, row, true, eCellType_FieldCell)});
    }
    void lineUp(int column)
    {
        // Written back highest number first; every card ends face up.
        const int rows = count(column);
        // Sorting by negated number, then row, puts high numbers first and keeps equal ones in row
        // order. In playedGame column 6 holds the numbers 5, 5, 5, 6, 6, 6, 6, so its rows are
        // taken as 3, 4, 5, 6, 0, 1, 2.
        std::vector<std::pair<int, int>> order;
        for (int row = 0; row < rows; ++row) {
            order.emplace_back(-table->m_CFieldCell[column][row]->m_number, row);
        }
        std::sort(order.begin(), order.end());
        // Copies, because the write-back overwrites cells whose cards are still to be placed.
        std::vector<engine::RefPtr<CardInfo_Solitaire>> cards;
        for (int row = 0; row < rows; ++row) {
            const auto& cell = *table->m_CFieldCell[column][row];
            cards.push_back(CardInfo_Solitaire::createWithCardInfo(cell.m_suit, cell.m_number));
        }
        Records a;
        Records b;
        // Recorded in full before any face changes. In that example old row 0 is read at newRow 4;
        // writing in the same loop would already have set faces[6][0] to true.
        for (int newRow = 0; newRow < rows; ++newRow) {
            const int oldRow = order[static_cast<std::size_t>(newRow)].second;
            const auto& card = *cards[static_cast<std::size_t>(oldRow)];
            a.push_back(record(card, column, oldRow, faces[column][oldRow], eCellType_FieldCell));
            b.push_back(record(card, column, newRow, true, eCellType_LineUp));
        }
        for (int newRow = 0; newRow < rows; ++newRow) {
            table->m_CFieldCell[column][newRow]->setInfo(
                cards[static_cast<std::size_t>(order[static_cast<std::size_t>(newRow)].second)].get());
            faces[column][newRow] = true;
        }
        push(a, b);
    }

    bool fits(const PosInfo_Solitaire* against) const
    {
        return persist::solitaireUndoFits(*table, faces, undo, against);
    }
};

// A short game touching every kind of entry the table records.
Game playedGame()
{
    Game game;
    game.draw();
    game.draw();
    game.fieldHome(0); // the ace of suit 0 goes home and empties column 0
    game.fieldRun(1, 1, 0); // exposes and turns up column 1's first card
    game.wasteField(2);
    game.homeField(0, 0, 3);
    game.lineUp(6);
    game.fieldRun(5, 5, 4);
    // Draws the remaining 22 cards. That leaves 23 in the waste, as wasteField took one, and lets
    // recycle start from an empty stock.
    while (!game.table->m_aDisDeck.empty()) {
        game.draw();
    }
    game.recycle();
    game.draw();
    return game;
}

// change alters a freshly played game, againstDeal chooses between passing the deal and null, and
// fits is the expected answer.
struct FitCase {
    const char* name;
    std::function<void(Game&)> change;
    bool againstDeal;
    bool fits;
};

class SolitaireUndoFitTest : public ::testing::TestWithParam<FitCase> { };

TEST_P(SolitaireUndoFitTest, TheStackIsTakenOnlyWhenItBelongsToTheTable)
{
    Game game = playedGame();
    // Checked before the change, so a refusal below comes from the change and not from a table
    // that was unsound already.
    ASSERT_TRUE(persist::isSolitaireTableSound(*game.table, game.faces));
    GetParam().change(game);
    EXPECT_EQ(game.fits(GetParam().againstDeal ? game.deal.get() : nullptr), GetParam().fits);
}

// The table a step behind or ahead of its undo file, as a kill between the two writes leaves it.
void tableOneStepBehind(Game& game)
{
    // A second, identical game with its last draw taken back gives the table one entry earlier.
    // The faces can stay, since a draw touches none.
    Game behind = playedGame();
    behind.undo.pop_back();
    auto& lastDraw = behind.table->m_aEnDeck;
    behind.table->m_aDisDeck.push_back(lastDraw.back());
    lastDraw.pop_back();
    game.table = behind.table;
}

INSTANTIATE_TEST_SUITE_P(Cases, SolitaireUndoFitTest,
    ::testing::Values(FitCase{"theStackAsRecorded", [](Game&) {}, true, true},
        FitCase{"theStackAsRecordedWithoutADeal", [](Game&) {}, false, true},
        FitCase{"noStackAtAll", [](Game& game) { game.undo.clear(); }, false, true},
        FitCase{"aStackOneStepAheadOfTheTable", tableOneStepBehind, false, false},
        FitCase{"aStackOneStepBehindTheTable", [](Game& game) { game.undo.pop_back(); }, true, false},
        FitCase{"aStackThatStopsShortOfTheDeal", [](Game& game) { game.undo.erase(game.undo.begin()); }, true, false},
        FitCase{"anEntryTwice",
            [](Game& game) {
                // Undoing the copy takes card 51, the only one, off the waste, so the original
                // entry finds nothing there to take back.
                const auto newest = game.undo.back();
                game.undo.push_back(newest);
            },
            false, false},
        FitCase{"aRecordOfAnotherCard",
            [](Game& game) {
                // The newest entry draws (3, 12). (12 + 1) % 13 is 0, so its after side now names
                // (3, 0) and the two sides disagree.
                auto* b = game.undo.back()->recordB<CardMoveInfo_Solitaire>(0);
                b->m_number = (b->m_number + 1) % 13;
            },
            false, false},
        FitCase{"aRecordOfNoCardThatExists",
            [](Game& game) {
                // Entry 3 is the run from column 1. Both sides get suit 7, so agreement between
                // them is not enough to accept an entry.
                auto* a = game.undo[3]->recordA<CardMoveInfo_Solitaire>(0);
                auto* b = game.undo[3]->recordB<CardMoveInfo_Solitaire>(0);
                a->m_suit = b->m_suit = 7;
            },
            false, false},
        FitCase{"aRecycleOntoAWasteThatHoldsCards",
            [](Game& game) {
                // Makes the recycle the newest entry while the waste still holds card 51 and gets
                // card 28 as well. A recycle leaves the waste empty, so this table cannot be its
                // result.
                game.undo.pop_back();
                game.table->m_aEnDeck.push_back(game.table->m_aDisDeck.front());
                game.table->m_aDisDeck.erase(game.table->m_aDisDeck.begin());
            },
            false, false},
        FitCase{"aTableWithACardTwice", [](Game& game) { game.table->m_aEnDeck.back()->initWithCardInfo(0, 0); }, false,
            false},
        FitCase{"aHomePileWithAGap",
            [](Game& game) {
                // An empty stack fits a sound table, as noStackAtAll shows, so clearing it leaves
                // the table as the only ground for refusal. Here slot 3 of suit 2 is filled above
                // three empty slots.
                game.undo.clear();
                game.table->m_CHomeCell[2][3]->setInfo(game.table->m_aDisDeck.back().get());
                game.table->m_aDisDeck.pop_back();
            },
            false, false},
        FitCase{"aFaceDownCardBelowAFaceUpOne",
            [](Game& game) {
                game.undo.clear();
                // lineUp left all seven cards of column 6 face up, so turning down rows 5 and 6
                // puts face-down cards after face-up ones.
                game.faces[6][6] = false;
                game.faces[6][0] = true;
                game.faces[6][5] = false;
            },
            false, false},
        FitCase{"anotherDeal",
            [](Game& game) { std::swap(game.deal->m_aDisDeck.front(), game.deal->m_aDisDeck.back()); }, true, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

struct KeepCase {
    const char* name;
    std::function<void(Game&)> change;
    // How many of the newest entries of the changed stack are dropped; -1: all of them.
    int droppedNewest;
    // The deal is known (the retry table).
    bool deal = true;
};

class SolitaireUndoKeepTest : public ::testing::TestWithParam<KeepCase> { };

TEST_P(SolitaireUndoKeepTest, TheStepsThatLeadToTheTableAreKept)
{
    Game game = playedGame();
    GetParam().change(game);
    const std::size_t size = game.undo.size();
    const std::size_t keep = persist::solitaireUndoEntriesToKeep(
        *game.table, game.faces, game.undo, GetParam().deal ? game.deal.get() : nullptr);
    const int dropped = GetParam().droppedNewest;
    EXPECT_EQ(keep, dropped < 0 ? 0 : size - static_cast<std::size_t>(dropped));
    // Undo runs from the newest entry back, so what is kept is the oldest part of the stack,
    // starting at its first entry.
    const persist::UndoStack kept(game.undo.begin(), game.undo.begin() + static_cast<std::ptrdiff_t>(keep));
    if (keep > 0) {
        EXPECT_TRUE(persist::solitaireUndoFits(*game.table, game.faces, kept, nullptr))
            << "every kept step undoes soundly";
    }
    // Only a shortened stack has to reach the deal; a whole one may stop short of it.
    if (dropped > 0) {
        EXPECT_TRUE(persist::solitaireUndoFits(*game.table, game.faces, kept, game.deal.get())) << "back to the deal";
    }
}

// The undo file of a game played on past the table: the steps after the table come on top.
void stackTwoStepsAheadOfTheTable(Game& game)
{
    // Two more steps on an identical game give 34 entries, of which the first 32 lead to this
    // table. Only the stack is handed over; game keeps its own table and faces.
    Game ahead = playedGame();
    ahead.draw();
    ahead.fieldHome(0);
    game.undo = ahead.undo;
}

INSTANTIATE_TEST_SUITE_P(Cases, SolitaireUndoKeepTest,
    ::testing::Values(KeepCase{"theStackAsRecorded", [](Game&) {}, 0},
        KeepCase{"noStackAtAll", [](Game& game) { game.undo.clear(); }, 0},
        KeepCase{"aStackOneStepAheadOfTheTable", tableOneStepBehind, 1},
        KeepCase{"aStackTwoStepsAheadOfTheTable", stackTwoStepsAheadOfTheTable, 2},
        KeepCase{"anEntryTwice",
            [](Game& game) {
                const auto newest = game.undo.back();
                game.undo.push_back(newest);
            },
            1},
        // The newest steps would fit, but what they lead to is not where the stack began.
        KeepCase{"anOldEntryOfAnotherCard",
            [](Game& game) {
                auto* a = game.undo[3]->recordA<CardMoveInfo_Solitaire>(0);
                auto* b = game.undo[3]->recordB<CardMoveInfo_Solitaire>(0);
                a->m_suit = b->m_suit = 7;
            },
            -1},
        // A whole stack that fits is kept even where it does not reach the deal.
        KeepCase{"aStackThatStopsShortOfTheDeal", [](Game& game) { game.undo.erase(game.undo.begin()); }, 0},
        KeepCase{"aStackAheadOfTheTableWithoutTheDeal", stackTwoStepsAheadOfTheTable, -1, false},
        KeepCase{"aTableWithACardTwice", [](Game& game) { game.table->m_aEnDeck.back()->initWithCardInfo(0, 0); }, -1}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

TEST(SolitaireUndoEntryTest, UndoOfAMoveThatTurnedACardUpTurnsItDownAndReturnsTheRun)
{
    Game game;
    // Moves (1, 2) from row 3 onto the ace in column 0. The entry gets a second pair for the card
    // turned up at row 2.
    game.fieldRun(3, 3, 0);
    ASSERT_TRUE(game.faces[3][2]);
    ASSERT_TRUE(persist::undoSolitaireEntry(*game.table, game.faces, *game.undo.back()));
    EXPECT_FALSE(game.faces[3][2]);
    EXPECT_TRUE(game.faces[3][3]);
    EXPECT_TRUE(game.table->m_CFieldCell[3][3]->isEqualCardInfo(game.deal->m_CFieldCell[3][3].get()));
    EXPECT_EQ(game.count(0), 1);
}

TEST(SolitaireUndoEntryTest, AnEntryThatWouldPutACardOntoAnotherIsRefused)
{
    Game game;
    game.fieldRun(3, 3, 0);
    // Column 3 takes another card where the run is to come back.
    game.table->m_CFieldCell[3][3]->setInfo(game.table->m_aDisDeck.back().get());
    // Card 51 leaves the stock so that the table holds it once, and the occupied cell is what
    // stands in the way.
    game.table->m_aDisDeck.pop_back();
    game.faces[3][3] = true;
    EXPECT_FALSE(persist::undoSolitaireEntry(*game.table, game.faces, *game.undo.back()));
}

} // namespace
