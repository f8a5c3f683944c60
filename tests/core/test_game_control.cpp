/*
 * Exercises the game control's start-up, item cool-down and save handling through its single
 * instance, which control() hands out and restart() replaces as a new process would. State passes
 * between runs through files in the writable directory, so tests save, restart and then look at
 * the loaded fields. Time moves only when a test steps the director or calls the tick itself,
 * which makes the counts of seconds exact.
 */
#include "test_game_control_fixture.h"
#include "test_persist_tables.h"

#include <random>

#include <sys/stat.h>

namespace {

class GameControlStartTest : public GameControlTest {
protected:
    // Runs the engine clock in half-second frames, as the scheduler sees it.
    void runSeconds(int seconds)
    {
        // Two frames of 0.5 make a second, and 0.5 is exact in binary, so long runs gather no
        // rounding error: 299 seconds are 598 frames.
        for (int frame = 0; frame < seconds * 2; ++frame) {
            engine::Director::instance().stepFrame(0.5f);
        }
    }
    // Reads the file and not the field in memory, so it shows whether a value was really saved.
    int storedItemNum() { return std::stoi(value(readPlist("etcGameData.txt"), "eSaveKind_ItemNum")); }
};

TEST_F(GameControlStartTest, GameKindOfEveryPlayState)
{
    // The index is the numeric play state: 3 to 6, 8 to 11 and 13 to 16 belong to the three games,
    // and the rest give none. A new state needs an entry here and a higher loop bound below.
    const _cardGameKind expected[] = {
        eCardGame_None,
        eCardGame_None,
        eCardGame_None,
        eCardGame_Solitaire,
        eCardGame_Solitaire,
        eCardGame_Solitaire,
        eCardGame_Solitaire,
        eCardGame_None,
        eCardGame_Freecell,
        eCardGame_Freecell,
        eCardGame_Freecell,
        eCardGame_Freecell,
        eCardGame_None,
        eCardGame_Spider,
        eCardGame_Spider,
        eCardGame_Spider,
        eCardGame_Spider,
    };
    for (int state = 0; state <= 16; ++state) {
        control().m_nowPlayGameKind = static_cast<_nowPlayGameKind>(state);
        EXPECT_EQ(hGameControl::getGameKind(), expected[state]) << "state " << state;
    }
}

TEST_F(GameControlStartTest, NationWordsFollowThePlayersLanguage)
{
    hNetworkMessage::SharedInstance()->m_language = 0;
    // Kept as a copy so that it can be compared after the language changes.
    const std::string english = control().getNationWord(eNationWord_AutoComplete);
    EXPECT_EQ(english, "Do you want to\nauto complete?");
    hNetworkMessage::SharedInstance()->m_language = 3;
    EXPECT_EQ(control().getNationWord(eNationWord_AutoComplete), english) << "traditional Chinese asks in English";
    EXPECT_NE(control().getNationWord(eNationWord_Exit), control().getNationWord(eNationWord_DontMove));
    // A value without a text gives an empty string.
    EXPECT_EQ(control().getNationWord(static_cast<_nationWord>(1)), "");
    EXPECT_EQ(control().getNationWord(eNationWord_GiveupNowGame), control().getNationWord(eNationWord_GiveupNowGame2));
    hNetworkMessage::SharedInstance()->m_language = 1;
    EXPECT_NE(control().getNationWord(eNationWord_AutoComplete), english);
}

TEST_F(GameControlStartTest, ShareInstanceLoadsOnceAndAStartWritesNothing)
{
    hGameControl* first = &control();
    // Changed in memory without a save, so a second load would overwrite the 42 and be noticed.
    first->m_itemNum = 42;
    EXPECT_EQ(&control(), first);
    EXPECT_EQ(control().m_itemNum, 42);
    EXPECT_TRUE(std::filesystem::is_empty(engine::Files::instance().writablePath()));
}

TEST_F(GameControlStartTest, CrossPromotionIndexIsTheFirstDrawBelowTwoToThe31ModuloFive)
{
    for (const std::uint32_t seed : {1u, 2u, 77u, 4096u}) {
        // Seeding has to come before the restart, because the index is drawn while the instance
        // starts.
        engine::seedSharedRandom(seed);
        restart();
        std::mt19937 expected(seed);
        std::uint32_t draw = expected();
        // The generator yields 32 bits, and draws from 2^31 upwards are thrown away and drawn
        // again. A first draw of 0x80000001 is skipped, and a following 7 gives index 2. Any other
        // shared draw earlier in start-up would shift the result.
        while (draw >= 0x80000000u) {
            draw = expected();
        }
        EXPECT_EQ(control().m_crossPromoIndex, static_cast<int>(draw % 5)) << seed;
    }
}

TEST_F(GameControlStartTest, StartUpReadsEveryStoreIntoItsFields)
{
    writeAsset("stageinfotxt/stagedata0.txt", "1,1,1,1,1,1,1,1,-1,-1,-1,-1,300,60,30\n");
    writePlist("GameResultSave0.txt", {{"resultGameCount", "1"}, {"stage[0]", "2,100"}});
    // The first number of an entry is its stars: 3 + 3 makes the 6 expected for this game, while
    // the game without a file stays at 0.
    writePlist("GameResultSave2.txt", {{"resultGameCount", "2"}, {"stage[0]", "3,100"}, {"stage[1]", "3,90"}});
    const auto undo = testtables::freecellUndo(1);
    control().gameDataSave_Freecell(testtables::freecellGrid(5), &undo, 30, 3, 0);
    control().savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, testtables::spiderTable(3, 5).get(), 20, 2, 498, 3);
    control().savePosInfo_Spider(eSaveKind_RetryStageMode_Spider, testtables::spiderTable(1, 6).get());
    // No items together with a remainder above zero is the state in which start-up has to set the
    // clock going by itself.
    control().etcGameData_Save(eSaveKind_ItemNum, 0);
    control().etcGameData_Save(eSaveKind_ItemDelayTime, 120);
    control().savedGame_Save(true);

