#include "platform/desktop/DesktopAnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "engine/Files.h"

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
    // Non-blocking: a named pipe in the log's place must not stop the game.
    int descriptor = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A link (ELOOP) or a pipe without a reader (ENXIO) is moved aside below; other errors just skip the line.
    if (descriptor < 0 && errno != ELOOP && errno != ENXIO) {
        return;
    }
    struct stat info { };
    const bool regular = descriptor >= 0 && ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular || static_cast<std::size_t>(info.st_size) > kSizeLimit) {
        // Not a plain file, or grown past its bound: kept aside, and a new log begins.
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        if (!engine::Files::moveAside(m_path)) {
            return;
        }
        descriptor = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            return;
        }
    }
    const std::string text = line + '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    ::close(descriptor);
}
