/*
 * Exercises the hNetworkMessage singleton from both sides of the Java bridge. Incoming messages
 * are fed in as raw bytes, a letter optionally followed by a value, and the effects are read from
 * its message queue, from hGameControl and from plist files. Outgoing calls end in a recording
 * bridge, where tests compare method, signature and arguments. The singletons, the director and
 * the writable folder are process-wide state, so the fixture rebuilds them around each test.
 * takeCalls() empties the record while callsTo() leaves it in place, so the point at which a test
 * drains it decides which calls a later check covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RunningGame.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/BridgeText.h"
#include "bridge/NetworkDump.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/Plist.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

using engine::JavaArgument;
using engine::JavaCall;

// JNI descriptor for three ints and a void return. Calls with only two meaningful values therefore
// still carry a trailing 0 in the expected arguments.
constexpr const char* kIntSignature = "(III)V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
// One int followed by two strings: the kind, the saved-game name and the file path, in the order
// the expected arguments list them.
constexpr const char* kSavedGameSignature = "(ILjava/lang/String;Ljava/lang/String;)V";

// A fresh writable folder, game state and bridge per test; the recorder plays the Java side.
// A running Klondike game that only answers its phase.
class PhaseOnly : public RunningGame {
public:
    // The phase is stored unchecked. The queue table also constructs this with -1, but then never
    // registers the object as the running game.
    explicit PhaseOnly(int phase)
        : m_phase(phase)
    {
    }
    // Reports the same kind for each instance, so only the phase differs between the cases that
    // use this class.
    _cardGameKind cardGame() const override { return eCardGame_Solitaire; }
    void onAppBackground() override { }
    void onAppForeground() override { }
    // A null pointer converts to a JSON null, which is enough here because these tests read
    // nothing from the game's own dump.
    nlohmann::json dumpGame() const override { return nullptr; }
    int gamePhase() const override { return m_phase; }

private:
    int m_phase;
};

// Owns the temporary folder and the recorder. The helpers reach the singletons through static
// accessors, so lambdas in the tests can call network() without capturing the fixture.
class NetworkMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name keeps tests of one run in separate folders. The name can repeat between
        // runs, which is why leftovers are deleted before the folder is created.
        m_folder = std::filesystem::temp_directory_path()
            / ("orvanta-bridge-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // The trailing slash matters to the expectations: paths handed to Java are compared with
        // folder plus file name. The path is set before the singletons are recreated, so files
        // from another test's folder play no part.
        engine::Files::instance().setWritablePath(m_folder.string() + "/");
        engine::Director::instance().reset();
        // Destroying the singletons drops flags, queue entries and results left by an earlier
        // test; the next accessor call then works on a new instance.
        hGameControl::destroyInstance();
        hNetworkMessage::destroyInstance();
        hSound::destroyInstance();
        m_recorder = std::make_shared<engine::RecordingJavaBridge>();
        engine::setJavaBridge(m_recorder);
        // Creates the game control now, with the recorder already installed. Whatever that records
        // is thrown away by the next line, so a test body starts with an empty record.
        control();
        m_recorder->takeCalls();
    }

    void TearDown() override
    {
        // The singletons go before the folder is removed, so none of them outlives the directory
        // it was working with.
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        hSound::destroyInstance();
        engine::Director::instance().reset();
        std::filesystem::remove_all(m_folder);
    }

    static hNetworkMessage& network() { return *hNetworkMessage::SharedInstance(); }
    static hGameControl& control() { return *hGameControl::shareInstance(); }

    // Takes the vector by value to get a modifiable buffer for the duration of the call. An empty
    // vector gives a length of 0, which the bad-message test relies on.
    static void receive(std::vector<signed char> bytes) { network().RiceiveGooglePlayMsg(bytes.data(), bytes.size()); }
    static void receive(char letter) { receive(std::vector<signed char>{static_cast<signed char>(letter)}); }
    // The value is narrowed to one signed byte, so -3 arrives as -3 and only -128 to 127 can be
    // expressed.
    static void receive(char letter, int value)
    {
        receive(std::vector<signed char>{static_cast<signed char>(letter), static_cast<signed char>(value)});
    }

    // Reduces the queue to its codes, front first, so order and length are checked in one
    // comparison. The values carried by the entries are not looked at.
    std::vector<int> queueCodes() const
    {
        std::vector<int> codes;
        for (const auto& entry : network().m_pMessageStack) {
            codes.push_back(entry->m_code);
        }
        return codes;
    }

    // Filters without draining the recorder. Calls from earlier steps still count until
    // takeCalls() is used, which is why looping tests drain it between cases.
    std::vector<JavaCall> callsTo(const std::string& method)
    {
        std::vector<JavaCall> matching;
        for (const JavaCall& call : m_recorder->calls()) {
            if (call.method == method) {
                matching.push_back(call);
            }
        }
        return matching;
    }

    std::string path(const std::string& fileName) const { return (m_folder / fileName).string(); }

    // Advances in frames of 1/60 s and rounds up to a whole frame, so slightly more time than
    // requested may pass. Asking for 0.05 s gives three or four frames, still clearly below a 0.1
    // s delay.
    static void stepSeconds(float seconds)
    {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            engine::Director::instance().stepFrame(1.0f / 60.0f);
        }
    }

    std::filesystem::path m_folder;
    std::shared_ptr<engine::RecordingJavaBridge> m_recorder;
};

TEST_F(NetworkMessageTest, StartsWithTheDocumentedPlayers)
{
    EXPECT_EQ(network().m_pMe->getName(), "Me");
    EXPECT_EQ(network().m_pMe->getNation(), "kr");
    EXPECT_EQ(network().m_pEnemy->getName(), "Player0000");
    EXPECT_EQ(network().m_pEnemy->getNation(), "kr");
    EXPECT_TRUE(network().m_pMessageStack.empty());
    EXPECT_FALSE(network().m_bSignedIn);
    EXPECT_FALSE(network().m_bMultiReady);
}

TEST_F(NetworkMessageTest, OutboundCallsUseTheirMethodSignatureAndArguments)
{
    // The saved-game rows in the table are dropped while signed out, so the flag is set directly.
    // Going through a 'g' message would add load requests of its own.
    network().m_bSignedIn = true;
    struct Case {
        std::function<void()> send;
        std::string method;
        std::string signature;
        std::vector<JavaArgument> arguments;
    };
    const Case cases[] = {
        {[] { network().JniMessage(80, 0); }, "doJniMessage", kIntSignature, {80, 0, 0}},
        {[] { network().JniMessage(81, 1); }, "doJniMessage", kIntSignature, {81, 1, 0}},
        {[] { network().JniGooglePlayMsg(74, 12); }, "doJniMessageInt", kIntSignature, {74, 12, 0}},
        {[] { network().analytics_ScreenName("MAINMENU"); }, "doAnalytics_ScreenName", kOneText, {"MAINMENU"}},
        {[] { network().analytics_Event("SIDEBAR", "SELECT", "SIDE_MULTIPLAY"); }, "doAnalytics_Event",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {"SIDEBAR", "SELECT", "SIDE_MULTIPLAY"}},
        {[] { network().savedGame_SaveInfo(1, "Solitaire_Result_Standby", "/w/GameResultSave1.txt"); },
            "doSaveGame_SaveInfo", kSavedGameSignature, {1, "Solitaire_Result_Standby", "/w/GameResultSave1.txt"}},
        {[] { network().savedGame_LoadInfo(2, "Spider_Result_Standby", "/w/GameResultSave2.txt"); },
            "doSaveGame_LoadInfo", kSavedGameSignature, {2, "Spider_Result_Standby", "/w/GameResultSave2.txt"}},
        {[] { network().setToastMsg("hello"); }, "doMsgToast", kOneText, {"hello"}},
        {[] { network().moregameCall("com.example.other"); }, "doGameCall", kOneText, {"com.example.other"}},
    };
    for (const Case& c : cases) {
        c.send();
        // Draining after each send ties the recorded call to its row. The size assertion stops the
        // test before calls[0] could be read from an empty vector.
        const auto calls = m_recorder->takeCalls();
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].classPath, "com/velquon/zentaro/NetworkJNI");
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature) << c.method;
        EXPECT_EQ(calls[0].arguments, c.arguments) << c.method;
    }
}

TEST_F(NetworkMessageTest, TextsAreCutToTheirByteLimits)
{
    network().m_bSignedIn = true;
    const std::string longText(300, 'x');
    // Sixty characters of three UTF-8 bytes each make 180 bytes. The 127-byte limit is no multiple
    // of three: 42 characters fill 126 bytes and the 43rd would end at 129, so the cut has to fall
    // back to 126.
    std::string hindi;
    for (int i = 0; i < 60; ++i) {
        hindi += "\xE0\xA4\x95";
    }
    network().setToastMsg(longText);
    network().setToastMsg(hindi);
    network().analytics_ScreenName(longText);
    network().analytics_Event(longText, hindi, "ok");
    network().moregameCall(longText);
    network().savedGame_SaveInfo(0, longText, path("GameResultSave0.txt"));

    const auto calls = m_recorder->takeCalls();
    // The indexes below follow the send order: two toasts, screen name, event, game call, saved
    // game. The saved-game name has a wider limit of 255 bytes, and its path must come through
    // whole.
    ASSERT_EQ(calls.size(), 6u);
    auto text = [&](std::size_t call, std::size_t argument) {
        return std::get<std::string>(calls[call].arguments[argument]);
    };
    EXPECT_EQ(text(0, 0), std::string(127, 'x'));
    EXPECT_EQ(text(1, 0), hindi.substr(0, 126)) << "cut before the character that would cross 127 bytes";
    EXPECT_EQ(text(2, 0).size(), 127u);
    EXPECT_EQ(text(3, 0).size(), 127u);
    EXPECT_EQ(text(3, 1), hindi.substr(0, 126));
    EXPECT_EQ(text(3, 2), "ok");
    EXPECT_EQ(text(4, 0).size(), 127u);
    EXPECT_EQ(text(5, 1), std::string(255, 'x'));
    EXPECT_EQ(text(5, 2), path("GameResultSave0.txt"));
}

TEST_F(NetworkMessageTest, SavedGameCallsNeedSignInAndAWholePath)
{
    network().savedGame_SaveInfo(0, "Freecell_Result_Standby", path("GameResultSave0.txt"));
    network().savedGame_LoadInfo(0, "Freecell_Result_Standby", path("GameResultSave0.txt"));
    EXPECT_TRUE(m_recorder->takeCalls().empty()) << "signed out: nothing reaches the Java side";

    network().m_bSignedIn = true;
    // A path cut to 255 bytes would name a different file for the Java side to overwrite.
    const std::string tooLong = "/" + std::string(300, 'd') + "/GameResultSave0.txt";
    network().savedGame_SaveInfo(0, "Freecell_Result_Standby", tooLong);
    network().savedGame_LoadInfo(0, "Freecell_Result_Standby", tooLong);
    EXPECT_TRUE(m_recorder->takeCalls().empty());
    // The slash plus 254 letters is exactly 255 bytes, the longest path accepted. Together with
    // the longer path above, this pins the limit as inclusive and shows that an overlong path is
    // refused, not shortened.
    const std::string fits = "/" + std::string(254, 'd');
    network().savedGame_SaveInfo(0, "Freecell_Result_Standby", fits);
    EXPECT_EQ(m_recorder->takeCalls().size(), 1u) << "a path of exactly 255 bytes still goes";
}

TEST_F(NetworkMessageTest, AdvertisementRequestsPassAboutFourInTen)
{
    constexpr int kRequests = 2000;
    // Reseeds the shared generator, then records for each request whether it got through. Draining
    // inside the loop gives one flag per request, so two runs can be compared position by position
    // and not just by their totals.
    auto passingRequests = [&](std::uint32_t seed) {
        engine::seedSharedRandom(seed);
        std::vector<bool> passed;
        for (int i = 0; i < kRequests; ++i) {
            network().JniMessage(84, 0);
            passed.push_back(!m_recorder->takeCalls().empty());
        }
        return passed;
    };
    const std::vector<bool> first = passingRequests(20240601);
    const auto count = std::count(first.begin(), first.end(), true);
    // Of 2000 requests, more than 700 and fewer than 900 must pass. The fixed seed makes the
    // outcome repeatable, so the band allows for the spread of one sequence and not for variation
    // between runs.
    EXPECT_GT(count, kRequests * 35 / 100);
    EXPECT_LT(count, kRequests * 45 / 100);
    EXPECT_EQ(passingRequests(20240601), first) << "the same seed replays the same requests";

    // Code 83 is sent with the generator left wherever the earlier requests put it. All 50 calls
    // must appear, so the random filter may not extend to this code.
    for (int i = 0; i < 50; ++i) {
        network().JniMessage(83, 0);
    }
    EXPECT_EQ(m_recorder->takeCalls().size(), 50u) << "other codes always go";
}

TEST_F(NetworkMessageTest, AchievementsAndLeaderBoards)
{
    // Drains the recorder and returns the achievement numbers sent with code 78. The checks inside
    // are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    auto sentAchievements = [&] {
        std::vector<int> sent;
        for (const JavaCall& call : m_recorder->takeCalls()) {
            EXPECT_EQ(call.method, "doJniMessage");
            EXPECT_EQ(std::get<int>(call.arguments[0]), 78);
            sent.push_back(std::get<int>(call.arguments[1]));
        }
        return sent;
    };
    network().setAchievementRecode(0, 35);
    EXPECT_EQ(sentAchievements(), (std::vector<int>{0, 1}));
    network().setAchievementRecode(0, 35);
    EXPECT_EQ(sentAchievements(), (std::vector<int>{0, 1})) << "sent again on every call";
    // The first argument selects a separate range of achievement numbers: 35 under 0 gives 0 and
    // 1, while 61 under 2 gives only 7. A value of 200 under 2 matches nothing and sends nothing.
    network().setAchievementRecode(2, 61);
    EXPECT_EQ(sentAchievements(), (std::vector<int>{7}));
    network().setAchievementRecode(2, 200);
    EXPECT_TRUE(sentAchievements().empty());

    // Kind 0 has no leader board and sends nothing. Kinds 1 and 2 go out as codes 74 and 75, with
    // the score as the second argument.
    network().setLeaderBoardRecode(0, 500);
    EXPECT_TRUE(m_recorder->takeCalls().empty());
    network().setLeaderBoardRecode(1, 42);
    network().setLeaderBoardRecode(2, 3);
    const auto calls = m_recorder->takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "doJniMessageInt");
    EXPECT_EQ(calls[0].arguments, (std::vector<JavaArgument>{74, 42, 0}));
    EXPECT_EQ(calls[1].arguments, (std::vector<JavaArgument>{75, 3, 0}));
}

TEST_F(NetworkMessageTest, SignInAsksForTheCloudCopiesUntilOneArrived)
{
    // One sign-in requests all three kinds in order, each with the path of its own result file. No
    // copy has arrived yet at this point.
    receive('g', 1);
    EXPECT_TRUE(network().m_bSignedIn);
    const auto asked = callsTo("doSaveGame_LoadInfo");
    ASSERT_EQ(asked.size(), 3u);
    const char* names[] = {"Freecell_Result_Standby", "Solitaire_Result_Standby", "Spider_Result_Standby"};
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(asked[kind].arguments,
            (std::vector<JavaArgument>{kind, names[kind], path("GameResultSave" + std::to_string(kind) + ".txt")}));
    }
    // Drops the three load requests. The emptiness check at the end then covers the 'v' messages
    // as well as the later sign-ins.
    m_recorder->takeCalls();

    receive('v', 9);
    EXPECT_FALSE(control().m_bSavedGame) << "an out-of-range kind does nothing at all";
    receive('v', 1);
    EXPECT_TRUE(control().m_bSavedGame);
    // The flag is also written to disk, not just held in memory, and the test reads it back from
    // the file.
    const auto flag = engine::readPlistFile(path("savedGameData.txt"));
    ASSERT_TRUE(flag);
    EXPECT_EQ(engine::plistString(*flag, "bSavedGame"), "1");

    receive('g', 0);
    EXPECT_FALSE(network().m_bSignedIn);
    receive('g', -3);
    EXPECT_TRUE(network().m_bSignedIn) << "any value other than 0 signs in";
    EXPECT_TRUE(m_recorder->takeCalls().empty()) << "restored once: later sign-ins ask for nothing";
}

TEST_F(NetworkMessageTest, CloudRestoreReloadsWhatTheJavaSideWrote)
{
    // The first number of a stage entry is its stars, so 3 and 2 give a total of 5 for each kind.
    // The files are written after the game control exists, so the totals stay 0 until a message
    // triggers the reload.
    engine::PlistDictionary results{{"resultGameCount", "2"}, {"stage[0]", "3,50"}, {"stage[1]", "2,90"}};
    for (int kind = 0; kind < 3; ++kind) {
        ASSERT_TRUE(engine::writePlistFile(path("GameResultSave" + std::to_string(kind) + ".txt"), results));
    }
    ASSERT_TRUE(engine::writePlistFile(path("etcGameData.txt"),
        {{"eSaveKind_ItemNum", "42"}, {"eSaveKind_SoundOption", "0"}, {"eSaveKind_ClassicBestTime_Solitaire", "77"}}));

    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(control().m_totalStars[kind], 0);
        receive('v', kind);
        EXPECT_EQ(control().m_totalStars[kind], 5) << kind;
        EXPECT_EQ(control().m_stageResults[kind].size(), 2u);
    }
    // Reloading kinds 0 to 2 leaves the general settings alone: the item count keeps its starting
    // value of 5 although the file already says 42. Only 'v' with 3 reads that file.
    EXPECT_EQ(control().m_itemNum, 5);
    ASSERT_TRUE(hSound::sharedInstand()->m_bSoundOn);
    receive('v', 3);
    EXPECT_EQ(control().m_itemNum, 42);
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_EQ(control().m_solitaireBestTime, 77);

    // Different contents make a second reload visible. The star total must drop from 5 to 1, which
    // shows that a reload replaces the old results and does not add to them.
    ASSERT_TRUE(engine::writePlistFile(path("GameResultSave2.txt"), {{"resultGameCount", "1"}, {"stage[0]", "1,10"}}));
    ASSERT_TRUE(engine::writePlistFile(path("etcGameData.txt"), {{"eSaveKind_ItemNum", "7"}}));
    receive('c', 3);
    EXPECT_EQ(control().m_totalStars[2], 5) << "\"c\" takes only 0 to 2";
    receive('c', 2);
    EXPECT_EQ(control().m_totalStars[2], 1);
    receive('k');
    EXPECT_EQ(control().m_itemNum, 7);
}

TEST_F(NetworkMessageTest, SignedOutStageResultsAreWrittenButNotHandedOver)
{
    control().saveStageResult(eCardGame_Spider, 0, 2, 80);
    EXPECT_TRUE(std::filesystem::exists(path("GameResultSave2.txt")));
    EXPECT_TRUE(callsTo("doSaveGame_SaveInfo").empty());

    receive('g', 1);
    // The same save now also produces a hand-over call. Signing in recorded load requests too, so
    // the check filters by method name.
    control().saveStageResult(eCardGame_Spider, 1, 3, 60);
    const auto handedOver = callsTo("doSaveGame_SaveInfo");
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(
        handedOver[0].arguments, (std::vector<JavaArgument>{2, "Spider_Result_Standby", path("GameResultSave2.txt")}));
}

TEST_F(NetworkMessageTest, ConsentIsRecorded)
{
    // Consent must survive a restart, so the letter both sets the flag and writes it to the
    // settings file at once.
    receive('a');
    EXPECT_TRUE(control().m_bAgree);
    const auto settings = engine::readPlistFile(path("etcGameData.txt"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(engine::plistString(*settings, "eSaveKind_Agree"), "1");
}

// One row of the queue table. Each inner vector is one complete message, delivered in order, and
// the expectations describe the state after the last one.
struct QueueCase {
    const char* label;
    _nowPlayGameKind playState;
    int solitaireOrder; // -1: no Klondike scene
    std::vector<std::vector<signed char>> messages;
    std::vector<int> expectedQueue;
    int expectedToasts;
};

TEST_F(NetworkMessageTest, TwoPlayerLettersOnTheQueue)
{
    // Three rules run through the rows. Letters that end a match replace the queue: 's', 'p', 'e'
    // in the race goes from 200, 202 to just 207. The phase picks the code for 'z': 204 in phase
    // 2, but 207 in phases 0 and 4. Play state also filters: outside the race 'e' and 'z' leave
    // the queue as it was, while 'u' acts even in the main menu. Letters are case-sensitive, so
    // 'S' does nothing.
    const QueueCase cases[] = {
        {"start", eNowPlay_MainMenu, -1, {{'s'}}, {200}, 0},
        {"count", eNowPlay_SolitaireMulti, 2, {{'s'}, {'p', 37}}, {200, 202}, 0},
        {"count one byte is ignored", eNowPlay_SolitaireMulti, 2, {{'p'}}, {}, 0},
        {"clear", eNowPlay_SolitaireMulti, 2, {{'s'}, {'p', 3}, {'x'}}, {}, 0},
        {"match ended outside the race", eNowPlay_MainMenu, -1, {{'s'}, {'e'}}, {200}, 0},
        {"match ended in the race", eNowPlay_SolitaireMulti, 2, {{'s'}, {'p', 1}, {'e'}}, {207}, 0},
        {"enemy exit anywhere", eNowPlay_MainMenu, -1, {{'s'}, {'u'}}, {207}, 1},
        {"enemy gone while playing", eNowPlay_SolitaireMulti, 2, {{'p', 9}, {'z'}}, {204}, 1},
        {"enemy gone on the result", eNowPlay_SolitaireMulti, 4, {{'p', 9}, {'z'}}, {207}, 1},
        {"enemy gone while waiting", eNowPlay_SolitaireMulti, 0, {{'z'}}, {207}, 1},
        {"enemy gone outside the race", eNowPlay_SolitaireClassic, -1, {{'s'}, {'z'}}, {200}, 0},
        {"rematch on the result", eNowPlay_SolitaireMulti, 4, {{'r'}}, {}, 1},
        {"rematch while playing", eNowPlay_SolitaireMulti, 2, {{'r'}}, {}, 0},
        {"unknown letters", eNowPlay_SolitaireMulti, 2, {{'q', 1}, {'S'}, {0}, {-5, 3}}, {}, 0},
    };
    for (const QueueCase& c : cases) {
        // The singleton lives through the whole loop, so queue and recorder are emptied to keep
        // one row's leftovers out of the next.
        network().clearMessages();
        m_recorder->takeCalls();
        control().m_nowPlayGameKind = c.playState;
        // A Klondike scene in that phase is on screen; -1 stands for none.
        PhaseOnly klondike(c.solitaireOrder);
        setRunningGame(c.solitaireOrder >= 0 ? &klondike : nullptr);
        for (const auto& message : c.messages) {
            receive(message);
        }
        // The registered pointer refers to a local of this iteration and must be withdrawn before
        // that object is destroyed.
        setRunningGame(nullptr);
        EXPECT_EQ(queueCodes(), c.expectedQueue) << c.label;
        EXPECT_EQ(static_cast<int>(callsTo("doMsgToast").size()), c.expectedToasts) << c.label;
    }
}

TEST_F(NetworkMessageTest, QueueValuesAndToastTexts)
{
    receive('p', 0);
    receive('p', 52);
    receive('p', -1);
    ASSERT_EQ(network().m_pMessageStack.size(), 3u);
    EXPECT_EQ(network().m_pMessageStack[0]->m_value, 0);
    EXPECT_EQ(network().m_pMessageStack[1]->m_value, 52);
    EXPECT_EQ(network().m_pMessageStack[2]->m_value, -1) << "out-of-range counts pass unchanged";
    EXPECT_EQ(network().m_pMessageStack[2]->m_value2, 0);

    // Reading the front leaves the entry in place; a separate pop is needed to reach the next one,
    // which shows first-in, first-out order.
    EXPECT_EQ(network().frontMessage()->m_value, 0);
    network().popFrontMessage();
    EXPECT_EQ(network().frontMessage()->m_value, 52);

    // The language is set before the message because the toast text is compared with the word
    // looked up for the current language. The later non-empty check keeps two missing texts from
    // passing as equal.
    network().m_language = 1;
    receive('u');
    const auto toasts = callsTo("doMsgToast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(std::get<std::string>(toasts[0].arguments[0]), control().getNationWord(eNationWord_EnemyExit));
    EXPECT_FALSE(std::get<std::string>(toasts[0].arguments[0]).empty());
}

TEST_F(NetworkMessageTest, BadMessagesChangeNothing)
{
    // Starts signed in so that a 'g' without its value would show: if the missing byte were read
    // as 0, the flag would be cleared.
    network().m_bSignedIn = true;
    network().RiceiveGooglePlayMsg(nullptr, 4);
    const signed char start[] = {'s'};
    network().RiceiveGooglePlayMsg(start, 0);
    receive(std::vector<signed char>{});
    receive('g');
    receive('v');
    receive('c');
    EXPECT_TRUE(network().m_bSignedIn) << "a \"g\" without its value is ignored";
    EXPECT_TRUE(network().m_pMessageStack.empty());
    EXPECT_FALSE(control().m_bSavedGame);
    EXPECT_TRUE(m_recorder->calls().empty());

    // Only the bytes a letter needs are read. 's' takes no value, so the three that follow are
    // neither stored nor treated as further messages.
    receive({'s', 1, 2, 3});
    EXPECT_EQ(queueCodes(), (std::vector<int>{200})) << "extra bytes are harmless";
}

TEST_F(NetworkMessageTest, MatchReadyAndStringCalls)
{
    receive('w');
    EXPECT_TRUE(network().m_bMultiReady);

    // Multi-byte characters must arrive unchanged, while the 200-byte name below is cut to
    // kMaxDisplayNameBytes. The player's own name stays untouched by either call.
    network().RiceiveEnemyName("Zo\xC3\xAB \xF0\x9F\x82\xA1");
    EXPECT_EQ(network().m_pEnemy->getName(), "Zo\xC3\xAB \xF0\x9F\x82\xA1");
    network().RiceiveEnemyName(std::string(200, 'n'));
    EXPECT_EQ(network().m_pEnemy->getName(), std::string(kMaxDisplayNameBytes, 'n'));
    EXPECT_EQ(network().m_pMe->getName(), "Me");

    // Nation codes are lower-cased, and text that is not accepted, such as the path-like string or
    // the single letter 'j', becomes "none". An enemy nation queues 201 even when it falls back,
    // so the second call adds another entry.
    network().setEnemyNation("US");
    EXPECT_EQ(network().m_pEnemy->getNation(), "us");
    EXPECT_EQ(queueCodes(), (std::vector<int>{201}));
    network().setEnemyNation("../../etc");
    EXPECT_EQ(network().m_pEnemy->getNation(), "none");
    EXPECT_EQ(queueCodes(), (std::vector<int>{201, 201}));
    network().setMeNation("jp");
    EXPECT_EQ(network().m_pMe->getNation(), "jp");
    network().setMeNation("j");
    EXPECT_EQ(network().m_pMe->getNation(), "none");
}

TEST_F(NetworkMessageTest, InvitationNoticeOpensAfterItsDelayOutsideTheRace)
{
    int opened = 0;
    // The factory stands in for opening the real notice and only counts, so the test needs no
    // scene or user interface.
    network().setInviteNoticeFactory([&opened] { ++opened; });
    control().m_nowPlayGameKind = eNowPlay_MainMenu;
    receive('i');
    receive('i');
    stepSeconds(0.05f);
    EXPECT_EQ(opened, 0) << "not before 0.1 s";
    // About 0.15 s have now passed in total, beyond the 0.1 s delay. Both messages arrived before
    // it ran out, yet they lead to one opening.
    stepSeconds(0.1f);
    EXPECT_EQ(opened, 1) << "a second invitation inside the delay opens no second notice";

    control().m_nowPlayGameKind = eNowPlay_SolitaireMulti;
    receive('i');
    stepSeconds(0.3f);
    EXPECT_EQ(opened, 1) << "ignored during a two-player game";

    // With no factory set, the invitation is received outside the race and its delay runs out, but
    // there is nothing to call. That has to pass quietly and leave the count at 1.
    network().setInviteNoticeFactory(nullptr);
    control().m_nowPlayGameKind = eNowPlay_MainMenu;
    receive('i');
    stepSeconds(0.3f);
    EXPECT_EQ(opened, 1);
}

TEST_F(NetworkMessageTest, WithdrawnInvitationClosesTheNotice)
{
    auto scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    engine::Director::instance().stepFrame(1.0f / 60.0f);

    receive('d');
    EXPECT_TRUE(m_recorder->takeCalls().empty()) << "no notice open: nothing happens";

    // A plain node with the notice's tag is enough, because the notice is found by tag in the
    // running scene and not by its type.
    scene->addChild(engine::Node::create(), hNetworkMessage::kInviteNoticeZOrder, hNetworkMessage::kInviteNoticeTag);
    receive('d');
    EXPECT_EQ(scene->getChildByTag(hNetworkMessage::kInviteNoticeTag), nullptr);
    // Closing an open notice also reports code 81 with 0 to the Java side, exactly once. The
    // earlier 'd' without a notice sent nothing.
    const auto calls = m_recorder->takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<JavaArgument>{81, 0, 0}));
}

TEST_F(NetworkMessageTest, DumpUsesTheFieldNames)
{
    network().m_language = 3;
    // Setting the nation queues its own 201 entry first, so the count message sent next is found
    // at index 1 of the dump.
    network().setEnemyNation("de");
    receive('p', 17);
    const nlohmann::json dump = dumpNetworkMessage();
    EXPECT_EQ(dump["m_language"], 3);
    EXPECT_EQ(dump["m_versionCode"], 0);
    EXPECT_EQ(dump["m_bSignedIn"], false);
    EXPECT_EQ(dump["m_bMultiReady"], false);
    EXPECT_EQ(dump["m_pMe"]["m_pName"], "Me");
    EXPECT_EQ(dump["m_pEnemy"]["m_pNation"], "de");
    ASSERT_EQ(dump["m_pMessageStack"].size(), 2u);
    // A braced list of pairs that start with strings becomes a JSON object. The extra parentheses
    // keep its commas from being taken as macro argument separators.
    EXPECT_EQ(dump["m_pMessageStack"][1], (nlohmann::json{{"m_code", 202}, {"m_value", 17}, {"m_value2", 0}}));
}

} // namespace
