/*
 * Checks how Spider tables and undo stacks are written to plist files and read back. A typical
 * table test saves through control(), inspects or edits the file on disk, calls restart() and then
 * looks at the copies control() holds, so an edit must come before the restart. Undo stacks are
 * read on request by loadUndoInfo_Spider and need no restart. Files with values out of range are
 * expected to load nothing and to turn up under the same name with .bad added.
 */
#include "test_game_control_fixture.h"
#include "test_persist_tables.h"

#include "persist/SpiderSaveFormat.h"

namespace {

using SpiderSaveTest = GameControlTest;

// Compares rows in order, by card and by face. Sizes and counts are checked first, so one index
// can be used on both sides.
bool sameRows(const std::vector<engine::RefPtr<CardRowInfo>>& a, const std::vector<engine::RefPtr<CardRowInfo>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t row = 0; row < a.size(); ++row) {
        if (a[row]->count() != b[row]->count()) {
            return false;
        }
        for (int place = 0; place < a[row]->count(); ++place) {
            const auto* x = a[row]->getCardInfo(place);
            const auto* y = b[row]->getCardInfo(place);
            if (!x->isEqualCardInfo(y) || x->m_bOpen != y->m_bOpen) {
                return false;
            }
        }
    }
    return true;
}

bool sameTable(const PosInfo_Spider& a, const PosInfo_Spider& b)
{
    // Copied into vectors because sameRows takes vectors; the home and deck rows can be passed as
    // they are.
    const std::vector<engine::RefPtr<CardRowInfo>> columnsA(a.m_CFieldCell.begin(), a.m_CFieldCell.end());
    const std::vector<engine::RefPtr<CardRowInfo>> columnsB(b.m_CFieldCell.begin(), b.m_CFieldCell.end());
    return sameRows(columnsA, columnsB) && sameRows(a.m_aHomeCell, b.m_aHomeCell)
        && sameRows(a.m_aDeckCell, b.m_aDeckCell);
}

TEST_F(SpiderSaveTest, GameInProgressRoundTripsWithItsFourCounters)
{
    auto table = testtables::spiderTable(2, 3);
    // Column 0 ends in an open card while column 1 keeps a closed one, so both faces pass through
    // the file.
    table->m_CFieldCell[0]->lastCardInfo()->m_bOpen = true;
    // The four numbers are time, moves, score and level, in the order the checks after the restart
    // read them back.
    control().savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, table.get(), 400, 80, 420, 2);
    const auto file = readPlist("SaveKind_NowClassicMode_Spider.plist");
    EXPECT_EQ(value(file, "lv"), "2");
    EXPECT_EQ(value(file, "score"), "420");
    const auto* top = table->m_CFieldCell[4]->getCardInfo(0);
    // A card is stored as identity, suit, number and face; the final 0 stands for a closed card.
    EXPECT_EQ(value(file, "m_CFieldCell[4][0]"),
        std::to_string(top->m_cardId) + "," + std::to_string(top->m_suit) + "," + std::to_string(top->m_number) + ",0");
    EXPECT_FALSE(table->m_CFieldCell[1]->lastCardInfo()->m_bOpen) << "only retry saves turn the last cards up";

    restart();
    const hGameControl& loaded = control();
    ASSERT_NE(loaded.m_pNowClassic_Spider, nullptr);
    EXPECT_TRUE(sameTable(*loaded.m_pNowClassic_Spider, *table));
    EXPECT_EQ(loaded.m_savedTime_Spider, 400);
    EXPECT_EQ(loaded.m_savedMove_Spider, 80);
    EXPECT_EQ(loaded.m_savedScore_Spider, 420);
    EXPECT_EQ(loaded.m_savedLevel_Spider, 2);
    EXPECT_EQ(loaded.m_pRetryClassic_Spider, nullptr);
}

TEST_F(SpiderSaveTest, AGameInProgressWithoutLvLoadsNothing)
{
    const auto table = testtables::spiderTable(1, 4);
    control().savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, table.get(), 10, 2, 500, 1);
    auto file = readPlist("SaveKind_NowClassicMode_Spider.plist");
    // Only lv is taken out and the cards stay in the file, so its absence alone must make the
    // loader ignore the table and the other counters.
    file.erase("lv");
    writePlist("SaveKind_NowClassicMode_Spider.plist", file);
    restart();
    EXPECT_EQ(control().m_pNowClassic_Spider, nullptr) << "its cards are there, but nothing is taken";
    EXPECT_EQ(control().m_savedTime_Spider, 0);
    EXPECT_EQ(control().m_savedScore_Spider, 0);
}

