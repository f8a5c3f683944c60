/*
 * Keeps sign-in, player name and country, achievements and best scores in memory, backed by one
 * JSON file. The constructor loads that file; afterwards each accepted change rewrites it whole
 * through save, so callers have no saving to do. A file that cannot be used is moved aside, and
 * the profile starts from its defaults.
 */
#include "platform/desktop/DesktopProfile.h"

#include <array>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/Files.h"

namespace {

constexpr const char* kProfileFileName = "desktop_profile.json";
// Eight achievements and a few boards take a few hundred bytes.
constexpr std::size_t kProfileLimit = 1u << 20;

} // namespace

// The file name is joined on directly, so the folder must end in a slash.
DesktopProfile::DesktopProfile(std::string writableFolder)
    : m_path(std::move(writableFolder) + kProfileFileName)
{
    const engine::Files::BoundedRead read = engine::Files::readBounded(m_path, kProfileLimit);
    if (read.status == engine::Files::ReadStatus::NotRegular || read.status == engine::Files::ReadStatus::TooLarge) {
        // A pipe or a device in its place would hang the start or fill the memory.
        engine::Files::moveAside(m_path);
        return;
    }
    // With no file to read, as on a first start, the defaults stand and nothing is written until
    // the first change.
    if (read.status != engine::Files::ReadStatus::Read) {
        return;
    }
    // With exceptions off, bad JSON gives a discarded value. It fails is_object, and the && then
    // skips the value calls, which would throw on anything but an object.
    const nlohmann::json profile = nlohmann::json::parse(read.contents, nullptr, false);
    const bool wellFormed = profile.is_object() && profile.value("signedIn", nlohmann::json()).is_boolean()
        && profile.value("achievements", nlohmann::json()).is_array()
        && profile.value("leaderBoards", nlohmann::json()).is_object();
    if (!wellFormed) {
        engine::Files::moveAside(m_path);
        return;
    }
    m_signedIn = profile["signedIn"].get<bool>();
    if (profile.value("name", nlohmann::json()).is_string()) {
        m_playerName = profile["name"].get<std::string>();
    }
    if (profile.value("country", nlohmann::json()).is_string()) {
        m_playerCountry = profile["country"].get<std::string>();
    }
    for (const auto& achievement : profile["achievements"]) {
        // Entries of another type or outside 0 to kAchievementCount - 1 are skipped, and the next
        // save drops them from the file.
        if (achievement.is_number_integer() && achievement.get<int>() >= 0
            && achievement.get<int>() < kAchievementCount) {
            m_achievements.insert(achievement.get<int>());
        }
    }
    for (const auto& [code, value] : profile["leaderBoards"].items()) {
        if (value.is_number_integer()) {
            m_bestScores[std::atoi(code.c_str())] = value.get<int>();
        }
    }
}

void DesktopProfile::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    save();
}

bool DesktopProfile::unlockAchievement(int achievement)
{
    // The insert is tried only for a number in range and fails for one already held, so true is
    // returned once per achievement and repeats do not touch the file.
    if (achievement < 0 || achievement >= kAchievementCount || !m_achievements.insert(achievement).second) {
        return false;
    }
    save();
    return true;
}

void DesktopProfile::reportScore(int boardCode, int value)
{
    auto [entry, inserted] = m_bestScores.try_emplace(boardCode, value);
    // A board's first value is taken whatever it is. After that only a higher one counts: with 12
    // stored, 9 and 12 change nothing and 15 is saved.
    if (!inserted && entry->second >= value) {
        return;
    }
    entry->second = value;
    save();
}

int DesktopProfile::bestScore(int boardCode) const
{
    const auto found = m_bestScores.find(boardCode);
    return found == m_bestScores.end() ? 0 : found->second;
}

const char* DesktopProfile::achievementTitle(int achievement)
{
    // The position is the achievement's number as stored in the file, so reordering the titles
    // would rename what players have already unlocked.
    static constexpr std::array<const char*, kAchievementCount> kTitles{
        "3 stage stars",
        "30 stage stars",
        "300 stage stars",
        "1200 stage stars",
        "Count of 10",
        "Count of 100",
        "Classic win in 1 min",
        "Classic win in 3 min",
    };
    return achievement >= 0 && achievement < kAchievementCount ? kTitles[static_cast<std::size_t>(achievement)] : "";
}

void DesktopProfile::save() const
{
    // Made an object explicitly: with no scores a default value would be saved as null, and the
    // next start would refuse the file as malformed.
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [code, value] : m_bestScores) {
        // JSON keys are text, so board 74 is stored as "74" and turned back into a number on
        // loading.
        boards[std::to_string(code)] = value;
    }
    nlohmann::json profile{
        {"signedIn", m_signedIn},
        {"achievements", m_achievements},
        {"leaderBoards", boards},
    };
    // Kept as the player wrote them.
    if (!m_playerName.empty()) {
        profile["name"] = m_playerName;
    }
    if (!m_playerCountry.empty()) {
        profile["country"] = m_playerCountry;
    }
    engine::Files::writeAtomically(m_path, profile.dump(2) + "\n");
}
