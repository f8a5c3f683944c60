#pragma once
// The local player profile that stands in for the play service: sign-in, achievements, leader boards.
#include <map>
#include <set>
#include <string>

class DesktopProfile {
public:
    static constexpr int kAchievementCount = 8;

    // Loads "desktop_profile.json" from the folder; a missing or damaged file gives a fresh,
    // signed-in profile (the damaged file is kept aside).
    explicit DesktopProfile(std::string writableFolder);

    bool isSignedIn() const { return m_signedIn; }
    void setSignedIn(bool signedIn);
    // True when the achievement was not unlocked before; numbers outside 0-7 are ignored.
    bool unlockAchievement(int achievement);
    bool isUnlocked(int achievement) const { return m_achievements.count(achievement) != 0; }
    // Leader boards keep the best value reported for their code.
    void reportScore(int boardCode, int value);
    int bestScore(int boardCode) const;

    // The name and country code the race shows the opponent; empty when the player set none.
    const std::string& playerName() const { return m_playerName; }
    const std::string& playerCountry() const { return m_playerCountry; }

    static const char* achievementTitle(int achievement);

private:
    void save() const;

    std::string m_path;
    bool m_signedIn = true;
    std::set<int> m_achievements;
    std::map<int, int> m_bestScores;
    std::string m_playerName;
    std::string m_playerCountry;
};
