// Every kind of Klondike step applied to a table and then undone, with no scene: the table comes
// back as it was, card for card; and the records each step writes.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "rules/SolitaireMoves.h"
#include "rules/SolitaireRules.h"

namespace {

using Card = std::pair<int, int>; // suit, number; suits 0 and 3 black, 1 and 2 red

// A table in short form. homeHeights says how many cards each suit has at home, counted from the
// ace; in a column row 0 comes first, the card the others lie on.
struct Layout {
    std::vector<int> homeHeights;
    std::vector<std::vector<Card>> columns;
    std::vector<Card> waste; // bottom first
    std::vector<Card> stock; // bottom first
};

// Home and column slots exist from the start and are filled in place, while the decks are lists
// and get a new card for each entry. Height 3 for suit 1 writes numbers 0, 1 and 2 into pile 1.
engine::RefPtr<PosInfo_Solitaire> makeTable(const Layout& layout)
{
    auto table = PosInfo_Solitaire::create();
    for (std::size_t suit = 0; suit < layout.homeHeights.size(); ++suit) {
        for (int level = 0; level < layout.homeHeights[suit]; ++level) {
            table->m_CHomeCell[suit][level]->initWithCardInfo(static_cast<int>(suit), level);
        }
    }
    for (std::size_t column = 0; column < layout.columns.size(); ++column) {
        for (std::size_t row = 0; row < layout.columns[column].size(); ++row) {
            const Card card = layout.columns[column][row];
            table->m_CFieldCell[column][row]->initWithCardInfo(card.first, card.second);
        }
    }
    for (const Card& card : layout.waste) {
        table->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card.first, card.second));
    }
    for (const Card& card : layout.stock) {
        table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card.first, card.second));
    }
    return table;
}

engine::RefPtr<PosInfo_Solitaire> copyOf(const PosInfo_Solitaire& table)
{
    // setPosInfo writes the card values into the new table's own slots, so the snapshot stays as
    // it is while the original is played on.
    auto copy = PosInfo_Solitaire::create();
    copy->setPosInfo(&table);
    return copy;
}

// Empty when both tables hold the same cards in the same places; otherwise where they differ.
std::string difference(const PosInfo_Solitaire& expected, const PosInfo_Solitaire& actual)
{
    std::ostringstream out;
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels; ++level) {
            if (!expected.m_CHomeCell[pile][level]->isEqualCardInfo(actual.m_CHomeCell[pile][level].get())) {
                out << "home " << pile << "," << level << "; ";
            }
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            if (!expected.m_CFieldCell[column][row]->isEqualCardInfo(actual.m_CFieldCell[column][row].get())) {
                out << "field " << column << "," << row << "; ";
            }
        }
    }
    const auto sameDeck = [](const auto& a, const auto& b) {
        // Unequal lengths must end it here, since the loop runs over a and would read past a
        // shorter b. Order counts: the same cards in another order are a different deck.
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (!a[k]->isEqualCardInfo(b[k].get())) {
                return false;
            }
        }
        return true;
    };
    if (!sameDeck(expected.m_aDisDeck, actual.m_aDisDeck)) {
        out << "stock; ";
    }
    if (!sameDeck(expected.m_aEnDeck, actual.m_aEnDeck)) {
        out << "waste; ";
    }
    return out.str();
}

// No card stands in two places.
bool eachCardOnce(const PosInfo_Solitaire& table)
{
    // isCardInfo keeps out the -1, -1 slots, whose values would index outside this array. The
    // cards that remain are expected to have suits 0 to 3 and numbers 0 to 12.
    int seen[4][13] = {};
    const auto count = [&](const CardInfo_Solitaire& card) {
        if (card.isCardInfo()) {
            ++seen[card.m_suit][card.m_number];
        }
    };
    for (const auto& pile : table.m_CHomeCell) {
        for (const auto& card : pile) {
            count(*card);
        }
    }
    for (const auto& column : table.m_CFieldCell) {
        for (const auto& card : column) {
            count(*card);
        }
    }
    for (const auto& card : table.m_aDisDeck) {
        count(*card);
    }
    for (const auto& card : table.m_aEnDeck) {
        count(*card);
    }
    for (const auto& suit : seen) {
        for (const int times : suit) {
            // Zero times is fine, because the layouts hold only part of a deck, 21 cards in
            // kBusyTable; isDeckIntact would refuse them for that.
            if (times > 1) {
                return false;
            }
        }
    }
    return true;
}

