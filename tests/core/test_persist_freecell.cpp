/*
 * Checks that a Freecell game saved through hGameControl comes back after a restart, and that
 * damaged saves come back as no game. The usual path is to build a grid and an undo stack, save
 * them, read or edit the plist on disk, restart, and look at what the new control loaded. Two
 * refusals must be told apart: bad cards or undo records move the file to a .bad name, while a
 * time out of range has it rewritten as an empty game.
 */
#include "test_game_control_fixture.h"
#include "test_persist_tables.h"

#include "model/CardInfo_Freecell.h"
#include "persist/FreecellSaveFormat.h"

#include <limits>

namespace {

using FreecellSaveTest = GameControlTest;

TEST_F(FreecellSaveTest, GameRoundTripsThroughARestart)
{
    const FreecellGrid grid = testtables::freecellGrid(21);
    const auto undo = testtables::freecellUndo(3);
    // The stack length and the last argument are separate numbers: three entries give undocount 3,
    // while the 2 returns as m_savedUndo_Freecell.
    control().gameDataSave_Freecell(grid, &undo, 125, 40, 2);
    const auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
    EXPECT_EQ(value(file, "card[5][0]"), "1,1");
    EXPECT_EQ(value(file, "card[7][19]"), "-1,-1");
    EXPECT_EQ(value(file, "undocount"), "3");
    EXPECT_EQ(value(file, "timecount"), "125");
    // A record is suit, rank, column, row. The suit of -2 in the B record is legal, as all three
    // entries must load again below.
    EXPECT_EQ(engine::plistArray(file, "undoInfoA[2]").value_or(std::vector<std::string>{}),
        std::vector<std::string>{"2,2,2,3"});
    EXPECT_EQ(engine::plistArray(file, "undoInfoB[1]").value_or(std::vector<std::string>{}),
        std::vector<std::string>{"-2,-1,4,0"});

    restart();
    const hGameControl& loaded = control();
    EXPECT_EQ(loaded.m_freecellCardPos, grid);
    EXPECT_EQ(loaded.m_savedTime_Freecell, 125);
    EXPECT_EQ(loaded.m_savedMove_Freecell, 40);
    EXPECT_EQ(loaded.m_savedUndo_Freecell, 2);
    ASSERT_EQ(loaded.m_pFreecellUndo.size(), 3u);
    const auto* record = loaded.m_pFreecellUndo[1]->recordA<CardInfo_Freecell>(0);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->equals(undo[1]->recordA<CardInfo_Freecell>(0)));
}

TEST_F(FreecellSaveTest, CellsAreWrittenAsTruncatedIntegersAndReadBackAsFloats)
{
    const FreecellGrid grid = testtables::freecellGrid(22);
    int column = 0;
    int row = 1;
    // Walks row by row from row 1 until it meets card 2,11; after column 7 the column wraps to 0
    // and the row goes up by one. With no other exit, it needs that card below row 0.
    while (!(grid[column][row] == engine::Vec2(2.0f, 11.0f))) {
        column = (column + 1) % 8;
        row += column == 0 ? 1 : 0;
    }
    control().gameDataSave_Freecell(grid, nullptr, 1, 1, 0);
    const std::string key = "card[" + std::to_string(column) + "][" + std::to_string(row) + "]";
    EXPECT_EQ(value(readPlist("SaveKind_NowClassicMode_Freecell.plist"), key), "2,11");
    restart();
    EXPECT_EQ(control().m_freecellCardPos[column][row], engine::Vec2(2.0f, 11.0f));

    FreecellGrid odd = makeFreecellGrid(kFreecellEmptyCell);
    // These floats form no valid grid, so the encoder is called directly. -0.7 becomes 0, where
    // rounding down would give -1. Casting NaN or 1e30 to int is undefined in C++, so the encoder
    // must pick numbers itself: -2 and 1000.
    odd[0][4] = engine::Vec2(1.9f, -0.7f);
    odd[0][5] = engine::Vec2(std::numeric_limits<float>::quiet_NaN(), 1e30f);
    const auto dictionary = persist::encodeFreecellSave(odd, {}, {});
    EXPECT_EQ(engine::plistString(dictionary, "card[0][4]").value_or(""), "1,0") << "toward zero";
    EXPECT_EQ(engine::plistString(dictionary, "card[0][5]").value_or(""), "-2,1000");
}