TEST_F(SpiderSaveTest, ALevelOutsideOneToThreeIsABadFile)
{
    const auto table = testtables::spiderTable(3, 5);
    control().savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, table.get(), 10, 2, 500, 3);
    auto file = readPlist("SaveKind_NowClassicMode_Spider.plist");
    // Levels run from 1 to 3, so 4 is the first value past the end. The level then reads 1 after
    // the restart, not 0 as time and score do when nothing is loaded.
    file["lv"] = "4";
    writePlist("SaveKind_NowClassicMode_Spider.plist", file);
    restart();
    EXPECT_EQ(control().m_pNowClassic_Spider, nullptr);
    EXPECT_EQ(control().m_savedLevel_Spider, 1);
    EXPECT_TRUE(fileExists("SaveKind_NowClassicMode_Spider.plist.bad"));
}

TEST_F(SpiderSaveTest, RetrySavesTurnTheLastCardOfEveryColumnUp)
{
    auto table = testtables::spiderTable(1, 6);
    // Column 7 empty, its cards on column 8, so the deck stays whole.
    for (const auto& card : table->m_CFieldCell[7]->m_pCards) {
        table->m_CFieldCell[8]->addCardInfo(card.get());
    }
    // Emptied only after the loop, which walks this column's own cards.
    table->m_CFieldCell[7]->removeAllCardInfo();
    // The save turns the cards up in the very table it is given: the checks below read table
    // itself, and the stored copy is compared with it at the end.
    control().savePosInfo_Spider(eSaveKind_RetryStageMode_Spider, table.get());
    for (int column = 0; column < 10; ++column) {
        // front() and back() need a card, and column 7 has none.
        if (column == 7) {
            continue;
        }
        const auto& cards = table->m_CFieldCell[column]->m_pCards;
        EXPECT_TRUE(cards.back()->m_bOpen) << column;
        EXPECT_FALSE(cards.front()->m_bOpen) << column;
    }
    const auto file = readPlist("SaveKind_RetryStageMode_Spider.plist");
    EXPECT_EQ(file.count("lv"), 0u);
    // An empty column leaves no key behind.
    EXPECT_EQ(file.count("m_CFieldCell[7][0]"), 0u);
    // Column 0 holds six cards, so row 5 is its last and must be stored with face 1.
    const std::string last = value(file, "m_CFieldCell[0][5]");
    EXPECT_EQ(last.substr(last.size() - 2), ",1");
    ASSERT_NE(control().m_pRetryStage_Spider, nullptr) << "made on the first save";
    EXPECT_TRUE(sameTable(*control().m_pRetryStage_Spider, *table));
}

TEST_F(SpiderSaveTest, RemovingTheDataFileDropsTheCopiesAndClearsThreeFiles)
{
    const auto table = testtables::spiderTable(2, 7);
    control().savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, table.get(), 10, 2, 500, 2);
    control().savePosInfo_Spider(eSaveKind_RetryClassicMode_Spider, table.get());
    control().savePosInfo_Spider(eSaveKind_RetryStageMode_Spider, table.get());
    const auto undo = testtables::spiderUndo(3);
    control().saveUndoInfo_Spider(&undo);

    control().removeDataFile_Spider();
    EXPECT_EQ(control().m_pNowClassic_Spider, nullptr);
    EXPECT_EQ(control().m_pRetryClassic_Spider, nullptr);
    // The stage retry copy is left alone; only the game in progress and the classic retry are
    // dropped.
    EXPECT_NE(control().m_pRetryStage_Spider, nullptr);
    EXPECT_EQ(control().m_savedLevel_Spider, 1);
    EXPECT_EQ(control().m_savedScore_Spider, 0);
    for (const char* name :
        {"SaveKind_NowClassicMode_Spider.plist", "SaveKind_RetryClassicMode_Spider.plist", "SaveUndo_Spider.plist"}) {
        // The files stay in place without any keys, so finding a file does not prove that a game
        // is stored in it.
        EXPECT_TRUE(fileExists(name)) << name;
        EXPECT_TRUE(readPlist(name).empty()) << name;
    }
    EXPECT_FALSE(control().isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
    EXPECT_TRUE(control().isPosInfo_Spider(eSaveKind_RetryStageMode_Spider));

    // An empty file means two things after a restart: no table at all for the game in progress,
    // but a table of zero cards for the classic retry. A null check on the retry pointer therefore
    // cannot tell a cleared file from a stored game.
    restart();
    EXPECT_EQ(control().m_pNowClassic_Spider, nullptr) << "a cleared game in progress has no counters";
    ASSERT_NE(control().m_pRetryClassic_Spider, nullptr) << "a cleared retry file reads as an empty table";
    EXPECT_EQ(control().m_pRetryClassic_Spider->cardCount(), 0);
}