engine::RefPtr<StackGameData> entryOf(const SolitaireMoveResult& result)
{
    return StackGameData::createWithUndoData(result.a, result.b);
}

// The line-up sees every card face up except row 0.
bool allButTopFaceUp(int /*column*/, int row)
{
    return row > 0;
}

struct MoveCase {
    const char* name;
    Layout layout;
    SolitaireMove move;
    // What the move leaves at one place, to show it did what it says.
    std::function<bool(const PosInfo_Solitaire&)> moved;
};

// One table that has something to do for most kinds of step: both free aces fit on empty home
// piles, the red 3 at home fits on black 4, and red 9 with black 8 fits on black 10. Column 3 is
// free for a king. No card may occur twice here, or eachCardOnce would fail whatever the move did.
const Layout kBusyTable{
    {1, 3, 0, 0},
    {
        {{0, 1}}, // black 2
        {{3, 12}, {1, 8}, {0, 7}}, // black K (face down), red 9, black 8
        {{0, 9}}, // black 10
        {}, // empty
        {{2, 0}}, // red ace
        {{3, 3}}, // black 4
        {{3, 5}, {1, 9}, {2, 11}, {0, 4}},
    },
    {{1, 12}, {2, 6}, {3, 0}}, // waste: red K, red 7, black ace on top
    {{0, 5}, {2, 3}, {3, 8}}, // stock: black 9 on top
};

} // namespace

// Each kind goes the same way: apply the move to a fresh table, look at one place to see that it
// happened, undo it and compare with the snapshot. Without the look in between, a move that did
// nothing would pass.
TEST(SolitaireMoves, EveryStepUndoneGivesBackTheTableBeforeIt)
{
    using Kind = SolitaireMoveKind;
    Layout recycle = kBusyTable;
    recycle.stock.clear();
    Layout kingOnWaste = kBusyTable;
    // Puts the red king on top of the waste, the only waste card a move can take.
    kingOnWaste.waste = {{3, 0}, {1, 12}};
    // A move lists its kind, the source column or pile, the source row or level, the target column
    // and the number of cards to draw, with -1 for a value the kind does not use.
    const MoveCase cases[] = {
        {"draw one", kBusyTable, {Kind::DrawStock, -1, -1, -1, 1},
            [](const PosInfo_Solitaire& t) { return t.m_aEnDeck.back()->m_number == 8 && t.m_aDisDeck.size() == 2; }},
        {"draw three", kBusyTable, {Kind::DrawStock, -1, -1, -1, 3},
            [](const PosInfo_Solitaire& t) { return t.m_aDisDeck.empty() && t.m_aEnDeck.size() == 6; }},
        {"draw three from a short stock",
            [] {
                Layout l = kBusyTable;
                l.stock = {{0, 5}};
                return l;
            }(),
            {Kind::DrawStock, -1, -1, -1, 3},
            [](const PosInfo_Solitaire& t) { return t.m_aDisDeck.empty() && t.m_aEnDeck.size() == 4; }},
        {"recycle", recycle, {Kind::RecycleWaste},
            [](const PosInfo_Solitaire& t) {
                // The waste is turned over as a whole, so its bottom card, the red king, becomes
                // the top of the stock.
                return t.m_aEnDeck.empty() && t.m_aDisDeck.size() == 3 && t.m_aDisDeck.back()->m_number == 12;
            }},
        {"waste to home", kBusyTable, {Kind::WasteToHome},
            [](const PosInfo_Solitaire& t) { return t.m_CHomeCell[3][0]->isCardInfo() && t.m_aEnDeck.size() == 2; }},
        {"field to home", kBusyTable, {Kind::FieldToHome, 4, 0},
            [](const PosInfo_Solitaire& t) {
                return t.m_CHomeCell[2][0]->isCardInfo() && !t.m_CFieldCell[4][0]->isCardInfo();
            }},
        {"waste king to an empty column", kingOnWaste, {Kind::WasteToField, -1, -1, 3},
            [](const PosInfo_Solitaire& t) { return t.m_CFieldCell[3][0]->m_number == 12; }},
        {"home to field", kBusyTable, {Kind::HomeToField, 1, 2, 5},
            [](const PosInfo_Solitaire& t) {
                // The red 3 leaves level 2 of pile 1 and lands on the black 4, so in row 1 of
                // column 5.
                return t.m_CFieldCell[5][1]->m_suit == 1 && !t.m_CHomeCell[1][2]->isCardInfo();
            }},
        {"field run to field", kBusyTable, {Kind::FieldToField, 1, 1, 2},
            [](const PosInfo_Solitaire& t) {
                // Red 9 and black 8 travel together: column 2 grows from one card to three, column
                // 1 shrinks from three to one.
                return SolitaireRules::columnCount(t, 2) == 3 && SolitaireRules::columnCount(t, 1) == 1;
            }},
        {"single field card to field", kBusyTable, {Kind::FieldToField, 0, 0, 6},
            [](const PosInfo_Solitaire& t) { return SolitaireRules::columnCount(t, 6) == 5; }},
        {"turn up", kBusyTable, {Kind::TurnUp, 1}, [](const PosInfo_Solitaire&) { return true; }},
        {"line-up", kBusyTable, {Kind::LineUp, 6},
            [](const PosInfo_Solitaire& t) { return t.m_CFieldCell[6][0]->m_number == 11; }},
    };
    // Not every case is legal play: black 2 goes onto black 5 in column 6. applyMove carries out
    // the step without asking whether the cards fit.
    for (const MoveCase& c : cases) {
        auto table = makeTable(c.layout);
        const auto before = copyOf(*table);
        const SolitaireMoveResult result = applyMove(*table, c.move, allButTopFaceUp);
        ASSERT_TRUE(result.applied) << c.name;
        // The lists run in pairs: record k of a says where a card was, record k of b where it
        // went.
        EXPECT_EQ(result.a.size(), result.b.size()) << c.name;
        EXPECT_TRUE(c.moved(*table)) << c.name;
        EXPECT_TRUE(eachCardOnce(*table)) << c.name;
        // eachCardOnce finds doubled cards but not lost ones; the count finds those.
        EXPECT_EQ(table->cardCount(), before->cardCount()) << c.name;
        applyUndo(*table, *entryOf(result));
        EXPECT_EQ(difference(*before, *table), "") << c.name;
    }
}

