#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

Files& Files::instance()
{
    static Files* files = new Files();
    return *files;
}

Files::Files()
{
    std::string base;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = fs::temp_directory_path().string();
    }
    setWritablePath(base + "/orvanta");
}

void Files::setWritablePath(std::string path)
{
    if (path.empty()) {
        path.assign(1, '.');
    }
    std::error_code error;
    fs::create_directories(path, error);
    if (path.back() != '/') {
        path.push_back('/');
    }
    m_writablePath = std::move(path);
}

void Files::setAssetRoots(std::vector<std::string> roots)
{
    for (std::string& root : roots) {
        if (!root.empty() && root.back() != '/') {
            root.push_back('/');
        }
    }
    m_assetRoots = std::move(roots);
}

std::string Files::fullPathForAsset(const std::string& name) const
{
    if (name.empty() || name.front() == '/') {
        return name;
    }
    for (const std::string& root : m_assetRoots) {
        const std::string candidate = root + name;
        if (exists(candidate)) {
            return candidate;
        }
    }
    return m_assetRoots.empty() ? name : m_assetRoots.front() + name;
}

bool Files::exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

std::optional<std::string> Files::readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return contents.str();
}

bool Files::writeAtomically(const std::string& path, const std::string& contents)
{
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(descriptor);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    // The data must be on disk before the rename makes it the file.
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> Files::moveAside(const std::string& path)
{
    if (!exists(path)) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = path + ".bad" + (attempt == 0 ? std::string() : std::to_string(attempt));
        if (!exists(target)) {
            std::error_code error;
            fs::rename(path, target, error);
            if (error) {
                return std::nullopt;
            }
            return target;
        }
    }
    return std::nullopt;
}

bool Files::remove(const std::string& path)
{
    std::error_code error;
    return fs::remove(path, error);
}

} // namespace engine
