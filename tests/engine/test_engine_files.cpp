#include <gtest/gtest.h>

#include <sys/stat.h>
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
        m_folder = std::filesystem::temp_directory_path()
            / ("orvanta-files-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(FilesTest, PlistRoundTripKeepsStringsArraysAndAwkwardText)
{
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
    for (const char* contents : {"first", "second"}) {
        std::ofstream(target) << contents;
        ASSERT_TRUE(Files::moveAside(target).has_value());
    }
    EXPECT_FALSE(Files::exists(target));
    EXPECT_EQ(Files::readWhole(target + ".bad"), "first");
    EXPECT_EQ(Files::readWhole(target + ".bad1"), "second");
    EXPECT_FALSE(Files::moveAside(target).has_value());
}

TEST_F(FilesTest, AssetSearchTakesTheFirstRootThatHoldsTheFile)
{
    std::filesystem::create_directories(m_folder / "a" / "card");
    std::filesystem::create_directories(m_folder / "b" / "card");
    std::ofstream(path("b/card/card.webp")) << "b";
    std::ofstream(path("a/sound.ogg")) << "a";
    Files& files = Files::instance();
    const auto previous = files.assetRoots();
    files.setAssetRoots({path("a"), path("b")});
    EXPECT_EQ(files.fullPathForAsset("card/card.webp"), path("b") + "/card/card.webp");
    EXPECT_EQ(files.fullPathForAsset("sound.ogg"), path("a") + "/sound.ogg");
    files.setAssetRoots(previous);
}