    restart();
    const hGameControl& loaded = control();
    EXPECT_EQ(loaded.m_pStageList_Freecell.size(), 1u);
    EXPECT_EQ(loaded.m_totalStars, (std::array<int, 3>{2, 0, 6}));
    EXPECT_EQ(loaded.m_stageResults[eCardGame_Spider].size(), 2u);
    EXPECT_EQ(loaded.m_savedTime_Freecell, 30);
    EXPECT_EQ(loaded.m_pFreecellUndo.size(), 1u);
    EXPECT_EQ(loaded.m_savedLevel_Spider, 3);
    ASSERT_NE(loaded.m_pRetryStage_Spider, nullptr);
    EXPECT_EQ(loaded.m_pRetryStage_Spider->cardCount(), 104);
    // This slot was not saved, so it stays null although its neighbour was filled.
    EXPECT_EQ(loaded.m_pRetryClassic_Spider, nullptr);
    EXPECT_EQ(loaded.m_itemNum, 0);
    EXPECT_EQ(loaded.m_itemDelayTime, 120);
    EXPECT_TRUE(loaded.isScheduled(hGameControl::kItemDelayKey)) << "a stored remainder restarts the cool-down";
    EXPECT_TRUE(loaded.m_bSavedGame);
}

TEST_F(GameControlStartTest, ThreeHundredSecondsWithoutItemsGiveExactlyOne)
{
    control().etcGameData_Save(eSaveKind_ItemNum, 0);
    control().m_itemDelayTime = hGameControl::kItemDelaySeconds;
    control().startItemDelay();
    runSeconds(299);
    EXPECT_EQ(control().m_itemNum, 0);
    // One second short of the full wait, which catches a clock that runs fast by a single tick.
    EXPECT_EQ(control().m_itemDelayTime, 1);
    runSeconds(1);
    EXPECT_EQ(control().m_itemNum, 1);
    // The item is stored the moment it arrives, without waiting for another save.
    EXPECT_EQ(storedItemNum(), 1);
    EXPECT_FALSE(control().isScheduled(hGameControl::kItemDelayKey));
    runSeconds(600);
    EXPECT_EQ(control().m_itemNum, 1) << "one item per cool-down";
}

