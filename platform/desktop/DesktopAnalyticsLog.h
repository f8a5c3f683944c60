#pragma once
// Analytics on desktop: one JSON line per screen or event, appended to a log the player turned on.
// Only the screen and event names are written, nothing about the player.
#include <cstddef>
#include <string>

class DesktopAnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.log";
    // A longer log is kept aside and a new one begun.
    static constexpr std::size_t kSizeLimit = 8u << 20;

    // An empty path turns the log off.
    explicit DesktopAnalyticsLog(std::string logPath)
        : m_path(std::move(logPath))
    {
    }

    bool isEnabled() const { return !m_path.empty(); }
    void screen(const std::string& screenName) const;
    void event(const std::string& category, const std::string& action, const std::string& label) const;

private:
    void append(const std::string& line) const;

    std::string m_path;
};
