/*
 * Checks the saving of Solitaire tables and undo stacks. The kind passed to savePosInfo_Solitaire
 * picks one of three table files, for the game in progress and two retry tables, and all three are
 * read at start-up. Only the game in progress brings counters and face-up cards with it. The undo
 * stack has its own file, read on request by loadUndoInfo_Solitaire, which returns no value if the
 * file is missing or refused. A refused file is moved to a .bad name and its whole content is
 * dropped.
 */
#include "test_game_control_fixture.h"
#include "test_persist_tables.h"
#include <filesystem>

#include "persist/SolitaireSaveFormat.h"

namespace {

using SolitaireSaveTest = GameControlTest;

// Compares card values cell by cell, over 4 by 13 home cells, 7 by 22 field cells and both decks.
// Counters and faces are not part of the comparison.
bool sameTable(const PosInfo_Solitaire& a, const PosInfo_Solitaire& b)
{
    for (int pile = 0; pile < 4; ++pile) {
        for (int level = 0; level < 13; ++level) {
            if (!a.m_CHomeCell[pile][level]->isEqualCardInfo(b.m_CHomeCell[pile][level].get())) {
                return false;
            }
        }
    }
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 22; ++row) {
            if (!a.m_CFieldCell[column][row]->isEqualCardInfo(b.m_CFieldCell[column][row].get())) {
                return false;
            }
        }
    }
    const auto sameDeck = [](const auto& x, const auto& y) {
        // Given both end iterators, std::equal treats decks of different length as unequal instead
        // of reading past the shorter one.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
            [](const auto& p, const auto& q) { return p->isEqualCardInfo(q.get()); });
    };
    return sameDeck(a.m_aDisDeck, b.m_aDisDeck) && sameDeck(a.m_aEnDeck, b.m_aEnDeck);
}

// The scene's pictures: the last card of each column shows its face.
hGameControl::FaceQuery lastCardsFaceUp(const PosInfo_Solitaire& table)
{
    // The table is captured by reference and searched on each call, so it must outlive the
    // returned query.
    return [&table](const CardInfo_Solitaire& card) {
        for (const auto& column : table.m_CFieldCell) {
            for (int row = 0; row < 22; ++row) {
                // Row 21 has no cell below it, and testing that first keeps the lookup of row + 1
                // inside the column. Elsewhere a card is last when the next cell holds no card.
                const bool last = row == 21 || !column[row + 1]->isCardInfo();
                if (column[row]->isEqualCardInfo(&card)) {
                    return last;
                }
            }
        }
        // Cards outside the columns, on the home cells or in the decks, count as face down.
        return false;
    };
}

TEST_F(SolitaireSaveTest, GameInProgressRoundTripsWithFacesAndCounters)
{
    const auto table = testtables::solitaireTable(7);
    control().savePosInfo_Solitaire(
        eSaveKind_NowClassicMode_Solitaire, table.get(), 321, 45, 6, lastCardsFaceUp(*table));
    const auto file = readPlist("SaveKind_NowClassicMode_Solitaire.plist");
    EXPECT_EQ(value(file, "time"), "321");
    EXPECT_EQ(value(file, "move"), "45");
    EXPECT_EQ(value(file, "undo"), "6");
    EXPECT_EQ(value(file, "m_CHomeCell[1][1]"), "1,1");
    EXPECT_EQ(value(file, "m_CHomeCell[3][12]"), "-1,-1");
    EXPECT_EQ(value(file, "m_CFieldCell[6][21]"), "-1,-1");
    // A face-up card is written a second time, under the same column and row. Column 6 ends at row
    // 6, so that card has an entry and the covered one at row 5 has none.
    EXPECT_EQ(value(file, "FrontFlipInfo[6][6]"), value(file, "m_CFieldCell[6][6]"));
    EXPECT_EQ(file.count("FrontFlipInfo[6][5]"), 0u);
    EXPECT_EQ(value(file, "m_aEnDeck[2]"),
        std::to_string(table->m_aEnDeck[2]->m_suit) + "," + std::to_string(table->m_aEnDeck[2]->m_number));

    restart();
    hGameControl& loaded = control();
    EXPECT_TRUE(sameTable(*loaded.m_pNowClassic_Solitaire, *table));
    EXPECT_EQ(loaded.m_savedTime_Solitaire, 321);
    EXPECT_EQ(loaded.m_savedMove_Solitaire, 45);
    EXPECT_EQ(loaded.m_savedUndo_Solitaire, 6);
    ASSERT_EQ(loaded.m_pFrontFlipCards.size(), 7u);
    EXPECT_TRUE(loaded.m_pFrontFlipCards[6]->isEqualCardInfo(table->m_CFieldCell[6][6].get()));
    EXPECT_TRUE(loaded.isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire));
}

