// The bridge through the headless driver: scripted Java calls in, JSON dumps out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Drives the game executable from scripted commands and checks the JSON it prints. A test passes
// its script to run(), which writes it to a file, starts the driver in a fresh folder under m_root
// and parses the output. The static helpers then pick calls, queued codes or node tags out of one
// dump. Tests address dumps by position, so dumps[n] is the answer to dump command n of the
// script, counted from 0, and adding a dump shifts the later indexes.
class BridgeDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, so tests of this fixture running in parallel
        // processes do not share saves.
        m_root = fs::temp_directory_path()
            / ("orvanta-driver-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run killed before TearDown leaves its folder behind, and old saves there would change
        // what the driver loads. Removing a folder that does not exist is not an error.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "writable");
    }

    void TearDown() override { fs::remove_all(m_root); }

    // The slash at the end lets a file name be appended directly, as in writable() +
    // "GameResultSave0.txt".
    std::string writable() const { return (m_root / "writable").string() + "/"; }

    // Runs the script and returns every JSON line the driver printed, in order.
    std::vector<nlohmann::json> run(const std::string& script, const std::string& options = "")
    {
        const fs::path scriptPath = m_root / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the driver starts. A script must end with a newline, or "quit" would join
        // its last command.
        std::ofstream(scriptPath) << script << "quit\n";
        // A driver that hangs fails the case instead of the whole run.
        const std::string command = "timeout 60 " + std::string(ORVANTA_EXECUTABLE) + " --headless --writable "
            + writable() + " " + options + " --script " + scriptPath.string() + " 2>&1";
        std::vector<nlohmann::json> dumps;
        // Log output arrives mixed with the dumps, because the command sends stderr into the same
        // pipe. The deleter runs pclose on each return path, which also waits for the child to
        // end; it is not run for a null pipe. A driver that stops early shows up in the tests as
        // too few dumps.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe) {
            // A fatal ASSERT needs a function that returns void, so the failure is recorded here
            // and an empty list returned. The caller's size check then stops the test.
            ADD_FAILURE() << "cannot start " << command;
            return dumps;
        }
        std::string line;
        // The character is kept as an int so that EOF stays distinct from the byte 0xFF.
        for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            // Log lines are told from dumps by their first character alone.
            if (!line.empty() && (line[0] == '{' || line[0] == '[')) {
                // With exceptions off, a malformed line becomes a discarded value. It still takes
                // its place in the list, so the positions of later dumps hold.
                dumps.push_back(nlohmann::json::parse(line, nullptr, false));
            }
            line.clear();
        }
        return dumps;
    }

    // Keeps the order in which the calls were made. Entries must be JSON objects, since value()
    // throws on other types; one without a "method" reads as "".
    static std::vector<nlohmann::json> callsTo(const nlohmann::json& calls, const std::string& method)
    {
        std::vector<nlohmann::json> matching;
        for (const auto& call : calls) {
            if (call.value("method", "") == method) {
                matching.push_back(call);
            }
        }
        return matching;
    }

    // A dump without the stack gives an empty list, just as an empty stack does. An entry without
    // a code shows as -1 instead of vanishing, so a comparison of the whole list still notices it.
    static std::vector<int> queueCodes(const nlohmann::json& control)
    {
        std::vector<int> codes;
        for (const auto& entry : control.value("m_pMessageStack", nlohmann::json::array())) {
            codes.push_back(entry.value("m_code", -1));
        }
        return codes;
    }

    // Looks at direct children only, which suits a popup attached to the root; nodesWithTag
    // searches the full depth.
    static int childrenWithTag(const nlohmann::json& tree, int tag)
    {
        int count = 0;
        for (const auto& child : tree.value("children", nlohmann::json::array())) {
            count += child.value("tag", -1) == tag ? 1 : 0;
        }
        return count;
    }

    // Nodes with `tag` anywhere in the tree.
    static int nodesWithTag(const nlohmann::json& tree, int tag)
    {
        // The node counts itself before its children are added: a root tagged 16 with one child
        // tagged 16 gives 2.
        int count = tree.value("tag", -1) == tag ? 1 : 0;
        for (const auto& child : tree.value("children", nlohmann::json::array())) {
            count += nodesWithTag(child, tag);
        }
        return count;
    }

    fs::path m_root;
};