TEST(SolitaireMoves, AStepWithItsTurnUpAppendedIsUndoneWhole)
{
    auto table = makeTable(kBusyTable);
    const auto before = copyOf(*table);
    SolitaireMoveResult step = applyMove(*table, {SolitaireMoveKind::FieldToField, 1, 1, 2});
    ASSERT_TRUE(step.applied);
    const SolitaireMoveResult turn = applyMove(*table, {SolitaireMoveKind::TurnUp, 1});
    // The turn-up came second, so its records must come last: applyUndo works back from the end of
    // the lists, and the king has to be face down again before the run returns on top of it.
    step.a.insert(step.a.end(), turn.a.begin(), turn.a.end());
    step.b.insert(step.b.end(), turn.b.begin(), turn.b.end());
    const auto steps = applyUndo(*table, *entryOf(step));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, SolitaireUndoStep::Kind::FieldFaceDown) << "the turn-up is undone first";
    EXPECT_EQ(difference(*before, *table), "");
}

TEST(SolitaireMoves, MovesWhoseCardsAreNotThereChangeNothing)
{
    using Kind = SolitaireMoveKind;
    Layout empty;
    // On an empty table none of these has a card to take. The last three also name places off the
    // table: Klondike has seven columns and four home piles, so there is no column 9, pile 7 or
    // column 8.
    const SolitaireMove moves[] = {
        {Kind::DrawStock},
        {Kind::RecycleWaste},
        {Kind::WasteToHome},
        {Kind::FieldToHome, 0, 0},
        {Kind::WasteToField, -1, -1, 0},
        {Kind::HomeToField, 0, 0, 0},
        {Kind::FieldToField, 0, 0, 1},
        {Kind::TurnUp, 0},
        {Kind::LineUp, 0},
        {Kind::FieldToField, 9, 0, 1},
        {Kind::HomeToField, 7, 0, 1},
        {Kind::WasteToField, -1, -1, 8},
    };
    for (const SolitaireMove& move : moves) {
        // A new table for each move keeps a wrong change from being reported under the next kind.
        auto table = makeTable(empty);
        const SolitaireMoveResult result = applyMove(*table, move);
        EXPECT_FALSE(result.applied) << static_cast<int>(move.kind);
        EXPECT_TRUE(result.a.empty());
        EXPECT_EQ(difference(*makeTable(empty), *table), "");
    }
    // The stock is not recycled while it still holds cards, and a run does not move onto itself.
    auto busy = makeTable(kBusyTable);
    EXPECT_FALSE(applyMove(*busy, {Kind::RecycleWaste}).applied);
    EXPECT_FALSE(applyMove(*busy, {Kind::FieldToField, 1, 1, 1}).applied);
    EXPECT_EQ(difference(*makeTable(kBusyTable), *busy), "");
}