TEST_F(SolitaireSaveTest, RetryFilesHoldTheTableOnly)
{
    const auto table = testtables::solitaireTable(8);
    control().savePosInfo_Solitaire(eSaveKind_RetryStageMode_Solitaire, table.get(), 0, 0, 0, lastCardsFaceUp(*table));
    const auto file = readPlist("SaveKind_RetryStageMode_Solitaire.plist");
    // 52 home cells and 154 field cells are written even when empty, plus one key for each deck
    // card. That leaves no room for counters or faces, although a face query was passed.
    EXPECT_EQ(file.size(), 52u + 154u + table->m_aDisDeck.size() + table->m_aEnDeck.size());
    EXPECT_TRUE(sameTable(*control().m_pRetryStage_Solitaire, *table)) << "the copy in memory follows the save";
    EXPECT_NE(control().m_pRetryStage_Solitaire.get(), table.get());

    restart();
    EXPECT_TRUE(sameTable(*control().m_pRetryStage_Solitaire, *table));
    EXPECT_FALSE(control().isPosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire));
}

TEST_F(SolitaireSaveTest, DecksAreWrittenUpToFiftyTwoCards)
{
    auto table = PosInfo_Solitaire::create();
    // 4 and 13 share no factor, so indices 0 to 51 give 52 different cards, and 52 to 59 repeat
    // the first eight. The encoder alone stops at 52 keys; the save further down refuses the
    // table.
    for (int index = 0; index < 60; ++index) {
        table->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(index % 4, index % 13));
    }
    const auto encoded = persist::encodeSolitaireTable(*table);
    EXPECT_EQ(encoded.count("m_aEnDeck[51]"), 1u);
    EXPECT_EQ(encoded.count("m_aEnDeck[52]"), 0u);
    // Sixty cards are not one deck: such a table never reaches the disk.
    control().savePosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire, table.get(), 0, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(path("SaveKind_RetryClassicMode_Solitaire.plist")));
}

TEST_F(SolitaireSaveTest, StartUpReadsTheGameInProgressLastSoItsFacesSurvive)
{
    // Each table read empties the face list first; the retry tables have no faces.
    const auto table = testtables::solitaireTable(9);
    control().savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, table.get(), 10, 2, 0, lastCardsFaceUp(*table));
    control().savePosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire, table.get(), 0, 0, 0);
    control().savePosInfo_Solitaire(eSaveKind_RetryStageMode_Solitaire, table.get(), 0, 0, 0);
    restart();
    EXPECT_EQ(control().m_pFrontFlipCards.size(), 7u);
    EXPECT_EQ(control().m_savedTime_Solitaire, 10);
}

TEST_F(SolitaireSaveTest, OnlyTheGameInProgressSetsTheSavedCounters)
{
    const auto table = testtables::solitaireTable(13);
    control().savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, table.get(), 21, 7, 1, lastCardsFaceUp(*table));
    for (const _saveGameDataKind retry : {eSaveKind_RetryStageMode_Solitaire, eSaveKind_RetryClassicMode_Solitaire}) {
        // The zeros would replace 21, 7 and 1 in memory if the save did not look at the kind
        // first.
        control().savePosInfo_Solitaire(retry, table.get(), 0, 0, 0);
        EXPECT_EQ(control().m_savedTime_Solitaire, 21) << retry;
        EXPECT_EQ(control().m_savedMove_Solitaire, 7) << retry;
        EXPECT_EQ(control().m_savedUndo_Solitaire, 1) << retry;
    }
}

TEST_F(SolitaireSaveTest, ClearingIsNotDeleting)
{
    const auto table = testtables::solitaireTable(10);
    control().savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, table.get(), 5, 1, 0);
    const auto undo = testtables::solitaireUndo({1, 2});
    control().saveUndoInfo_Solitaire(&undo);
    // Empties the table file and the undo file in one call. Both stay on disk as plists without
    // keys.
    control().removeDataFile_Solitaire();

    EXPECT_TRUE(fileExists("SaveKind_NowClassicMode_Solitaire.plist"));
    EXPECT_TRUE(readPlist("SaveKind_NowClassicMode_Solitaire.plist").empty());
    EXPECT_TRUE(readPlist("SaveUndo_Solitaire.plist").empty());
    EXPECT_FALSE(control().isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire));
    // The table in memory is therefore no sign of a saved game; isPosInfo_Solitaire is the call
    // that tells.
    EXPECT_TRUE(sameTable(*control().m_pNowClassic_Solitaire, *table)) << "the copy in memory stays";
    // An emptied file gives an empty stack, while a missing one, tested at the end, gives no value
    // at all.
    const auto loaded = control().loadUndoInfo_Solitaire();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->empty());

    // Clearing a file that is not there creates nothing.
    control().removeUndoInfo_Solitaire();
    engine::Files::remove(path("SaveUndo_Solitaire.plist"));
    control().removeUndoInfo_Solitaire();
    EXPECT_FALSE(fileExists("SaveUndo_Solitaire.plist"));
    EXPECT_FALSE(control().loadUndoInfo_Solitaire().has_value());
}

