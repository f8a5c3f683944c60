/*
 * Runs plist reading and writing and the file operations behind saving against real files:
 * replacing a file atomically, moving bad copies aside, clearing stale temporaries and finding
 * assets. FilesTest gives each test an empty folder of its own and removes it afterwards. It does
 * not reset the state that Files keeps for the whole process, so a test that changes the asset
 * roots or sets a fault plan puts that back itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Files.h"
#include "engine/Plist.h"

using namespace engine;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs that go on side by side out of each other's
        // folders.
        m_folder = std::filesystem::temp_directory_path()
            / ("orvanta-files-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Comes first because a test that stops halfway can leave the folder read-only, and its
        // contents could then not be deleted.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(FilesTest, PlistRoundTripKeepsStringsArraysAndAwkwardText)
{
    // The hard cases are an empty string next to an empty array, which must stay different kinds,
    // text that needs escaping in XML, and outer spaces that must not be trimmed.
    const PlistDictionary written = {
        {"eSaveKind_ItemNum", std::string("5")},
        {"empty", std::string("")},
        {"markup", std::string("<a & b> \"quoted\" 'single'")},
        {"utf8", std::string("게임 ゲーム игра")},
        {"spaces", std::string("  leading and trailing  ")},
        {"cards", std::vector<std::string>{"0,1,2", "", "3,12"}},
        {"none", std::vector<std::string>{}},
    };
    ASSERT_TRUE(writePlistFile(path("round.plist"), written));
    const auto read = readPlistFile(path("round.plist"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, written);
}

TEST_F(FilesTest, MalformedOrMissingPlistReadsAsAbsent)
{
    const std::pair<const char*, const char*> cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>1</str"},
        {"no dict", "<?xml version=\"1.0\"?><plist><array><string>1</string></array></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"nested dict value", "<plist><dict><key>a</key><dict/></dict></plist>"},
        {"binary junk", "bplist00\x01\x02\x03"},
        {"empty", ""},
    };
    // One bad spot makes the whole result absent. The truncated text, for instance, has already
    // given a full key, yet no partial dictionary comes back.
    for (const auto& [name, text] : cases) {
        EXPECT_FALSE(parsePlist(text).has_value()) << name;
    }
    EXPECT_FALSE(readPlistFile(path("missing.plist")).has_value());
}

TEST_F(FilesTest, NumbersAndBooleansReadAsTheirText)
{
    const auto read = parsePlist("<plist><dict><key>a</key><real>1.5</real><key>b</key><integer>-3</integer>"
                                 "<key>c</key><true/><key>d</key><false/></dict></plist>");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(plistString(*read, "a"), "1.5");
    EXPECT_EQ(plistString(*read, "b"), "-3");
    EXPECT_EQ(plistString(*read, "c"), "true");
    EXPECT_EQ(plistString(*read, "d"), "false");
    // Asking for a single value as an array gives nothing, not a list of one.
    EXPECT_FALSE(plistArray(*read, "a").has_value());
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string target = path("etcGameData.txt");
    ASSERT_TRUE(writePlistFile(target, {{"eSaveKind_ItemNum", std::string("7")}}));
    // A folder we cannot write into: the temporary file cannot be made, the rename never happens.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0500), 0);
    if (::access(m_folder.c_str(), W_OK) == 0) {
        // Root ignores permissions: fill the name of the temporary with a folder instead.
        ::chmod(m_folder.c_str(), 0700);
        // This is the name the writer gives its temporary, and a folder cannot be opened as a file
        // for writing, so the write fails for root too.
        std::filesystem::create_directory(target + ".tmp" + std::to_string(::getpid()));
    }
    EXPECT_FALSE(writePlistFile(target, {{"eSaveKind_ItemNum", std::string("0")}}));
    ::chmod(m_folder.c_str(), 0700);
    const auto read = readPlistFile(target);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(plistString(*read, "eSaveKind_ItemNum"), "7");
}

TEST_F(FilesTest, MoveAsideKeepsEveryBadCopy)
{
    const std::string target = path("SaveUndo_Solitaire.plist");
    // The first pass takes the name ending in .bad. The second finds it in use and gets .bad1, so
    // the earlier copy is not overwritten.
    for (const char* contents : {"first", "second"}) {
        std::ofstream(target) << contents;
        ASSERT_TRUE(Files::moveAside(target).has_value());
    }
    EXPECT_FALSE(Files::exists(target));
    EXPECT_EQ(Files::readWhole(target + ".bad"), "first");
    EXPECT_EQ(Files::readWhole(target + ".bad1"), "second");
    // Both copies have been moved away by now, and with no file left to move the result is absent.
    EXPECT_FALSE(Files::moveAside(target).has_value());
}

TEST_F(FilesTest, AssetSearchTakesTheFirstRootThatHoldsTheFile)
{
    // The folder "card" exists under both roots but is empty in "a". The search has to look for
    // the file itself to go on to "b".
    std::filesystem::create_directories(m_folder / "a" / "card");
    std::filesystem::create_directories(m_folder / "b" / "card");
    std::ofstream(path("b/card/card.webp")) << "b";
    std::ofstream(path("a/sound.ogg")) << "a";
    Files& files = Files::instance();
    // The roots belong to the whole process, so they are kept here and restored at the end. The
    // checks in between are EXPECTs, which let the test run on to that restore.
    const auto previous = files.assetRoots();
    files.setAssetRoots({path("a"), path("b")});
    EXPECT_EQ(files.fullPathForAsset("card/card.webp"), path("b") + "/card/card.webp");
    EXPECT_EQ(files.fullPathForAsset("sound.ogg"), path("a") + "/sound.ogg");
    files.setAssetRoots(previous);
}

namespace {

// The id of a process that has just ended.
long deadProcessId()
{
    // The child leaves through _exit, which skips the exit handlers and the buffered output it
    // inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    // The wait matters: until it is collected, an ended child stays as a zombie and its id still
    // belongs to an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST_F(FilesTest, StaleTemporariesOfTheGamesOwnFilesGoAndNothingElse)
{
    const std::string dead = std::to_string(deadProcessId());
    const std::string own = std::to_string(::getpid());
    const std::string alive = std::to_string(::getppid());
    std::filesystem::create_directories(m_folder / "sub");
    // A folder whose name fits the pattern, the suffix being digits only, has to stay: only plain
    // files are removed.
    std::filesystem::create_directories(m_folder / ("etcGameData.txt.tmp" + dead + "0"));
    struct Case {
        std::string name;
        bool removed;
    };
    // A file goes only if its name is a listed one followed by .tmp and nothing but digits, and
    // the id is this process's own or that of an ended one. The parent's id stands for another
    // process that is still running.
    const std::vector<Case> cases{
        {"etcGameData.txt.tmp" + dead, true},
        {"SaveUndo_Solitaire.plist.tmp" + own, true},
        {"SaveUndo_Solitaire.plist.tmp" + alive, false}, // another game may be saving right now
        {"notes.txt.tmp" + dead, false},
        {"etcGameData.txt.tmp", false},
        {"etcGameData.txt.tmpx1", false},
        {"etcGameData.txt.tmp" + dead + ".bak", false},
        {"etcGameData.txt", false},
        {"sub/etcGameData.txt.tmp" + dead, false},
    };
    for (const Case& c : cases) {
        std::ofstream(path(c.name)) << "x";
    }
    std::filesystem::create_symlink(path("etcGameData.txt"), path("SaveUndo_Spider.plist.tmp" + dead));
    const int removed = Files::removeStaleTemporaries(
        m_folder.string(), {"etcGameData.txt", "SaveUndo_Solitaire.plist", "SaveUndo_Spider.plist"});
    // Just the two cases marked true. The link and the folder carry matching names but are neither
    // removed nor counted.
    EXPECT_EQ(removed, 2);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(path(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("SaveUndo_Spider.plist.tmp" + dead))) << "a link is not a save's";
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / ("etcGameData.txt.tmp" + dead + "0")));
}

TEST_F(FilesTest, PlannedFaultsHitTheNthStepOfTheirKindOnly)
{
    struct Case {
        FileFaultPlan plan;
        bool firstWritten;
        bool secondWritten;
        bool temporaryLeft;
    };
    // A plan names a step, which occurrence of it to hit, and what happens there. Occurrences are
    // counted over both writes: with Fsync 2 the first file passes and the second fails. A plain
    // failure cleans up its temporary, while a stop leaves it lying, as a killed process would.
    const std::vector<Case> cases{
        {{FileStep::Write, 1, FileFault::Fail}, false, true, false},
        {{FileStep::Fsync, 2, FileFault::Fail}, true, false, false},
        {{FileStep::Rename, 1, FileFault::Fail}, false, true, false},
        // A stop is the end of the process: that write and every later one never happen.
        {{FileStep::Write, 1, FileFault::Stop}, false, false, true},
        {{FileStep::Fsync, 1, FileFault::Stop}, false, false, true},
        {{FileStep::Rename, 2, FileFault::Stop}, true, false, true},
    };
    for (const Case& c : cases) {
        // A stop leaves a temporary behind, which would spoil the leftover check of the next case.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(Files::writeAtomically(path("one"), "old one"));
        ASSERT_TRUE(Files::writeAtomically(path("two"), "old two"));
        // Set after the two old files are written, so the count begins with the write of "new
        // one".
        Files::setFaultPlan(c.plan);
        EXPECT_EQ(Files::writeAtomically(path("one"), "new one"), c.firstWritten);
        EXPECT_EQ(Files::writeAtomically(path("two"), "new two"), c.secondWritten);
        EXPECT_EQ(Files::faultStopped(), c.plan.fault == FileFault::Stop);
        Files::clearFaultPlan();
        EXPECT_EQ(*Files::readWhole(path("one")), c.firstWritten ? "new one" : "old one");
        EXPECT_EQ(*Files::readWhole(path("two")), c.secondWritten ? "new two" : "old two");
        const bool leftover = std::filesystem::exists(Files::temporaryPathFor(path("one")))
            || std::filesystem::exists(Files::temporaryPathFor(path("two")));
        EXPECT_EQ(leftover, c.temporaryLeft);
        EXPECT_TRUE(Files::writeAtomically(path("one"), "after")) << "clearing the plan ends the stop";
    }
}
