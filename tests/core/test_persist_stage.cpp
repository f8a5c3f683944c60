/*
 * Follows stage data from the text tables that define stages, through the saved best results, to
 * the calls sent over the Java bridge. The load tests write their files before the first use of
 * control(), so that loading finds them as it would at a start. The digit in a file name is the
 * game kind: 0 for Freecell, 1 for Klondike and 2 for Spider. The tests on plain values at the end
 * check the rules for bests and for decoding without any files.
 */
#include "test_game_control_fixture.h"

#include "persist/StageResultsFormat.h"
#include "persist/StageTableFormat.h"

namespace {

class StageTest : public GameControlTest {
protected:
    // Sets the flag directly, without a login; the tests that expect a hand-over to the cloud do
    // this first.
    void signIn() { hNetworkMessage::SharedInstance()->m_bSignedIn = true; }

    // Keeps the order in which the calls were made, so back() of the result is the latest one.
    std::vector<engine::JavaCall> callsTo(const std::string& method) const
    {
        std::vector<engine::JavaCall> found;
        for (const auto& call : m_bridge->calls()) {
            if (call.method == method) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Gives stars and time in list order, where the position in the list is the stage index.
    std::vector<std::pair<int, int>> memoryResults(_cardGameKind kind)
    {
        std::vector<std::pair<int, int>> results;
        for (const auto& info : control().m_stageResults[kind]) {
            results.emplace_back(info->m_starCount, info->m_clearTime);
        }
        return results;
    }
};

TEST_F(StageTest, TablesLoadPerGameWithShortLinesPaddedAndAnUnterminatedLastLine)
{
    // Klondike needs 14 values a line; the second line stops after 3, the last has no line feed.
    writeAsset(
        "stageinfotxt/stagedata1.txt", "1,2,3,4,1,2,3,4,5,6,7,30,60,300\r\n5,,-7\n0,0,0,0,101,2,3,4,5,6,7,10,20,240");
    writeAsset("stageinfotxt/stagedata2.txt", "1,0,5,5,5,5,5,5,4,4,4,4,4,300,60,30\nab\n");
    const auto& klondike = control().m_pStageList_Solitaire;
    ASSERT_EQ(klondike.size(), 3u);
    EXPECT_EQ(klondike[0][13], 300);
    // The empty field between the commas reads as 0, and the eleven values missing after -7 are
    // filled with 0 up to 14.
    EXPECT_EQ(klondike[1], (persist::StageLine{5, 0, -7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(klondike[2][4], 101);
    EXPECT_EQ(klondike[2][13], 240);
    EXPECT_TRUE(control().m_pStageList_Freecell.empty()) << "a missing table gives no stages";
    ASSERT_EQ(control().m_pStageList_Spider.size(), 1u) << "a last line under four characters is not read";
    EXPECT_EQ(control().m_pStageList_Spider[0].size(), 16u);

    EXPECT_EQ(control().getStageValue(eCardGame_Solitaire, 1, 2), -7);
    // Klondike has 14 values and three stages here, so column 40, stage 9 and an unknown game all
    // give 0. A caller cannot tell this from a stored or padded 0.
    EXPECT_EQ(control().getStageValue(eCardGame_Solitaire, 1, 40), 0);
    EXPECT_EQ(control().getStageValue(eCardGame_Solitaire, 9, 0), 0);
    EXPECT_EQ(control().getStageValue(eCardGame_None, 0, 0), 0);
}

// The number of values a game needs is a minimum for padding and not a limit.
TEST_F(StageTest, ALongerLineKeepsItsExtraValues)
{
    writeAsset("stageinfotxt/stagedata0.txt", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n");
    ASSERT_EQ(control().m_pStageList_Freecell.size(), 1u);
    EXPECT_EQ(control().m_pStageList_Freecell[0].size(), 17u);
}

TEST_F(StageTest, FirstClearWritesReportsAndHandsTheFileToTheCloud)
{
    signIn();
    // The totals are indexed by game kind, so Freecell has 4, Klondike 0 and Spider 1; two new
    // Klondike stars make the 7 reported below.
    control().m_totalStars = {4, 0, 1};
    // Drops the calls recorded so far, so the counts below cover only this save.
    m_bridge->takeCalls();
    control().saveStageResult(eCardGame_Solitaire, 0, 2, 80);

    const auto file = readPlist("GameResultSave1.txt");
    EXPECT_EQ(value(file, "resultGameCount"), "1");
    EXPECT_EQ(value(file, "stage[0]"), "2,80");
    EXPECT_EQ(control().m_totalStars[eCardGame_Solitaire], 2);

    const auto board = callsTo("doJniMessageInt");
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(std::get<int>(board.back().arguments.at(0)), 74);
    EXPECT_EQ(std::get<int>(board.back().arguments.at(1)), 7) << "the total of all three games";
    // The hand-over carries the game kind, a name and the full path of the results file just
    // written.
    const auto cloud = callsTo("doSaveGame_SaveInfo");
    ASSERT_EQ(cloud.size(), 1u);
    EXPECT_EQ(std::get<int>(cloud[0].arguments.at(0)), 1);
    EXPECT_EQ(std::get<std::string>(cloud[0].arguments.at(1)), "Solitaire_Result_Standby");
    EXPECT_EQ(std::get<std::string>(cloud[0].arguments.at(2)), path("GameResultSave1.txt"));
}

TEST_F(StageTest, StarsAndTimeAreBestsOfTheirOwn)
{
    signIn();
    struct Clear {
        int stars, time;
        const char* stored;
        bool written;
    };
    // The rows clear the same stage one after another, so each depends on the best left by the
    // rows above it and their order matters.
    const Clear clears[] = {
        {2, 80, "2,80", true},
        {3, 95, "3,80", true}, // more stars, slower: the old time stays
        {1, 60, "3,60", true}, // fewer stars, faster: the old stars stay
        {2, 70, "3,60", false}, // nothing better: nothing written, nothing sent
        {3, 60, "3,60", false},
    };
    for (const auto& clear : clears) {
        // The record is emptied for each clear, so the call counts belong to that clear alone.
        m_bridge->takeCalls();
        // A rewrite starts from an empty dictionary, so it drops this marker.
        if (fileExists("GameResultSave2.txt")) {
            auto marked = readPlist("GameResultSave2.txt");
            marked["marker"] = "1";
            writePlist("GameResultSave2.txt", marked);
        }
        control().saveStageResult(eCardGame_Spider, 0, clear.stars, clear.time);
        const auto file = readPlist("GameResultSave2.txt");
        EXPECT_EQ(value(file, "stage[0]"), clear.stored) << clear.stars << "," << clear.time;
        // The first row has no file to mark, so the marker is missing there too, which agrees with
        // its expected write.
        EXPECT_EQ(file.count("marker") == 0, clear.written) << clear.stars << "," << clear.time;
        EXPECT_EQ(callsTo("doSaveGame_SaveInfo").size(), clear.written ? 1u : 0u) << clear.stars << "," << clear.time;
        // Stricter than the cloud check: a clear that improves nothing makes no bridge call of any
        // kind.
        EXPECT_EQ(m_bridge->calls().empty(), !clear.written);
    }
    // Five clears of stage 0 leave one entry, and the total counts its best 3 stars once instead
    // of adding up each clear.
    EXPECT_EQ(memoryResults(eCardGame_Spider), (std::vector<std::pair<int, int>>{{3, 60}}));
    EXPECT_EQ(control().m_totalStars[eCardGame_Spider], 3);
}

TEST_F(StageTest, ResultsLoadAtStartAndACountLargerThanTheEntriesGivesTheEntries)
{
    writePlist("GameResultSave0.txt",
        {{"resultGameCount", "5"}, {"stage[0]", "3,40"}, {"stage[1]", "1,200"}, {"stage[2]", "2,90"}});
    EXPECT_EQ(memoryResults(eCardGame_Freecell), (std::vector<std::pair<int, int>>{{3, 40}, {1, 200}, {2, 90}}));
    // The total comes from the three entries that exist, 3 + 1 + 2, and the too large count is not
    // treated as damage, so the file is not moved aside.
    EXPECT_EQ(control().m_totalStars[eCardGame_Freecell], 6);
    EXPECT_TRUE(fileExists("GameResultSave0.txt"));
    EXPECT_FALSE(fileExists("GameResultSave0.txt.bad"));

    // The next clear appends after the three and the file then tells the truth.
    control().saveStageResult(eCardGame_Freecell, 3, 2, 100);
    const auto file = readPlist("GameResultSave0.txt");
    // The new count is taken from the list, three loaded and one added, and not from the 5 that
    // stood in the file.
    EXPECT_EQ(value(file, "resultGameCount"), "4");
    EXPECT_EQ(value(file, "stage[3]"), "2,100");
}

TEST_F(StageTest, AReloadReplacesTheListInMemory)
{
    control().saveStageResult(eCardGame_Spider, 0, 1, 500);
    control().saveStageResult(eCardGame_Spider, 1, 1, 500);
    writePlist("GameResultSave2.txt", {{"resultGameCount", "1"}, {"stage[0]", "3,45"}});
    // The two clears gave 2 stars in all; the reload builds list and total again from the file, so
    // the total is 3 and not 5, and stage 1 is gone.
    control().loadStageResult(eCardGame_Spider);
    EXPECT_EQ(memoryResults(eCardGame_Spider), (std::vector<std::pair<int, int>>{{3, 45}}));
    EXPECT_EQ(control().m_totalStars[eCardGame_Spider], 3);
}

TEST_F(StageTest, AFileWithoutACountChangesNothingOnReload)
{
    control().saveStageResult(eCardGame_Solitaire, 0, 3, 50);
    writePlist("GameResultSave1.txt", {{"stage[0]", "1,1"}});
    // Without resultGameCount there is no list to decode, so the result already in memory stays
    // instead of being replaced by 1,1.
    control().loadStageResult(eCardGame_Solitaire);
    EXPECT_EQ(memoryResults(eCardGame_Solitaire), (std::vector<std::pair<int, int>>{{3, 50}}));
}

TEST_F(StageTest, ADamagedEntryEndsTheListAndTheFileIsKeptAside)
{
    writePlist("GameResultSave1.txt",
        {{"resultGameCount", "3"}, {"stage[0]", "3,40"}, {"stage[1]", "9,20"}, {"stage[2]", "2,90"}});
    // Nine stars is no valid result, and reading stops there even though stage[2] is good.
    // Position stands for the stage, so skipping an entry would give stage 2's result to stage 1.
    EXPECT_EQ(memoryResults(eCardGame_Solitaire), (std::vector<std::pair<int, int>>{{3, 40}}));
    EXPECT_EQ(control().m_totalStars[eCardGame_Solitaire], 3);
    EXPECT_TRUE(fileExists("GameResultSave1.txt.bad")) << "the rest of the file is not written over";
}

// A recorded time of 0 or less counts as no record, so the new time always replaces it; otherwise
// no real time could ever beat it.
TEST(StageResultsFormat, ATimeThatIsNotPositiveIsNoRecord)
{
    struct Case {
        int recorded, clear;
        int best;
        bool newRecord;
    };
    // Only a strictly shorter time is a new record. In the last row even a clear time of 0
    // replaces -5, since the recorded time is judged first.
    const Case cases[] = {
        {80, 95, 80, false},
        {80, 80, 80, false}, // equal is not better
        {80, 60, 60, true},
        {0, 60, 60, true}, // none yet, or an old file's 0
        {-5, 60, 60, true}, // a damaged file
        {-5, 0, 0, true},
    };
    for (const Case& c : cases) {
        const persist::StageTimeBest best = persist::stageTimeBest(c.recorded, c.clear);
        EXPECT_EQ(best.time, c.best) << c.recorded << " against " << c.clear;
        EXPECT_EQ(best.newRecord, c.newRecord) << c.recorded << " against " << c.clear;
    }
}

TEST(StageResultsFormat, ABetterEntryTakesTheBetterStarsAndTheBetterTime)
{
    struct Case {
        persist::StageResult best, clear;
        std::optional<persist::StageResult> kept;
    };
    // An empty result means neither value improved. Otherwise each value is chosen on its own: 3
    // stars in 80 followed by 1 star in 60 gives 3 stars in 60, a pair that no single clear
    // reached.
    const Case cases[] = {
        {{2, 80}, {2, 95}, std::nullopt},
        {{2, 80}, {3, 95}, persist::StageResult{3, 80}},
        {{3, 80}, {1, 60}, persist::StageResult{3, 60}},
        {{3, -5}, {3, 60}, persist::StageResult{3, 60}},
        {{1, 0}, {1, 250}, persist::StageResult{1, 250}},
        {{1, -5}, {3, 60}, persist::StageResult{3, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(persist::betterStageResult(c.best, c.clear), c.kept)
            << c.best.stars << "," << c.best.time << " then " << c.clear.stars << "," << c.clear.time;
    }
}

TEST(StageResultsFormat, DecodeEncodeRoundTrip)
{
    // The time of 0 in the last entry must survive the round trip without marking the list as
    // damaged.
    const std::vector<persist::StageResult> results{{3, 10}, {1, 999}, {2, 0}};
    const auto decoded = persist::decodeStageResults(persist::encodeStageResults(results));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->results, results);
    EXPECT_FALSE(decoded->damaged);
    EXPECT_EQ(persist::starTotal(results), 6);
    // An empty dictionary has no count and gives no result at all, while the negative count below
    // gives a result with an empty list.
    EXPECT_FALSE(persist::decodeStageResults({}).has_value());
    const auto negative = persist::decodeStageResults({{"resultGameCount", "-4"}, {"stage[0]", "3,1"}});
    ASSERT_TRUE(negative.has_value());
    EXPECT_TRUE(negative->results.empty());
}

} // namespace