TEST_F(SpiderSaveTest, UndoRecordsUseTheEightIntegerFormAndRoundTrip)
{
    const auto stack = testtables::spiderUndo(4);
    control().saveUndoInfo_Spider(&stack);
    const auto file = readPlist("SaveUndo_Spider.plist");
    // Entry 2, record 1: the two indexes differ, so a key written with them swapped would be
    // noticed.
    const auto* record = stack[2]->recordA<CardMoveInfo_Spider>(1);
    const std::string open = record->m_bOpen ? "1" : "0";
    // The eight integers are the card's identity, suit, number and face, then a place code, row,
    // index and the face again. Both face fields are expected to hold the record's m_bOpen.
    EXPECT_EQ(value(file, "m_aACardPostionInfo[2][1]"),
        std::to_string(record->m_pCard->m_cardId) + "," + std::to_string(record->m_pCard->m_suit) + ","
            + std::to_string(record->m_pCard->m_number) + "," + open + ",11," + std::to_string(record->m_pPos->m_row)
            + "," + std::to_string(record->m_pPos->m_index) + "," + open);

    const auto loaded = control().loadUndoInfo_Spider();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 4u);
    for (std::size_t entry = 0; entry < 4; ++entry) {
        ASSERT_EQ((*loaded)[entry]->m_aBCardPostionInfo.size(), stack[entry]->m_aBCardPostionInfo.size());
        for (std::size_t index = 0; index < stack[entry]->m_aBCardPostionInfo.size(); ++index) {
            const auto* original = stack[entry]->recordB<CardMoveInfo_Spider>(index);
            const auto* read = (*loaded)[entry]->recordB<CardMoveInfo_Spider>(index);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(read->m_pCard->isEqualCardInfo(original->m_pCard.get()));
            EXPECT_TRUE(read->m_pPos->isEqualInfo(original->m_pPos.get()));
            EXPECT_EQ(read->m_bOpen, original->m_bOpen);
            EXPECT_EQ(read->m_pCard->m_bOpen, original->m_bOpen) << "the fourth integer is the record's face";
        }
    }
}

TEST_F(SpiderSaveTest, TheFourthAndEighthIntegersAreReadIntoTheCardAndTheRecord)
{
    // Written by hand, because a save puts the same face into both fields. Record a has 1 then 0
    // and record b has 0 then 1, so each integer can be traced to what it fills: the fourth the
    // card, the eighth the record. Place code 21 reads as home and -1 as none.
    writePlist("SaveUndo_Spider.plist",
        {{"m_aACardPostionInfo[0][0]", "27,1,1,1,21,3,1,0"}, {"m_aBCardPostionInfo[0][0]", "27,1,1,0,-1,-1,-1,1"}});
    const auto loaded = control().loadUndoInfo_Spider();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 1u);
    const auto* a = (*loaded)[0]->recordA<CardMoveInfo_Spider>(0);
    const auto* b = (*loaded)[0]->recordB<CardMoveInfo_Spider>(0);
    EXPECT_TRUE(a->m_pCard->m_bOpen);
    EXPECT_FALSE(a->m_bOpen);
    EXPECT_EQ(a->m_pPos->m_posKind, ePosData_Home);
    EXPECT_FALSE(b->m_pCard->m_bOpen);
    EXPECT_TRUE(b->m_bOpen);
    EXPECT_EQ(b->m_pPos->m_posKind, ePosData_None);
}

