/*
 * Tests the daily bonus rule, the lookup from a game menu to its classic and stage-select states,
 * and the push setting that CrossManager keeps in a plist file. The bonus decision takes the day,
 * the saved day and the item count as arguments, so it needs neither clock nor files. The clock
 * test swaps a shared date source and has to put it back. The promotion tests redirect the shared
 * writable path to their own folder and destroy the CrossManager singleton whenever a value must
 * come from disk again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/Files.h"
#include "engine/Plist.h"
#include "menus/DailyBonus.h"
#include "menus/GameLaunch.h"
#include "promo/CrossManager.h"

TEST(DailyBonusRule, DayText)
{
    // The text is two digits each for year, month and day, zero-filled, so 2005-01-09 becomes
    // 050109.
    EXPECT_EQ(bonusDayText({2026, 3, 4}), "260304");
    EXPECT_EQ(bonusDayText({2031, 12, 31}), "311231");
    EXPECT_EQ(bonusDayText({2005, 1, 9}), "050109");
}

TEST(DailyBonusRule, Decisions)
{
    struct Case {
        const char* name;
        const char* today;
        // nullopt means no day was saved yet; the outcome is then FirstStart and the item count
        // stays as it is.
        std::optional<std::string> saved;
        int items;
        BonusOutcome outcome;
        int itemsAfter;
    };
    // Any day other than the saved one earns an item, even an earlier one: 260313 after 260314
    // takes 5 to 6. The count stops at 99, so 98 is still Given, 99 is Capped, and 120 is brought
    // down to 99.
    const Case cases[] = {
        {"first start", "260314", std::nullopt, 5, BonusOutcome::FirstStart, 5},
        {"same day", "260314", "260314", 5, BonusOutcome::SameDay, 5},
        {"next day", "260315", "260314", 5, BonusOutcome::Given, 6},
        {"clock set back", "260313", "260314", 5, BonusOutcome::Given, 6},
        {"a year later", "270314", "260314", 0, BonusOutcome::Given, 1},
        {"one below the cap", "260315", "260314", 98, BonusOutcome::Given, 99},
        {"at the cap", "260315", "260314", 99, BonusOutcome::Capped, 99},
        {"above the cap", "260315", "260314", 120, BonusOutcome::Capped, 99},
        // Read back from the settings file without the leading zero: still the same day.
        {"leading zero lost", "050109", "50109", 5, BonusOutcome::SameDay, 5},
        {"leading zero, next day", "050110", "50109", 5, BonusOutcome::Given, 6},
    };
    for (const Case& testCase : cases) {
        const BonusDecision decision = decideDailyBonus(testCase.today, testCase.saved, testCase.items);
        EXPECT_EQ(decision.outcome, testCase.outcome) << testCase.name;
        EXPECT_EQ(decision.itemNum, testCase.itemsAfter) << testCase.name;
    }
}

TEST(DailyBonusRule, ReplaceableClock)
{
    setLocalDateSource([] { return LocalDate{2030, 7, 1}; });
    EXPECT_EQ(bonusDayText(localToday()), "300701");
    // An empty function brings back the real clock; left in place, the 2030 date would reach later
    // tests. Only ranges can be checked from here on, because the date depends on the day of the
    // run.
    setLocalDateSource({});
    const LocalDate now = localToday();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

TEST(GameMenuStates, ClassicAndStageSelectOfEachMenu)
{
    struct Case {
        _nowPlayGameKind menu;
        _nowPlayGameKind classic;
        _nowPlayGameKind stageSelect;
    };
    // Only the three game menus lead anywhere. The main menu and states already past a menu give
    // eNowPlay_None for both lookups.
    const Case cases[] = {
        {eNowPlay_SolitaireMenu, eNowPlay_SolitaireClassic, eNowPlay_SolitaireStageSelect},
        {eNowPlay_FreecellMenu, eNowPlay_FreecellClassic, eNowPlay_FreecellStageSelect},
        {eNowPlay_SpiderMenu, eNowPlay_SpiderClassic, eNowPlay_SpiderStageSelect},
        {eNowPlay_MainMenu, eNowPlay_None, eNowPlay_None},
        {eNowPlay_SolitaireStageSelect, eNowPlay_None, eNowPlay_None},
        {eNowPlay_SpiderClassic, eNowPlay_None, eNowPlay_None},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(classicStateOf(testCase.menu), testCase.classic) << testCase.menu;
        EXPECT_EQ(stageSelectStateOf(testCase.menu), testCase.stageSelect) << testCase.menu;
    }
}

// Every test starts with an empty settings folder and no CrossManager instance, and the earlier
// writable path returns afterwards.
class PromotionSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests in one process share the name, which is why the folder is removed before it is
        // created.
        m_folder = std::filesystem::temp_directory_path() / ("orvanta-promo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_previous = engine::Files::instance().writablePath();
        engine::Files::instance().setWritablePath(m_folder.string());
        // An instance made earlier could still hold values read from another folder.
        CrossManager::destroyInstance();
    }
    void TearDown() override
    {
        CrossManager::destroyInstance();
        engine::Files::instance().setWritablePath(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    std::string settingsPath() const { return (m_folder / CrossManager::kSettingsFileName).string(); }

    std::filesystem::path m_folder;
    std::string m_previous;
};

TEST_F(PromotionSettingsTest, PushFlagIsOnUntilTurnedOffAndSurvivesARestart)
{
    EXPECT_TRUE(CrossManager::getInstance()->getNotiOn());
    // Asking for the flag must not create the file; the default comes from the code alone.
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    CrossManager::getInstance()->setPushTopic(false);
    const auto stored = engine::readPlistFile(settingsPath());
    ASSERT_TRUE(stored.has_value());
    // The flag is stored as the text 0, not as a plist boolean.
    EXPECT_EQ(engine::plistString(*stored, CrossManager::kPushKey), std::optional<std::string>("0"));
    // Without this the next check could pass on a value held in memory and prove nothing about the
    // file.
    CrossManager::destroyInstance();
    EXPECT_FALSE(CrossManager::getInstance()->getNotiOn());
    CrossManager::getInstance()->setPushTopic(true);
    CrossManager::destroyInstance();
    EXPECT_TRUE(CrossManager::getInstance()->getNotiOn());
}

TEST_F(PromotionSettingsTest, AMalformedFileReadsAsTheDefaultAndIsReplacedWhole)
{
    // The text breaks off after the key and before any value, so the reader has to reject the
    // whole file.
    engine::Files::writeAtomically(settingsPath(), "<plist><dict><key>pushTopicOn");
    EXPECT_TRUE(CrossManager::getInstance()->getNotiOn());
    EXPECT_FALSE(CrossManager::getInstance()->hasPromotionScene());
    EXPECT_FALSE(CrossManager::getInstance()->isOn());
    CrossManager::getInstance()->setPushTopic(false);
    CrossManager::destroyInstance();
    // The default is true, so false after a restart can only come from a file that was written
    // whole and read back.
    EXPECT_FALSE(CrossManager::getInstance()->getNotiOn());
}