TEST_F(SolitaireSaveTest, UndoKeyFamiliesAndLengths)
{
    // Three entries of 1, 3 and 2 records make six keys in each of the two families, so 12 in the
    // file.
    const auto stack = testtables::solitaireUndo({1, 3, 2});
    control().saveUndoInfo_Solitaire(&stack);
    const auto file = readPlist("SaveUndo_Solitaire.plist");
    EXPECT_EQ(file.size(), 12u);
    for (const char* family : {"m_aACardPostionInfo", "m_aBCardPostionInfo"}) {
        for (const auto& [entry, index] :
            std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}) {
            EXPECT_EQ(
                file.count(std::string(family) + "[" + std::to_string(entry) + "][" + std::to_string(index) + "]"), 1u)
                << family << entry << index;
        }
    }
    const auto* first = stack[1]->recordA<CardMoveInfo_Solitaire>(2);
    // The fields are suit, number, column, row, open flag and cell type. The closing 4 is the type
    // of a field cell.
    EXPECT_EQ(value(file, "m_aACardPostionInfo[1][2]"),
        std::to_string(first->m_suit) + "," + std::to_string(first->m_number) + "," + std::to_string(first->m_nCellX)
            + "," + std::to_string(first->m_nCellY) + "," + (first->m_bOpen ? "1" : "0") + ",4");

    const auto loaded = control().loadUndoInfo_Solitaire();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 3u);
    for (std::size_t entry = 0; entry < 3; ++entry) {
        const auto& original = *stack[entry];
        const auto& read = *(*loaded)[entry];
        ASSERT_EQ(read.m_aACardPostionInfo.size(), original.m_aACardPostionInfo.size());
        ASSERT_EQ(read.m_aBCardPostionInfo.size(), original.m_aBCardPostionInfo.size());
        for (std::size_t index = 0; index < original.m_aACardPostionInfo.size(); ++index) {
            const auto* a = read.recordA<CardMoveInfo_Solitaire>(index);
            const auto* b = read.recordB<CardMoveInfo_Solitaire>(index);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(a->m_nCellY, original.recordA<CardMoveInfo_Solitaire>(index)->m_nCellY);
            EXPECT_EQ(a->m_bOpen, original.recordA<CardMoveInfo_Solitaire>(index)->m_bOpen);
            // A deck has no columns, so its records carry -1 there, and loading must let that
            // through.
            EXPECT_EQ(b->m_eCellType, eCellType_EnDeck);
            EXPECT_EQ(b->m_nCellX, -1);
        }
    }
}

TEST_F(SolitaireSaveTest, AnEmptyUndoEntryDoesNotCutOffTheOnesAfterIt)
{
    // With the null added, the stack is two records, null, none, one record. Both empty places are
    // skipped and the last entry loads as number 1. Freecell saving differs: it stops at the first
    // null.
    auto stack = testtables::solitaireUndo({2, 0, 1});
    stack.insert(stack.begin() + 1, nullptr);
    control().saveUndoInfo_Solitaire(&stack);
    const auto loaded = control().loadUndoInfo_Solitaire();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_EQ((*loaded)[1]->m_aACardPostionInfo.size(), 1u);
    control().saveUndoInfo_Solitaire(nullptr);
    EXPECT_EQ(control().loadUndoInfo_Solitaire()->size(), 2u) << "a null stack writes nothing";
}

struct BadTableCase {
    const char* name;
    const char* key;
    const char* value;
};

// Each case changes one entry of a valid table. An empty cell is -1,-1, so a real suit with number
// -1 is neither a card nor empty and is refused.
const BadTableCase kBadTables[] = {
    {"a suit out of range", "m_CFieldCell[0][0]", "4,1"},
    {"a number out of range", "m_CFieldCell[3][1]", "2,13"},
    {"a card twice", "m_aDisDeck[0]", "1,1"},
    {"a negative number on a real suit", "m_CHomeCell[0][0]", "0,-1"},
};

