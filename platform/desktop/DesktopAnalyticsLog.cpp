#include "platform/desktop/DesktopAnalyticsLog.h"

#include <fstream>

#include <nlohmann/json.hpp>

void DesktopAnalyticsLog::screen(const std::string& screenName) const
{
    append(nlohmann::json{{"screen", screenName}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopAnalyticsLog::event(const std::string& category, const std::string& action, const std::string& label) const
{
    append(nlohmann::json{{"category", category}, {"action", action}, {"label", label}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopAnalyticsLog::append(const std::string& line) const
{
    if (!isEnabled()) {
        return;
    }
    std::ofstream log(m_path, std::ios::app);
    log << line << '\n';
}