TEST_F(SpiderSaveTest, ATableWithACardTwiceOrOutOfRangeIsKeptAside)
{
    // Each of these replaces one deck card. Spider has 104 cards, numbered here from 0, so 104 is
    // one past the end and -5 lies before the start; suit 4 is past the suits 0 to 3.
    const char* badCards[] = {"104,0,0,0", "13,0,1,0", "20,4,7,0", "-5,0,0,1"};
    for (const char* bad : badCards) {
        const auto table = testtables::spiderTable(3, 8);
        control().savePosInfo_Spider(eSaveKind_RetryClassicMode_Spider, table.get());
        auto file = readPlist("SaveKind_RetryClassicMode_Spider.plist");
        file["m_aDeckCell[0][0]"] = bad;
        writePlist("SaveKind_RetryClassicMode_Spider.plist", file);
        restart();
        EXPECT_EQ(control().m_pRetryClassic_Spider, nullptr) << bad;
        EXPECT_TRUE(fileExists("SaveKind_RetryClassicMode_Spider.plist.bad")) << bad;
        // Removed so that the next round cannot pass on the file this one left behind.
        engine::Files::remove(path("SaveKind_RetryClassicMode_Spider.plist.bad"));
    }
    // The same identity twice.
    const auto table = testtables::spiderTable(1, 9);
    control().savePosInfo_Spider(eSaveKind_RetryClassicMode_Spider, table.get());
    auto file = readPlist("SaveKind_RetryClassicMode_Spider.plist");
    // Puts the second card of the deck row over the first. The number of cards stays right, so
    // counting them would not show the duplicate.
    file["m_aDeckCell[0][0]"] = value(file, "m_aDeckCell[0][1]");
    writePlist("SaveKind_RetryClassicMode_Spider.plist", file);
    restart();
    EXPECT_EQ(control().m_pRetryClassic_Spider, nullptr);
    EXPECT_TRUE(fileExists("SaveKind_RetryClassicMode_Spider.plist.bad"));
}

TEST_F(SpiderSaveTest, TheCompletedRunMarkerWithoutACardLoads)
{
    // The marker closing a completed run holds an empty card; its place is never used.
    StackGameData::RecordList a{
        CardMoveInfo_Spider::createWithCardMoveInfo(CardInfo_Spider::createWithCardInfo(12, 0, 12, true).get(),
            PosData::createWithPosData(ePosData_Field, 4, 7).get(), true)};
    // Row and index are -1 here although the place is a field one. The loader has to let that
    // through for an empty card, while it refuses real cards placed off the table.
    a.push_back(CardMoveInfo_Spider::createWithCardMoveInfo(
        CardInfo_Spider::create().get(), PosData::createWithPosData(ePosData_Field, -1, -1).get(), true));
    const StackGameData::RecordList b = a;
    const hGameControl::UndoStack stack{StackGameData::createWithUndoData(&a, &b)};
    control().saveUndoInfo_Spider(&stack);
    const auto loaded = control().loadUndoInfo_Spider();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 1u);
    const auto* marker = (*loaded)[0]->recordA<CardMoveInfo_Spider>(1);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->m_pCard->isCardInfo());
    EXPECT_EQ(marker->m_pPos->m_posKind, ePosData_Field);
}

TEST_F(SpiderSaveTest, AnUndoRecordOffTheTableDropsTheUndoFile)
{
    // With home code 21, row 8 is past the eight completed runs, 0 to 7, and index 13 is past the
    // thirteen cards of a run, 0 to 12. Row 10 with code 11 is past the ten columns, and number 5
    // does not go with identity 0, which the other records pair with number 0.
    const char* badRecords[] = {"0,0,0,1,11,10,0,1", "0,0,0,1,21,8,0,1", "0,0,0,1,0,0,10,1", "0,0,0,1,7,0,0,1",
        "0,0,5,1,11,0,0,1", "0,0,0,1,21,0,13,1"};
    for (const char* record : badRecords) {
        // The first record is the same in every round, so the outcome turns on the second.
        writePlist("SaveUndo_Spider.plist",
            {{"m_aACardPostionInfo[0][0]", "1,0,1,1,11,0,0,1"}, {"m_aBCardPostionInfo[0][0]", record}});
        EXPECT_FALSE(control().loadUndoInfo_Spider().has_value()) << record;
        EXPECT_TRUE(fileExists("SaveUndo_Spider.plist.bad")) << record;
        engine::Files::remove(path("SaveUndo_Spider.plist.bad"));
    }
}

} // namespace