TEST_F(SolitaireSaveTest, ATableWithABadCardIsNoSavedGameAndIsKeptAside)
{
    for (const auto& c : kBadTables) {
        const auto table = testtables::solitaireTable(11);
        control().savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, table.get(), 33, 3, 3);
        auto file = readPlist("SaveKind_NowClassicMode_Solitaire.plist");
        file[c.key] = c.value;
        writePlist("SaveKind_NowClassicMode_Solitaire.plist", file);
        restart();
        // The table object is still there after a refusal, just without cards, and the valid time
        // of 33 is dropped with it.
        EXPECT_EQ(control().m_pNowClassic_Solitaire->cardCount(), 0) << c.name;
        EXPECT_EQ(control().m_savedTime_Solitaire, 0) << c.name;
        EXPECT_FALSE(control().isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire)) << c.name;
        EXPECT_TRUE(fileExists("SaveKind_NowClassicMode_Solitaire.plist.bad")) << c.name;
        engine::Files::remove(path("SaveKind_NowClassicMode_Solitaire.plist.bad"));
    }
}

TEST_F(SolitaireSaveTest, AMissingKeyEndsItsColumnAndTheDeckThenFailsTheCheck)
{
    const auto table = testtables::solitaireTable(12);
    control().savePosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire, table.get(), 0, 0, 0);
    auto file = readPlist("SaveKind_RetryClassicMode_Solitaire.plist");
    // Reading column 6 stops at the gap, so its cards from row 3 down are lost. The table then
    // holds fewer than 52 cards and is refused as a whole.
    file.erase("m_CFieldCell[6][3]");
    writePlist("SaveKind_RetryClassicMode_Solitaire.plist", file);
    restart();
    EXPECT_EQ(control().m_pRetryClassic_Solitaire->cardCount(), 0);
    EXPECT_TRUE(fileExists("SaveKind_RetryClassicMode_Solitaire.plist.bad"));
}

TEST_F(SolitaireSaveTest, AnUndoRecordOffTheTableDropsTheUndoFile)
{
    // The last field, the cell type, decides the limits. Type 4 allows columns 0 to 6 and rows 0
    // to 21, so 7 and 22 fail; type 1 has four piles, so 4 fails; type 2 is a deck, where place 52
    // fails. Type 6 and suit 5 do not exist.
    const char* badRecords[]
        = {"0,0,7,0,1,4", "0,0,0,22,1,4", "0,0,4,0,1,1", "0,0,0,0,1,6", "5,0,0,0,1,4", "0,0,3,52,1,2"};
    for (const char* record : badRecords) {
        const auto stack = testtables::solitaireUndo({2, 2});
        control().saveUndoInfo_Solitaire(&stack);
        auto file = readPlist("SaveUndo_Solitaire.plist");
        // Only the last of the four B records is spoiled, yet the entire stack is refused.
        file["m_aBCardPostionInfo[1][1]"] = record;
        writePlist("SaveUndo_Solitaire.plist", file);
        EXPECT_FALSE(control().loadUndoInfo_Solitaire().has_value()) << record;
        EXPECT_TRUE(fileExists("SaveUndo_Solitaire.plist.bad")) << record;
        engine::Files::remove(path("SaveUndo_Solitaire.plist.bad"));
    }
}

TEST_F(SolitaireSaveTest, DeckRecordsAreKeptWhateverTheirUnusedColumn)
{
    // One deck record has column 0 and the other -1, and both load: for a deck the column has no
    // meaning and must not cause a refusal.
    writePlist("SaveUndo_Solitaire.plist",
        {{"m_aACardPostionInfo[0][0]", "2,5,0,3,0,3"}, {"m_aBCardPostionInfo[0][0]", "2,5,-1,-1,1,2"}});
    const auto loaded = control().loadUndoInfo_Solitaire();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ((*loaded)[0]->recordA<CardMoveInfo_Solitaire>(0)->m_eCellType, eCellType_DisDeck);
    EXPECT_FALSE(fileExists("SaveUndo_Solitaire.plist.bad"));
}

TEST(SolitaireSaveFormat, ShortValuesReadMissingFieldsAsZero)
{
    // A missing number reads as 0, which is a real card number, so "3" becomes card 3,0. In the
    // deck, suit -1 ends the list whatever number follows it. The decoder returns this table
    // although it is far from a full deck.
    const auto decoded = persist::decodeSolitaireTable(
        {{"m_CHomeCell[0][0]", "0"}, {"m_aDisDeck[0]", "3"}, {"m_aDisDeck[1]", "-1,4"}});
    EXPECT_EQ(decoded.table->m_CHomeCell[0][0]->m_number, 0);
    ASSERT_EQ(decoded.table->m_aDisDeck.size(), 1u) << "a stock entry of suit -1 ends the stock";
    EXPECT_EQ(decoded.table->m_aDisDeck[0]->m_suit, 3);
    EXPECT_EQ(decoded.table->m_aDisDeck[0]->m_number, 0);
    EXPECT_EQ(decoded.counters.time, 0);
}

} // namespace
