/*
 * Copies single saved-game files between the writable folder and the cloud folder. Both directions
 * first check the name and the local path, then read the whole source through readRegular and
 * write the destination atomically, so a transfer ends with either the old file or the full new
 * one. The folders are fixed at construction, and a refused or failed step returns false before
 * the destination is written.
 */
#include "platform/desktop/DesktopCloudFolder.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Files.h"
#include "engine/Plist.h"

namespace {

constexpr std::size_t kMaxNameLength = 64;

// Paths are built by plain joining in cloudPathFor, so the slash has to be there already.
std::string withTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A copy is a regular file of bounded size; anything else in its place (a pipe, a device, a giant
// written by a sync program gone wrong) reads as absent and is moved aside.
std::optional<std::string> readRegular(const std::string& path)
{
    engine::Files::BoundedRead read = engine::Files::readBounded(path);
    if (read.status == engine::Files::ReadStatus::NotRegular || read.status == engine::Files::ReadStatus::TooLarge) {
        engine::Files::moveAside(path);
    }
    if (read.status != engine::Files::ReadStatus::Read) {
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without std::move the whole contents
    // would be copied.
    return std::move(read.contents);
}

} // namespace

DesktopCloudFolder::DesktopCloudFolder(std::string writableFolder, std::string cloudFolder)
    : m_writableFolder(withTrailingSlash(std::move(writableFolder)))
    , m_cloudFolder(withTrailingSlash(std::move(cloudFolder)))
{
}

bool DesktopCloudFolder::isInsideWritable(const std::string& path) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Resolves links and ".." before comparing, so a path is judged by where it leads. The weak
    // form also accepts a file that does not exist yet, as on a first download.
    const fs::path root = fs::weakly_canonical(m_writableFolder, error);
    if (error) {
        return false;
    }
    const fs::path target = fs::weakly_canonical(path, error);
    if (error || !target.has_filename()) {
        return false;
    }
    // Compared part by part, not as text: with root /data/game, /data/game/a.plist gives "a.plist"
    // and passes, while /data/game2/a gives "../game2/a" and is refused, though its text begins
    // like the root.
    const fs::path relative = target.lexically_relative(root);
    if (relative.empty() || relative == ".") {
        return false;
    }
    return *relative.begin() != "..";
}

bool DesktopCloudFolder::isAcceptedName(const std::string& savedGameName)
{
    // Refusing a leading dot rules out "." and ".."; with '/' refused below, a name cannot lead
    // out of the cloud folder.
    if (savedGameName.empty() || savedGameName.size() > kMaxNameLength || savedGameName[0] == '.') {
        return false;
    }
    for (char c : savedGameName) {
        const bool accepted = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        if (!accepted) {
            return false;
        }
    }
    return true;
}

std::string DesktopCloudFolder::cloudPathFor(const std::string& savedGameName) const
{
    return m_cloudFolder + savedGameName;
}

bool DesktopCloudFolder::upload(const std::string& savedGameName, const std::string& localPath) const
{
    if (!isAcceptedName(savedGameName) || !isInsideWritable(localPath)) {
        return false;
    }
    const auto contents = readRegular(localPath);
    if (!contents) {
        return false;
    }
    std::error_code error;
    // Comes after the read, so a failed read creates no folder. A folder that already exists is no
    // error.
    std::filesystem::create_directories(m_cloudFolder, error);
    if (error) {
        return false;
    }
    return engine::Files::writeAtomically(cloudPathFor(savedGameName), *contents);
}

bool DesktopCloudFolder::download(const std::string& savedGameName, const std::string& localPath) const
{
    if (!isAcceptedName(savedGameName) || !isInsideWritable(localPath)) {
        return false;
    }
    const auto contents = readRegular(cloudPathFor(savedGameName));
    // The parse is only a check; the bytes are written just as they were read.
    if (!contents || !engine::parsePlist(*contents)) {
        return false;
    }
    return engine::Files::writeAtomically(localPath, *contents);
}