TEST_F(FreecellSaveTest, A100HourSaveIsThrownAwayAndRewrittenAsAnEmptyGame)
{
    // 359999 seconds is 99 h 59 min 59 s and is already refused; 359998, tried after the loop,
    // still loads.
    for (const int time : {359999, 400000, -1}) {
        const auto undo = testtables::freecellUndo(2);
        control().gameDataSave_Freecell(testtables::freecellGrid(23), &undo, time, 9, 9);
        restart();
        EXPECT_TRUE(isFreecellNothingSaved(control().m_freecellCardPos)) << time;
        EXPECT_TRUE(control().m_pFreecellUndo.empty()) << time;
        EXPECT_EQ(control().m_savedTime_Freecell, 0) << time;
        // Read after the new control was used, since loading is what writes the empty game. Its
        // -2,-2 cells differ from the -1,-1 of an empty cell in a real game.
        const auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
        EXPECT_EQ(value(file, "timecount"), "0") << time;
        EXPECT_EQ(value(file, "card[0][0]"), "-2,-2") << time;
        EXPECT_FALSE(fileExists("SaveKind_NowClassicMode_Freecell.plist.bad"));
    }
    control().gameDataSave_Freecell(testtables::freecellGrid(24), nullptr, 359998, 9, 9);
    restart();
    EXPECT_EQ(control().m_savedTime_Freecell, 359998);
    EXPECT_FALSE(isFreecellNothingSaved(control().m_freecellCardPos));
}

TEST_F(FreecellSaveTest, WithoutUndocountOnlyTheTimeIsTaken)
{
    control().gameDataSave_Freecell(testtables::freecellGrid(25), nullptr, 77, 12, 3);
    auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
    // Without this key the loader keeps the time but leaves moves, undo count and grid at their
    // defaults, though the file was saved with them.
    file.erase("undocount");
    writePlist("SaveKind_NowClassicMode_Freecell.plist", file);
    restart();
    EXPECT_EQ(control().m_savedTime_Freecell, 77);
    EXPECT_EQ(control().m_savedMove_Freecell, 0);
    EXPECT_EQ(control().m_savedUndo_Freecell, 0);
    EXPECT_TRUE(isFreecellNothingSaved(control().m_freecellCardPos));
}

TEST_F(FreecellSaveTest, RemovingWritesAnEmptyGameThatReadsAsNothingSaved)
{
    const auto undo = testtables::freecellUndo(4);
    control().gameDataSave_Freecell(testtables::freecellGrid(26), &undo, 50, 5, 1);
    // This also clears the copy in memory at once, which removeDataFile_Solitaire does not do for
    // its table.
    control().removeDataFile_Freecell();
    EXPECT_TRUE(isFreecellNothingSaved(control().m_freecellCardPos));
    EXPECT_TRUE(control().m_pFreecellUndo.empty());
    const auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
    EXPECT_EQ(value(file, "undocount"), "0");
    EXPECT_EQ(value(file, "movecount"), "0");
    restart();
    EXPECT_EQ(control().m_freecellCardPos[0][0], kFreecellNothingSaved);
    EXPECT_FALSE(fileExists("SaveKind_NowClassicMode_Freecell.plist.bad"));
}

TEST_F(FreecellSaveTest, SavingItsOwnUndoListKeepsIt)
{
    const auto undo = testtables::freecellUndo(2);
    control().gameDataSave_Freecell(testtables::freecellGrid(27), &undo, 1, 1, 1);
    // Both arguments are the control's own members. Emptying the stored stack before reading the
    // argument would wipe the input and write undocount 0.
    control().gameDataSave_Freecell(control().m_freecellCardPos, &control().m_pFreecellUndo, 2, 2, 2);
    EXPECT_EQ(control().m_pFreecellUndo.size(), 2u);
    EXPECT_EQ(value(readPlist("SaveKind_NowClassicMode_Freecell.plist"), "undocount"), "2");
}

TEST_F(FreecellSaveTest, UndoEntriesStopAtTheFirstNull)
{
    auto undo = testtables::freecellUndo(3);
    // The stack is now entry, null, entry, entry. Saving stops at index 1, so the two valid
    // entries behind the null are dropped.
    undo.insert(undo.begin() + 1, nullptr);
    control().gameDataSave_Freecell(testtables::freecellGrid(28), &undo, 1, 1, 1);
    EXPECT_EQ(control().m_pFreecellUndo.size(), 1u);
    const auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
    EXPECT_EQ(value(file, "undocount"), "1");
    EXPECT_EQ(file.count("undoInfoA[1]"), 0u);
}

