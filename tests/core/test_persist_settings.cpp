/*
 * Checks how settings and records travel between hGameControl and two plist files, etcGameData.txt
 * and savedGameData.txt. A save normally reads the file, changes one key and writes it back, so
 * foreign keys survive; a load applies the keys it finds and leaves other values as they are in
 * memory. The control reads its files when first used, which is why several tests write a file
 * before they call control(). The last test runs the encoder and decoder alone, without a control
 * or a disk.
 */
#include "test_game_control_fixture.h"

#include "app/ControlDump.h"
#include "persist/SettingsFormat.h"

namespace {

using SettingsTest = GameControlTest;

TEST_F(SettingsTest, FirstStartInAnEmptyFolderHasEveryDefault)
{
    const nlohmann::json dump = dumpGameControl();
    EXPECT_EQ(dump["m_nowPlayGameKind"], 0);
    EXPECT_EQ(dump["m_itemNum"], 5);
    EXPECT_EQ(dump["m_itemDelayTime"], 0);
    EXPECT_EQ(dump["m_bSoundOn"], true);
    EXPECT_EQ(dump["m_currentBgm"], "");
    EXPECT_EQ(dump["m_homeCellPosition"], 1);
    EXPECT_EQ(dump["m_bEmptyDeal"], true);
    EXPECT_EQ(dump["m_bDrawOne"], true);
    EXPECT_EQ(dump["m_bShowYoutube"], true);
    EXPECT_EQ(dump["m_bAutoCompleteOffer"], true);
    EXPECT_EQ(dump["m_bAutoCompleting"], false);
    EXPECT_EQ(dump["m_bAgree"], false);
    EXPECT_EQ(dump["m_bSavedGame"], false);
    EXPECT_EQ(dump["m_reviewState"], 0);
    EXPECT_EQ(dump["m_multiWinCount"], 0);
    EXPECT_EQ(dump["m_stageIndex"], 0);
    EXPECT_EQ(dump["m_savedLevel_Spider"], 1);
    EXPECT_EQ(dump["m_pSaveDay"], nullptr);
    EXPECT_EQ(dump["m_pNowClassic_Spider"], nullptr);
    // The Solitaire table object exists even when no game was saved, unlike the Spider one, which
    // is null above.
    EXPECT_TRUE(dump["m_pNowClassic_Solitaire"].is_object());
    EXPECT_EQ(dump["m_totalStars"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(dump["m_stageResults"], nlohmann::json::parse("[[],[],[]]"));
    EXPECT_EQ(dump["m_writablePath"], engine::Files::instance().writablePath());
    const int crossPromo = dump["m_crossPromoIndex"];
    EXPECT_GE(crossPromo, 0);
    EXPECT_LT(crossPromo, 5);

    // Counts the records as it goes: three Spider keys with three levels each plus six single
    // values make 15. Without the count, an empty array would pass unnoticed.
    int records = 0;
    for (const char* key : {"m_spiderBestTime", "m_spiderBestMove", "m_spiderBestScore"}) {
        for (const auto& record : dump[key]) {
            EXPECT_EQ(record, 999) << key;
            ++records;
        }
    }
    for (const char* key : {"m_solitaireBestTime", "m_solitaireBestMove", "m_solitaireBestBack", "m_freecellBestTime",
             "m_freecellBestMove", "m_freecellBestBack"}) {
        EXPECT_EQ(dump[key], 999) << key;
        ++records;
    }
    EXPECT_EQ(records, 15);
    for (const auto& column : dump["m_freecellCardPos"]) {
        for (const auto& cell : column) {
            EXPECT_EQ(cell, nlohmann::json::array({-2.0, -2.0}));
        }
    }
    EXPECT_FALSE(fileExists("etcGameData.txt")) << "a first start writes nothing";
}

TEST_F(SettingsTest, FirstSaveCreatesTheFileWithThatOneKey)
{
    // Only the saved key enters the new file, the other settings stay out of it, and the value in
    // memory changes in the same call.
    control().etcGameData_Save(eSaveKind_ItemNum, 4);
    const auto file = readPlist("etcGameData.txt");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(value(file, "eSaveKind_ItemNum"), "4");
    EXPECT_EQ(control().m_itemNum, 4);
}

TEST_F(SettingsTest, EveryKeyRoundTripsThroughARestart)
{
    struct Case {
        _saveGameDataKind kind;
        // The text stored in the file, odd spellings included: correcting
        // eSaveKind_HomecellPositon would lose that setting in files already written.
        const char* key;
        int value;
    };
    // Each value differs from its default in the first-start test, for example 12 against 5 items,
    // so a load that did nothing would be noticed.
    const Case cases[] = {
        {eSaveKind_MultiWinCount, "eSaveKind_MultiWinCount", 7},
        {eSaveKind_ItemNum, "eSaveKind_ItemNum", 12},
        {eSaveKind_ItemDelayTime, "eSaveKind_ItemDelayTime", 250},
        {eSaveKind_EmptyDeal, "eSaveKind_EmptyDeal", 0},
        {eSaveKind_HomecellPositon, "eSaveKind_HomecellPositon", 0},
        {eSaveKind_SoundOption, "eSaveKind_SoundOption", 0},
        {eSaveKind_Agree, "eSaveKind_Agree", 1},
        {eSaveKind_Review, "eSaveKind_Review", 3},
        {eSaveKind_SaveDay, "eSaveKind_SaveDay", 261223},
    };
    for (const auto& c : cases) {
        control().etcGameData_Save(c.kind, c.value);
    }
    control().m_solitaireBestTime = 91;
    control().etcGameData_Save(eSaveKind_ClassicBestTime_Solitaire, 91);
    control().m_freecellBestBack = 2;
    control().etcGameData_Save(eSaveKind_ClassicBestBack_Freecell, 2);

    const auto file = readPlist("etcGameData.txt");
    for (const auto& c : cases) {
        EXPECT_EQ(value(file, c.key), std::to_string(c.value)) << c.key;
    }
    EXPECT_EQ(value(file, "eSaveKind_ClassicBestTime_Solitaire"), "91");

    restart();
    hGameControl& loaded = control();
    EXPECT_EQ(loaded.m_multiWinCount, 7);
    EXPECT_EQ(loaded.m_itemNum, 12);
    EXPECT_EQ(loaded.m_itemDelayTime, 250);
    EXPECT_FALSE(loaded.m_bEmptyDeal);
    EXPECT_EQ(loaded.m_homeCellPosition, 0);
    // The sound option is loaded into the shared hSound object, not into a field of the control.
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_TRUE(loaded.m_bAgree);
    EXPECT_EQ(loaded.m_reviewState, 3);
    EXPECT_EQ(loaded.m_pSaveDay, std::optional<std::string>("261223"));
    EXPECT_EQ(loaded.m_solitaireBestTime, 91);
    EXPECT_EQ(loaded.m_freecellBestBack, 2);
    EXPECT_EQ(loaded.m_solitaireBestMove, 999);
}

TEST_F(SettingsTest, SpiderRecordsAreKeyedByTheLevelPlayed)
{
    writePlist("etcGameData.txt", {{"eSaveKind_ClassicBestScore1", "4"}, {"eSaveKind_ClassicBestScore3", "9"}});
    // The third argument is the level. It becomes the suffix of the key and, less one, the index
    // in memory: level 2 writes eSaveKind_ClassicBestScore2 and sets element 1. Level 4 touches
    // neither, so the file ends with two seeded and two saved keys.
    control().etcGameData_Save(eSaveKind_ClassicBestScore, 2, 2);
    control().etcGameData_Save(eSaveKind_ClassicBestTime, 300, 2);
    control().etcGameData_Save(eSaveKind_ClassicBestMove, 150, 4);

    const auto file = readPlist("etcGameData.txt");
    EXPECT_EQ(value(file, "eSaveKind_ClassicBestScore2"), "2");
    EXPECT_EQ(value(file, "eSaveKind_ClassicBestScore1"), "4");
    EXPECT_EQ(value(file, "eSaveKind_ClassicBestScore3"), "9");
    EXPECT_EQ(value(file, "eSaveKind_ClassicBestTime2"), "300");
    EXPECT_EQ(file.count("eSaveKind_ClassicBestMove4"), 0u) << "a level outside 1 to 3 changes nothing";
    EXPECT_EQ(file.size(), 4u);
    EXPECT_EQ(control().m_spiderBestScore, (std::array<int, 3>{4, 2, 9}));
    EXPECT_EQ(control().m_spiderBestTime, (std::array<int, 3>{999, 300, 999}));
    EXPECT_EQ(control().m_spiderBestMove, (std::array<int, 3>{999, 999, 999}));
}

TEST_F(SettingsTest, SavedDayLosesItsLeadingZero)
{
    // The day passes through an int on its way to the string in memory, so a text of six digits
    // that starts with 0 comes back with five.
    writePlist("etcGameData.txt", {{"eSaveKind_SaveDay", "050607"}});
    EXPECT_EQ(control().m_pSaveDay, std::optional<std::string>("50607"));
}

TEST_F(SettingsTest, AValueThatIsNotANumberReadsAsZero)
{
    // A key that is present but unreadable gives 0, not the default: m_itemNum becomes 0 instead
    // of 5 and the sound goes off. An array in place of a string counts as 0 too. Only a missing
    // key keeps the former value.
    writePlist("etcGameData.txt",
        {{"eSaveKind_ItemNum", "lots"}, {"eSaveKind_ClassicBestTime_Solitaire", "12s"},
            {"eSaveKind_SoundOption", "yes"}, {"eSaveKind_MultiWinCount", std::vector<std::string>{"3"}}});
    EXPECT_EQ(control().m_itemNum, 0);
    EXPECT_EQ(control().m_solitaireBestTime, 12) << "the conversion stops at the first non-digit";
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_EQ(control().m_multiWinCount, 0);
}

TEST_F(SettingsTest, KindsWithoutAKeyRewriteTheFileUnchanged)
{
    writePlist("etcGameData.txt", {{"eSaveKind_ItemNum", "3"}, {"someone_elses_key", "x"}});
    control().etcGameData_Save(eSaveKind_NowClassicMode_Spider, 17);
    // A raw number that has no settings key. The file is still rewritten, so both existing keys
    // have to be carried over, even the one this program does not know.
    control().etcGameData_Save(static_cast<_saveGameDataKind>(10), 17);
    const auto file = readPlist("etcGameData.txt");
    EXPECT_EQ(file.size(), 2u);
    EXPECT_EQ(value(file, "someone_elses_key"), "x");
}

TEST_F(SettingsTest, AnUnreadableFileIsKeptAsideAndTheRecordsInMemoryAreWrittenWhole)
{
    writePlist("etcGameData.txt", {{"eSaveKind_ClassicBestTime_Solitaire", "88"}, {"eSaveKind_ItemNum", "9"}});
    // Called only to load the values before the file is damaged. The save below cannot merge into
    // a broken file and writes the values in memory instead; without this call, those would not
    // include the 88 and the 9.
    control();
    writeText("etcGameData.txt", "<plist><dict><key>half a file");
    control().etcGameData_Save(eSaveKind_Review, 2);

    EXPECT_TRUE(fileExists("etcGameData.txt.bad"));
    const auto file = readPlist("etcGameData.txt");
    EXPECT_EQ(value(file, "eSaveKind_ClassicBestTime_Solitaire"), "88") << "the record survives";
    EXPECT_EQ(value(file, "eSaveKind_ItemNum"), "9");
    EXPECT_EQ(value(file, "eSaveKind_Review"), "2");
}

TEST_F(SettingsTest, AnUnreadableFileAtStartIsKeptAsideAndDefaultsApply)
{
    // Here the file is broken before anything was loaded, so there is nothing in memory to
    // restore. It is moved aside, and no new file appears until something is saved.
    writeText("etcGameData.txt", "not a plist");
    EXPECT_EQ(control().m_itemNum, 5);
    EXPECT_TRUE(fileExists("etcGameData.txt.bad"));
    EXPECT_FALSE(fileExists("etcGameData.txt"));
}

TEST_F(SettingsTest, ACloudReloadAppliesOverTheValuesInMemory)
{
    // Both values are set in memory only. The reload replaces 150 with the 120 from the file,
    // while 7 stays because the file has no item key.
    control().m_itemNum = 7;
    control().m_solitaireBestTime = 150;
    writePlist(
        "etcGameData.txt", {{"eSaveKind_ClassicBestTime_Solitaire", "120"}, {"eSaveKind_ClassicBestMove2", "80"}});
    control().etcGameData_Load();
    EXPECT_EQ(control().m_solitaireBestTime, 120);
    EXPECT_EQ(control().m_spiderBestMove[1], 80);
    EXPECT_EQ(control().m_itemNum, 7) << "a key the file lacks keeps the value in memory";
}

TEST_F(SettingsTest, SavedGameFlag)
{
    // Missing file: false, set explicitly.
    EXPECT_FALSE(control().m_bSavedGame);

    // A file without the key leaves the field as it was.
    writePlist("savedGameData.txt", {{"other", "1"}});
    // Set to true because false is also the default and could not show whether the load had
    // touched the field.
    control().m_bSavedGame = true;
    control().savedGame_Load();
    EXPECT_TRUE(control().m_bSavedGame);
    control().m_bSavedGame = false;
    restart();
    EXPECT_FALSE(control().m_bSavedGame);

    control().savedGame_Save(true);
    const auto file = readPlist("savedGameData.txt");
    EXPECT_EQ(value(file, "bSavedGame"), "1");
    EXPECT_EQ(value(file, "other"), "1") << "the other keys stay";
    restart();
    EXPECT_TRUE(control().m_bSavedGame);

    // The file disappears while running: a reload sets the flag false.
    engine::Files::remove(path("savedGameData.txt"));
    control().savedGame_Load();
    EXPECT_FALSE(control().m_bSavedGame);
}

TEST(SettingsFormat, EncodeDecodeRoundTripAndKeys)
{
    persist::SettingsValues values;
    values.spiderBestScore = {1, 2, 3};
    values.spiderBestMove = {40, 50, 60};
    values.freecellBestTime = 77;
    values.soundOn = false;
    values.saveDay = 91231;
    const auto dictionary = persist::encodeSettings(values);
    EXPECT_EQ(engine::plistString(dictionary, "eSaveKind_ClassicBestMove3").value_or(""), "60");
    EXPECT_EQ(engine::plistString(dictionary, "eSaveKind_SoundOption").value_or(""), "0");

    // Decoding fills a struct supplied by the caller. A fresh one is used, so the values compared
    // below can only come from the dictionary or from defaults.
    persist::SettingsValues decoded;
    persist::decodeSettings(dictionary, decoded);
    EXPECT_EQ(decoded.spiderBestScore, values.spiderBestScore);
    EXPECT_EQ(decoded.spiderBestMove, values.spiderBestMove);
    EXPECT_EQ(decoded.freecellBestTime, 77);
    EXPECT_FALSE(decoded.soundOn);
    EXPECT_EQ(decoded.saveDay, std::optional<int>(91231));

    // Levels start at 1, so level 0 has no key; the retry kind below has none either, as it is no
    // setting.
    EXPECT_EQ(persist::settingsKey(eSaveKind_ClassicBestScore, 0), "");
    EXPECT_EQ(persist::settingsKey(eSaveKind_HomecellPositon), "eSaveKind_HomecellPositon");
    EXPECT_EQ(persist::settingsKey(eSaveKind_RetryStageMode_Spider), "");
}

} // namespace