TEST_F(BridgeDriverTest, SignInAsksForCloudCopiesOnlyBeforeTheFirstRestore)
{
    const auto dumps = run("dump calls\n"
                           "java message g 1\nframes 1\ndump calls\n"
                           "java message v 1\nframes 1\n"
                           "java message g 1\nframes 1\ndump calls\n"
                           "dump control\n");
    // dumps[1] follows the first "g", dumps[2] follows both the "v" and the second "g". Three
    // requests in one and none in the other means a dump of calls lists just those made since the
    // previous one.
    ASSERT_EQ(dumps.size(), 4u);
    const auto asked = callsTo(dumps[1], "doSaveGame_LoadInfo");
    ASSERT_EQ(asked.size(), 3u);
    for (int kind = 0; kind < 3; ++kind) {
        // In JNI notation this is a method taking an int and two strings and returning nothing.
        EXPECT_EQ(asked[kind]["signature"], "(ILjava/lang/String;Ljava/lang/String;)V");
        EXPECT_EQ(asked[kind]["args"][0], kind);
        EXPECT_EQ(asked[kind]["args"][2], writable() + "GameResultSave" + std::to_string(kind) + ".txt");
    }
    EXPECT_TRUE(callsTo(dumps[2], "doSaveGame_LoadInfo").empty()) << "restored once: asks for nothing";
    EXPECT_EQ(dumps[3]["m_bSavedGame"], true);
    EXPECT_EQ(dumps[3]["m_bSignedIn"], true);
}

TEST_F(BridgeDriverTest, TwoPlayerLettersReachTheQueueAndBadOnesDoNot)
{
    const auto dumps
        = run("java message s\njava message p 0\njava message p 100\njava message p\n"
              "java message q 4\nframes 1\ndump control\n"
              "java message x\nframes 1\ndump control\n"
              "java enemy-name Zo\xC3\xAB\njava enemy-nation ../x\njava nation US\nframes 1\ndump control\n");
    ASSERT_EQ(dumps.size(), 3u);
    // Five letters go in and three codes come out: "s" gives 200 and the two "p" with a count give
    // 202. The "p" without a count and the "q" leave nothing in the queue.
    EXPECT_EQ(queueCodes(dumps[0]), (std::vector<int>{200, 202, 202}));
    ASSERT_EQ(dumps[0]["m_pMessageStack"].size(), 3u);
    EXPECT_EQ(dumps[0]["m_pMessageStack"][1]["m_value"], 0) << "a count of 0 is queued as it came";
    EXPECT_EQ(dumps[0]["m_pMessageStack"][2]["m_value"], 100) << "out of range, passed on unchanged";
    // The three earlier codes have been taken off by now, and "x" alone has put nothing in their
    // place.
    EXPECT_TRUE(queueCodes(dumps[1]).empty());
    // 201 turns up only after the opponent's name and nation have been set.
    EXPECT_EQ(queueCodes(dumps[2]), (std::vector<int>{201}));
    EXPECT_EQ(dumps[2]["m_pEnemy"]["m_pName"], "Zo\xC3\xAB");
    // A nation that is not a plain country code is replaced as a whole, while the name above keeps
    // its UTF-8 bytes.
    EXPECT_EQ(dumps[2]["m_pEnemy"]["m_pNation"], "none");
    EXPECT_EQ(dumps[2]["m_pMe"]["m_pNation"], "us");
    EXPECT_EQ(dumps[2]["m_pMe"]["m_pName"], "Me");
}

TEST_F(BridgeDriverTest, DesktopRestoresStageResultsFromTheCloudFolderAtSignIn)
{
    // The cloud copy has to be in place before run(), because the sign-in happens within the
    // script's first three frames.
    fs::create_directories(m_root / "writable" / "cloud");
    std::ofstream(m_root / "writable" / "cloud" / "Solitaire_Result_Standby")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>resultGameCount</key><string>2</string>"
           "<key>stage[0]</key><string>2,80</string><key>stage[1]</key><string>3,70</string>"
           "</dict></plist>\n";
    const auto dumps = run("frames 3\ndump control\n", "--desktop-services");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["m_bSignedIn"], true) << "the desktop signs in by default";
    EXPECT_EQ(dumps[0]["m_bSavedGame"], true);
    // The total is the sum of the first numbers of the two stage entries, "2,80" and "3,70": 2 + 3
    // = 5.
    EXPECT_EQ(dumps[0]["m_totalStars"][1], 5);
    EXPECT_TRUE(fs::exists(m_root / "writable" / "GameResultSave1.txt"));
    EXPECT_FALSE(fs::exists(m_root / "writable" / "GameResultSave0.txt")) << "no cloud copy: nothing written";
}