TEST_F(GameControlStartTest, DirectTicksCountDownTheSameWay)
{
    control().m_itemNum = 0;
    control().m_itemDelayTime = 300;
    // Calls the tick without the scheduler, so the counting is checked apart from the clock. The
    // item count is read before each tick: the 300th tick must bring the item and no earlier one.
    for (int tick = 0; tick < 300; ++tick) {
        EXPECT_EQ(control().m_itemNum, 0) << tick;
        control().delayTimeCheck(1.0f);
    }
    EXPECT_EQ(control().m_itemNum, 1);
    EXPECT_EQ(control().m_itemDelayTime, 0);
}

TEST_F(GameControlStartTest, StartingTheCoolDownTwiceKeepsOneClock)
{
    control().m_itemNum = 0;
    control().m_itemDelayTime = 300;
    control().startItemDelay();
    runSeconds(10);
    control().startItemDelay();
    runSeconds(10);
    // Two clocks running side by side would leave 270, and a count begun again would leave 290.
    EXPECT_EQ(control().m_itemDelayTime, 280);
}

TEST_F(GameControlStartTest, TheBackgroundDoesNotCount)
{
    control().m_itemNum = 0;
    control().m_itemDelayTime = 300;
    control().startItemDelay();
    runSeconds(100);
    engine::Director::instance().pause();
    // These frames are stepped while the director is paused. At 1000 seconds they would outlast
    // the remaining 200 many times over if they counted.
    runSeconds(1000);
    engine::Director::instance().resume();
    EXPECT_EQ(control().m_itemDelayTime, 200);
}

TEST_F(GameControlStartTest, ARestartResumesFromTheStoredRemainder)
{
    control().etcGameData_Save(eSaveKind_ItemNum, 0);
    control().m_itemDelayTime = 300;
    control().startItemDelay();
    runSeconds(180);
    // Going to the background stores the remainder; the process then ends.
    control().etcGameData_Save(eSaveKind_ItemDelayTime, control().m_itemDelayTime);
    restart();
    // 300 less the 180 seconds played. Nothing here calls startItemDelay again: the new instance
    // takes up the stored remainder on its own.
    EXPECT_EQ(control().m_itemDelayTime, 120);
    runSeconds(119);
    EXPECT_EQ(control().m_itemNum, 0);
    runSeconds(1);
    EXPECT_EQ(control().m_itemNum, 1);
}

TEST_F(GameControlStartTest, AnItemThatArrivedIsNotCountedDownAgainAfterAKill)
{
    control().etcGameData_Save(eSaveKind_ItemNum, 0);
    control().etcGameData_Save(eSaveKind_ItemDelayTime, 50);
    control().startItemDelay();
    runSeconds(50);
    ASSERT_EQ(control().m_itemNum, 1);
    // No trip through the background: the process is killed here.
    restart();
    EXPECT_EQ(control().m_itemNum, 1);
    // The arrival must store the cleared remainder along with the item. A leftover 50 in the file
    // would start another wait and give a second item for the same one.
    EXPECT_EQ(control().m_itemDelayTime, 0);
    EXPECT_FALSE(control().isScheduled(hGameControl::kItemDelayKey));
}

TEST_F(GameControlStartTest, DestroyingTheInstanceStopsItsCoolDown)
{
    control().m_itemNum = 0;
    control().m_itemDelayTime = 3;
    control().startItemDelay();
    // The tick is still scheduled at this point, so the destruction has to take it off the
    // scheduler. Five seconds outlast the wait of three: a surviving tick would bring the item and
    // write the settings file, which this test otherwise leaves unwritten.
    hGameControl::destroyInstance();
    runSeconds(5);
    EXPECT_FALSE(fileExists("etcGameData.txt")) << "no tick ran on a destroyed instance";
}

} // namespace