TEST_F(FreecellSaveTest, AnEntryWithAShortBListIsSavedAsTheWholePairsOnly)
{
    // Records of A and B pair up by index. Only pair 0 is whole here, so the second A record is
    // dropped on saving.
    StackGameData::RecordList a{
        CardInfo_Freecell::createWithCardInfo(0, 5, 2, 3), CardInfo_Freecell::createWithCardInfo(0, 4, 2, 4)};
    StackGameData::RecordList b{CardInfo_Freecell::createWithCardInfo(-1, -1, 6, 2)};
    const hGameControl::UndoStack undo{StackGameData::createWithUndoData(&a, &b)};
    control().gameDataSave_Freecell(testtables::freecellGrid(32), &undo, 9, 9, 9);
    const auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
    EXPECT_EQ(engine::plistArray(file, "undoInfoA[0]").value_or(std::vector<std::string>{}).size(), 1u);
    restart();
    ASSERT_EQ(control().m_pFreecellUndo.size(), 1u) << "the save still loads";
    EXPECT_EQ(control().m_pFreecellUndo[0]->m_aACardPostionInfo.size(), 1u);
}

struct BadGridCase {
    const char* name;
    const char* key;
    // A null pointer means the key is erased instead of overwritten.
    const char* value;
};

// Suits run from 0 to 3 and ranks from 0 to 12, so 4,0 and 0,13 lie just outside. Writing 1,1 over
// another cell doubles a card the deck already has.
const BadGridCase kBadGrids[] = {
    {"a card twice", "card[0][0]", "1,1"},
    {"a card missing", "card[0][1]", "-1,-1"},
    {"a suit out of range", "card[3][2]", "4,0"},
    {"a rank out of range", "card[3][2]", "0,13"},
    {"a home cell of the wrong suit", "card[5][0]", "2,1"},
    {"a column cut short", "card[2][2]", nullptr},
};

TEST_F(FreecellSaveTest, AGridThatIsNotFiftyTwoDistinctCardsIsNoSavedGameAndIsKeptAside)
{
    for (const auto& c : kBadGrids) {
        const auto undo = testtables::freecellUndo(2);
        control().gameDataSave_Freecell(testtables::freecellGrid(29), &undo, 60, 6, 6);
        auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
        if (c.value == nullptr) {
            file.erase(c.key);
        } else {
            file[c.key] = c.value;
        }
        writePlist("SaveKind_NowClassicMode_Freecell.plist", file);
        restart();
        EXPECT_TRUE(isFreecellNothingSaved(control().m_freecellCardPos)) << c.name;
        EXPECT_TRUE(control().m_pFreecellUndo.empty()) << c.name;
        EXPECT_EQ(control().m_savedTime_Freecell, 0) << c.name;
        EXPECT_FALSE(fileExists("SaveKind_NowClassicMode_Freecell.plist")) << c.name;
        EXPECT_TRUE(fileExists("SaveKind_NowClassicMode_Freecell.plist.bad")) << c.name;
        // If it stayed, the next case could pass its .bad check without any refusal.
        engine::Files::remove(path("SaveKind_NowClassicMode_Freecell.plist.bad"));
    }
}

TEST_F(FreecellSaveTest, AnUndoRecordOffTheGridIsNoSavedGame)
{
    // In order: column 8, row 20, column -1, suit 4, rank 13, suit -3. Each has one field just
    // outside its range, and the A record beside it is valid.
    const char* badRecords[] = {"0,0,8,1", "0,0,0,20", "0,0,-1,1", "4,0,0,1", "0,13,0,1", "-3,0,0,1"};
    for (const char* record : badRecords) {
        control().gameDataSave_Freecell(testtables::freecellGrid(30), nullptr, 60, 6, 6);
        auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
        file["undocount"] = "1";
        file["undoInfoA[0]"] = std::vector<std::string>{"1,2,3,4"};
        file["undoInfoB[0]"] = std::vector<std::string>{record};
        writePlist("SaveKind_NowClassicMode_Freecell.plist", file);
        restart();
        EXPECT_TRUE(isFreecellNothingSaved(control().m_freecellCardPos)) << record;
        EXPECT_TRUE(fileExists("SaveKind_NowClassicMode_Freecell.plist.bad")) << record;
        engine::Files::remove(path("SaveKind_NowClassicMode_Freecell.plist.bad"));
    }
}

TEST_F(FreecellSaveTest, AMissingUndoArrayEndsTheStack)
{
    const auto undo = testtables::freecellUndo(3);
    control().gameDataSave_Freecell(testtables::freecellGrid(31), &undo, 60, 6, 6);
    auto file = readPlist("SaveKind_NowClassicMode_Freecell.plist");
    // Entry 1 now lacks its B half, so loading keeps entry 0 and never reaches entry 2, though
    // undocount still says 3. A missing array shortens the stack; a record out of range voids the
    // save.
    file.erase("undoInfoB[1]");
    writePlist("SaveKind_NowClassicMode_Freecell.plist", file);
    restart();
    EXPECT_EQ(control().m_pFreecellUndo.size(), 1u);
    EXPECT_FALSE(isFreecellNothingSaved(control().m_freecellCardPos));
}

} // namespace