TEST_F(BridgeDriverTest, InvitationNoticeOpensLateAndClosesWhenWithdrawn)
{
    constexpr int kNoticeTag = 959;
    const auto dumps = run("wait 3\ndump calls\n"
                           "java message d\nframes 1\ndump calls\n"
                           "java message i\nframes 3\ndump tree\n"
                           "wait 0.2\ndump tree\ndump calls\n"
                           "java message d\nframes 1\ndump tree\ndump calls\n");
    // The order is calls, calls, tree, tree, calls, tree, calls. The first dump is there to take
    // out the calls made during start-up.
    ASSERT_EQ(dumps.size(), 7u);
    auto closes = [](const nlohmann::json& calls) {
        int count = 0;
        for (const auto& call : calls) {
            // The method name is tested first, so the arguments of unrelated calls, which may be
            // empty, are not indexed.
            count += call.value("method", "") == "doJniMessage" && call["args"][0] == 81 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(closes(dumps[1]), 0) << "\"d\" without an open notice does nothing";
    // Three frames are too short for the delay; the further 0.2 s in the script carries the clock
    // past it.
    EXPECT_EQ(childrenWithTag(dumps[2], kNoticeTag), 0) << "not before 0.1 s";
    EXPECT_EQ(childrenWithTag(dumps[3], kNoticeTag), 1);
    EXPECT_EQ(closes(dumps[4]), 0);
    EXPECT_EQ(childrenWithTag(dumps[5], kNoticeTag), 0);
    EXPECT_EQ(closes(dumps[6]), 1) << "the withdrawn notice sends 81 once";
}

TEST_F(BridgeDriverTest, BackKeyClosesTheDesktopPanelAndNothingBelowIt)
{
    constexpr int kBoardPanelTag = 7002;
    constexpr int kAboutTag = 7003;
    constexpr int kOptionsTag = 16;
    constexpr int kExitDialogTag = 19;
    // One way to open a panel, with the play state expected after the first Back and after the
    // second.
    struct PanelCase {
        const char* name;
        std::string opening;
        int panelTag;
        int popupBelow; // left open under the panel; -1: none
        int playState;
        int playStateAfterNextBack;
    };
    // The wait lets the options popup settle before the next tap looks for a button on it.
    const std::string options = "tap-image menu/mainmenu_btn_option.webp\nwait 0.3\n";
    const std::string about = "tap-image menu/option_btn_info.webp\n";
    const PanelCase cases[] = {
        {"achievements on the main menu", "tap-image menu/mainmenu_btn_achieve.webp\n", kBoardPanelTag, -1, 1, 1},
        {"leader boards on the main menu", "tap-image menu/mainmenu_btn_leader.webp\n", kBoardPanelTag, -1, 1, 1},
        {"about over the main menu's options", options + about, kAboutTag, kOptionsTag, 1, 1},
        // The sub-menu's Back leaves it, options open or not.
        {"about over a sub-menu's options", "tap-image menu/mainmenu_btn_solitaire.webp\nwait 1\n" + options + about,
            kAboutTag, kOptionsTag, 2, 1},
    };
    // Five dumps per case: the tree with the panel open, then tree and control after the first
    // Back, then tree and control after the second.
    for (const PanelCase& c : cases) {
        const auto dumps = run("wait 2.5\n" + c.opening + "frames 2\ndump tree\n"
                + "key back\nwait 0.5\ndump tree\ndump control\n" + "key back\nwait 0.5\ndump tree\ndump control\n",
            "--desktop-services");
        ASSERT_EQ(dumps.size(), 5u) << c.name;
        // Fatal on purpose: if the panel had not opened, the check that Back closes it would pass
        // without proving anything.
        ASSERT_EQ(nodesWithTag(dumps[0], c.panelTag), 1) << c.name << ": the panel opens";
        EXPECT_EQ(nodesWithTag(dumps[1], c.panelTag), 0) << c.name << ": Back closes it";
        // Buttons share the popups' tags: the counts are compared, not looked for.
        EXPECT_EQ(nodesWithTag(dumps[1], kExitDialogTag), nodesWithTag(dumps[0], kExitDialogTag))
            << c.name << ": no exit question";
        EXPECT_EQ(dumps[2]["m_nowPlayGameKind"], c.playState) << c.name << ": the screen below stays";
        // The next Back acts on the screen below: it closes the popup there, or asks to quit.
        EXPECT_EQ(dumps[4]["m_nowPlayGameKind"], c.playStateAfterNextBack) << c.name;
        // With no popup under the panel, the exit question is what the second Back should bring
        // up, so its tag is the one to count.
        const int below = c.popupBelow >= 0 ? c.popupBelow : kExitDialogTag;
        EXPECT_EQ(nodesWithTag(dumps[1], below), nodesWithTag(dumps[0], below)) << c.name;
        // A Back that changes the play state, as from the sub-menu (2 to 1), replaces the screen,
        // and tag counts from two different screens cannot be compared.
        if (c.playStateAfterNextBack == c.playState) {
            // An open popup loses one node and a bare main menu gains one. If tag 16 occurs twice,
            // on a button and on the popup, one is left after the second Back.
            EXPECT_EQ(nodesWithTag(dumps[3], below), nodesWithTag(dumps[1], below) + (c.popupBelow >= 0 ? -1 : 1))
                << c.name << ": the next Back reaches the screen";
        }
    }
}

} // namespace
