// What the desktop side reads is a regular file of bounded size: a pipe, a link to a device or a
// giant in its place reads as absent, is moved aside, and never blocks the start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Files.h"
#include "engine/Plist.h"
#include "platform/desktop/DesktopAnalyticsLog.h"
#include "platform/desktop/DesktopCloudFolder.h"
#include "platform/desktop/DesktopProfile.h"

namespace {

namespace fs = std::filesystem;

// Three ways to go wrong when read: opening a pipe normally waits for a writer, /dev/zero never
// ends, and the giant is an ordinary file that only its size gives away.
enum class Intruder { Pipe, LinkToZero, Giant };

// The name goes into the folder and into the test's name, where GoogleTest takes only letters,
// digits and underscores.
struct SpecialCase {
    const char* name;
    Intruder intruder;
};

class DesktopSpecialFileTest : public ::testing::TestWithParam<SpecialCase> {
protected:
    void SetUp() override
    {
        // The process id and the case name keep runs that overlap out of each other's folder.
        m_root = fs::temp_directory_path() / ("orvanta-special-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cloud");
        // Ends in a slash because the tests append file names to it directly.
        m_writable = (m_root).string() + "/";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Puts the case's intruder at path. Only the giant uses giantSize; callers pass a size past
    // the limit under test.
    void plant(const std::string& path, std::uintmax_t giantSize) const
    {
        switch (GetParam().intruder) {
        case Intruder::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Intruder::LinkToZero:
            fs::create_symlink("/dev/zero", path);
            break;
        case Intruder::Giant:
            // The temporary stream closes at the end of this statement, so the byte is on disk
            // before the file is stretched.
            std::ofstream(path) << "{";
            fs::resize_file(path, giantSize);
            break;
        }
    }
    // Looks at the entry itself and does not follow links; otherwise a link would be judged by
    // /dev/zero, its target.
    static bool isRegular(const std::string& path) { return fs::is_regular_file(fs::symlink_status(path)); }
    static bool standsThere(const std::string& path)
    {
        return fs::symlink_status(path).type() != fs::file_type::not_found;
    }

    fs::path m_root;
    std::string m_writable;
};

TEST_P(DesktopSpecialFileTest, TheProfileStartsFreshAndTheIntruderIsKeptAside)
{
    const std::string path = m_writable + "desktop_profile.json";
    // 64 MiB, or 67108864 bytes.
    plant(path, 64u << 20);
    DesktopProfile profile(m_writable);
    EXPECT_TRUE(profile.isSignedIn()) << "a fresh profile";
    EXPECT_FALSE(profile.isUnlocked(0));
    EXPECT_TRUE(standsThere(path + ".bad"));
    EXPECT_TRUE(profile.unlockAchievement(3));
    EXPECT_TRUE(isRegular(path)) << "the next save writes a plain file";
    // A second profile on the same folder reads the achievement from disk, not from memory.
    EXPECT_TRUE(DesktopProfile(m_writable).isUnlocked(3));
}

TEST_P(DesktopSpecialFileTest, ACloudCopyThatIsNoFileRestoresNothing)
{
    const engine::PlistDictionary local{{"resultGameCount", "1"}};
    ASSERT_TRUE(engine::writePlistFile(m_writable + "GameResultSave1.txt", local));
    const std::string copy = m_writable + "cloud/Solitaire_Result_Standby";
    // One byte past the limit, the smallest giant that must be turned away.
    plant(copy, engine::Files::kReadLimit + 1);
    const DesktopCloudFolder cloud(m_writable, m_writable + "cloud/");
    EXPECT_FALSE(cloud.download("Solitaire_Result_Standby", m_writable + "GameResultSave1.txt"));
    EXPECT_EQ(engine::readPlistFile(m_writable + "GameResultSave1.txt"), local);
    EXPECT_TRUE(standsThere(copy + ".bad"));
    // The copy must have been moved, not duplicated: the upload below needs the name free.
    EXPECT_FALSE(standsThere(copy));
    // Uploading over the cleared place works again.
    EXPECT_TRUE(cloud.upload("Solitaire_Result_Standby", m_writable + "GameResultSave1.txt"));
    EXPECT_TRUE(isRegular(copy));
}

TEST_P(DesktopSpecialFileTest, TheAnalyticsLogBeginsAnewBesideTheIntruder)
{
    const std::string path = m_writable + DesktopAnalyticsLog::kFileName;
    plant(path, DesktopAnalyticsLog::kSizeLimit + 1);
    const DesktopAnalyticsLog log(path);
    log.screen("MAINMENU");
    log.screen("GAME");
    EXPECT_TRUE(standsThere(path + ".bad"));
    ASSERT_TRUE(isRegular(path));
    // Both lines in one file show that the second call appended to the new log instead of setting
    // it aside again.
    EXPECT_EQ(*engine::Files::readWhole(path), "{\"screen\":\"MAINMENU\"}\n{\"screen\":\"GAME\"}\n");
}

// Each test above runs once for each intruder, with the case's name as its suffix.
INSTANTIATE_TEST_SUITE_P(Intruders, DesktopSpecialFileTest,
    ::testing::Values(SpecialCase{"pipe", Intruder::Pipe}, SpecialCase{"linkToDevZero", Intruder::LinkToZero},
        SpecialCase{"giant", Intruder::Giant}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

} // namespace