TEST(SolitaireMoves, RecordsSayWhereEachCardWasAndWentAndTheLineUpKeepsFaces)
{
    auto table = makeTable(kBusyTable);
    const SolitaireMoveResult draw = applyMove(*table, {SolitaireMoveKind::DrawStock});
    ASSERT_EQ(draw.a.size(), 1u);
    // The card is recorded in a as it lay in the stock, face down, and in b as it lies on the
    // waste, face up. Without a count DrawStock draws one card.
    EXPECT_EQ(draw.a[0]->m_eCellType, eCellType_DisDeck);
    EXPECT_FALSE(draw.a[0]->m_bOpen);
    EXPECT_EQ(draw.b[0]->m_eCellType, eCellType_EnDeck);
    EXPECT_TRUE(draw.b[0]->m_bOpen);

    const SolitaireMoveResult run = applyMove(*table, {SolitaireMoveKind::FieldToField, 1, 1, 2});
    ASSERT_EQ(run.a.size(), 2u);
    // Record 1 is the black 8. It was third in column 1 and is now third in column 2, after black
    // 10 and red 9, so both rows are 2 and the column alone differs.
    EXPECT_EQ(run.a[1]->m_nCellX, 1);
    EXPECT_EQ(run.a[1]->m_nCellY, 2);
    EXPECT_EQ(run.b[1]->m_nCellX, 2);
    EXPECT_EQ(run.b[1]->m_nCellY, 2);

    const SolitaireMoveResult lineUp = applyMove(*table, {SolitaireMoveKind::LineUp, 6}, allButTopFaceUp);
    ASSERT_EQ(lineUp.a.size(), 4u);
    // Row k in b[k] means the records follow the new order from the top, while a keeps the old
    // row. The face goes by the old row too: the black 6 lay at row 0 and counts as face down
    // although the queen now takes that place.
    for (std::size_t k = 0; k < lineUp.a.size(); ++k) {
        EXPECT_EQ(lineUp.a[k]->m_bOpen, lineUp.a[k]->m_nCellY > 0) << k;
        EXPECT_EQ(lineUp.b[k]->m_eCellType, eCellType_LineUp) << k;
        EXPECT_EQ(lineUp.b[k]->m_nCellY, static_cast<int>(k)) << k;
    }
}

TEST(SolitaireMoves, UndoOfARecordTellsThePicturesWhatChanged)
{
    using Kind = SolitaireUndoStep::Kind;
    auto table = makeTable(kBusyTable);
    const SolitaireMoveResult home = applyMove(*table, {SolitaireMoveKind::HomeToField, 1, 2, 5});
    const auto steps = applyUndo(*table, *entryOf(home));
    ASSERT_EQ(steps.size(), 1u);
    // Pile 1, level 2 is where the red 3 belongs; no deck is involved, hence the -1.
    EXPECT_EQ(steps[0], (SolitaireUndoStep{Kind::HomeRestored, 1, 2, -1}));

    const SolitaireMoveResult draw = applyMove(*table, {SolitaireMoveKind::DrawStock});
    // The undo above has restored kBusyTable, so the black 9 is drawn again from a stock of three
    // and goes back to index 2, its top.
    EXPECT_EQ(applyUndo(*table, *entryOf(draw)).front(), (SolitaireUndoStep{Kind::StockPush, 3, 8, 2}));

    auto recycled = makeTable([] {
        Layout l = kBusyTable;
        l.stock.clear();
        return l;
    }());
    const SolitaireMoveResult recycle = applyMove(*recycled, {SolitaireMoveKind::RecycleWaste});
    EXPECT_EQ(applyUndo(*recycled, *entryOf(recycle)).front().kind, Kind::RecycleUndone);

    const SolitaireMoveResult toHome = applyMove(*table, {SolitaireMoveKind::WasteToHome});
    EXPECT_EQ(applyUndo(*table, *entryOf(toHome)).front(), (SolitaireUndoStep{Kind::WasteInsert, 3, 0, 2}));
}