TEST_F(GameControlStartTest, ACoolDownSettledFromOutsideGivesNoSecondItem)
{
    hGameControl& game = control();
    game.m_itemNum = 0;
    game.m_itemDelayTime = 120;
    game.startItemDelay();
    // 600 frames of a sixtieth are ten seconds, in steps that are not exact in binary, and the
    // count must still come down by exactly 10.
    for (int frame = 0; frame < 600; ++frame) {
        engine::Director::instance().stepFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(game.m_itemDelayTime, 110);
    // A stage bonus hands out the item and clears the wait while the tick still runs.
    game.etcGameData_Save(eSaveKind_ItemDelayTime, 0);
    game.etcGameData_Save(eSaveKind_ItemNum, 1);
    // Long enough for further ticks. They must find the wait already settled, unschedule
    // themselves and leave the item count at 1.
    for (int frame = 0; frame < 600; ++frame) {
        engine::Director::instance().stepFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(game.m_itemNum, 1);
    EXPECT_FALSE(game.isScheduled(hGameControl::kItemDelayKey));
}

namespace {

TEST_F(GameControlStartTest, AFailedSaveIsToldOnceOnStandardErrorAndAsOneToastPerRun)
{
    control();
    // Empties the record of bridge calls made during start-up, so the count below begins at zero.
    m_bridge->takeCalls();
    const auto toasts = [this] {
        int count = 0;
        // takeCalls hands over the calls and clears them, so each use of this lambda counts what
        // came since the last one. The second use therefore sees the second run alone.
        for (const engine::JavaCall& call : m_bridge->takeCalls()) {
            if (call.method == "doMsgToast") {
                ++count;
                EXPECT_EQ(std::get<std::string>(call.arguments.at(0)), hGameControl::kSaveFailedText);
            }
        }
        return count;
    };
    testing::internal::CaptureStderr();
    // A full disk: every save of the run fails, the values stay in memory.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The fault is armed again before each save, so that each of the three attempts fails.
        engine::Files::setFaultPlan({engine::FileStep::Write, 1, engine::FileFault::Fail});
        control().etcGameData_Save(eSaveKind_ItemNum, 7 + attempt);
    }
    // Another step and another file fail here, and still nothing more is told: the notice is given
    // once per run, not once per file.
    engine::Files::setFaultPlan({engine::FileStep::Rename, 1, engine::FileFault::Fail});
    control().savedGame_Save(true);
    engine::Files::clearFaultPlan();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("etcGameData.txt"), std::string::npos) << told;
    EXPECT_EQ(toasts(), 1);
    // The last attempt set 7 + 2, which stays in memory although it did not reach the disk.
    EXPECT_EQ(control().m_itemNum, 9) << "the game goes on with what it holds";
    EXPECT_FALSE(fileExists("etcGameData.txt"));
    // The next run tells again, once.
    restart();
    testing::internal::CaptureStderr();
    engine::Files::setFaultPlan({engine::FileStep::Fsync, 1, engine::FileFault::Fail});
    control().etcGameData_Save(eSaveKind_ItemNum, 3);
    engine::Files::clearFaultPlan();
    EXPECT_EQ(testing::internal::GetCapturedStderr().empty(), false);
    EXPECT_EQ(toasts(), 1);
}

} // namespace

namespace {

TEST_F(GameControlStartTest, APipeOrADeviceInPlaceOfASaveReadsAsAbsentAndIsKeptAside)
{
    // Opening a pipe for reading normally blocks until a writer comes, so a loader that just
    // opened it would hang the start. The three obstacles are put in place before control() is
    // first called here.
    ASSERT_EQ(::mkfifo(path("SaveKind_NowClassicMode_Solitaire.plist").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", path("etcGameData.txt"));
    std::ofstream(path("SaveUndo_Spider.plist")) << "<";
    // The file grows to one byte past the read limit. The temporary stream above is closed at the
    // end of its statement, so its "<" is on disk before the resize.
    std::filesystem::resize_file(path("SaveUndo_Spider.plist"), engine::Files::kReadLimit + 1);
    // Start-up neither blocks on the pipe nor reads the device through.
    EXPECT_EQ(control().m_itemNum, 5);
    EXPECT_FALSE(control().isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire));
    EXPECT_FALSE(control().loadUndoInfo_Spider().has_value());
    for (const char* name : {"SaveKind_NowClassicMode_Solitaire.plist", "etcGameData.txt", "SaveUndo_Spider.plist"}) {
        const std::string bad = path(name) + ".bad";
        // symlink_status looks at the entry itself without following it, so the link to the device
        // is found as a link, and the pipe is checked without being opened.
        EXPECT_NE(std::filesystem::symlink_status(bad).type(), std::filesystem::file_type::not_found) << name;
    }
    // With the device link moved aside its name is free again, and a normal save creates a
    // readable file there.
    control().etcGameData_Save(eSaveKind_ItemNum, 8);
    EXPECT_EQ(value(readPlist("etcGameData.txt"), "eSaveKind_ItemNum"), "8");
}

} // namespace
