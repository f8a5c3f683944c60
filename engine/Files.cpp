/*
 * Finds assets, reads files up to a size limit, and replaces files so that a reader meets either
 * the old contents or the new ones. A write goes to a temporary file named after the target and
 * the process id, is flushed, and is then renamed over the target. Temporaries left by processes
 * that died are recognised by that name and cleared separately. A process-wide fault state can
 * make a chosen write, flush or rename fail or act as if the process had been killed there. Errors
 * come back as return values or statuses.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// One counter per FileStep, indexed by the enum's value, so the array must grow with the enum.
// Once stopped is set, writeAtomically() refuses until the plan is set anew or cleared.
struct FaultState {
    std::optional<FileFaultPlan> plan;
    int seen[3] = {0, 0, 0};
    bool stopped = false;
};

FaultState& faults()
{
    static FaultState state;
    return state;
}

// Counts the step; nullopt when it runs as usual, else the fault to act out.
std::optional<FileFault> faultAt(FileStep step)
{
    FaultState& state = faults();
    // Counted before the comparison, so nth starts at 1: a plan with nth 2 fires on the second
    // such step. Steps count even without a plan.
    const int count = ++state.seen[static_cast<int>(step)];
    if (state.plan && state.plan->step == step && state.plan->nth == count) {
        if (state.plan->fault == FileFault::Stop) {
            state.stopped = true;
        }
        return state.plan->fault;
    }
    return std::nullopt;
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does but
// belongs to someone else. Zero and negative ids are refused because kill() would take them as
// process groups.
bool isRunningProcess(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

// Created on first use and never deleted, so it stays usable while other static objects are being
// destroyed.
Files& Files::instance()
{
    static Files* files = new Files();
    return *files;
}

Files::Files()
{
    // A variable that is set but empty counts as unset, and the temporary folder is the last
    // resort.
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

// The stored path ends in a slash, so callers can append a file name: "save" becomes "save/" and
// an empty path "./". A failure to create the folder is not reported here.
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

// The first root holding the file wins. With roots "a/" and "b/", "x.png" found only in the second
// gives "b/x.png"; found in neither it gives "a/x.png", so a result does not prove the file
// exists. Absolute and empty names pass unchanged.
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

// Folders do not count, and a path that cannot be examined counts as absent.
bool Files::exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

Files::BoundedRead Files::readBounded(const std::string& path, std::size_t limit)
{
    BoundedRead result;
    // Non-blocking, so that opening a named pipe with no writer returns at once.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        if (result.status == ReadStatus::Failed) {
            std::error_code error;
            const auto kind = fs::symlink_status(path, error).type();
            if (kind == fs::file_type::symlink || kind == fs::file_type::fifo || kind == fs::file_type::socket) {
                result.status = ReadStatus::NotRegular;
            } else if (kind == fs::file_type::not_found) {
                // A link whose target is gone.
                result.status = ReadStatus::Missing;
            }
        }
        return result;
    }
    // The checks use the open descriptor rather than the path, so they apply to the very file that
    // is read even if the path is replaced meanwhile.
    struct stat info { };
    if (::fstat(descriptor, &info) != 0) {
        ::close(descriptor);
        result.status = ReadStatus::Failed;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(descriptor);
        result.status = ReadStatus::NotRegular;
        return result;
    }
    // The limit is inclusive: a file of exactly that size is read.
    if (static_cast<std::size_t>(info.st_size) > limit) {
        ::close(descriptor);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The size may change while reading: read at most one byte past the limit to notice.
    std::string contents;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(descriptor);
            result.status = ReadStatus::Failed;
            return result;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
        if (contents.size() > limit) {
            ::close(descriptor);
            result.status = ReadStatus::TooLarge;
            return result;
        }
    }
    ::close(descriptor);
    result.status = ReadStatus::Read;
    result.contents = std::move(contents);
    return result;
}

// An empty file gives an empty string, while a missing, oversized or unreadable one gives nullopt.
std::optional<std::string> Files::readWhole(const std::string& path)
{
    BoundedRead read = readBounded(path);
    if (read.status != ReadStatus::Read) {
        return std::nullopt;
    }
    return std::move(read.contents);
}

// The process id keeps two processes saving the same file off each other's temporary. For id 4242,
// "save.dat" gives "save.dat.tmp4242", the form removeStaleTemporaries() takes apart.
std::string Files::temporaryPathFor(const std::string& path)
{
    return path + ".tmp" + std::to_string(::getpid());
}

bool Files::writeAtomically(const std::string& path, const std::string& contents)
{
    // After a planned stop the process counts as gone: nothing more reaches the disk.
    if (faults().stopped) {
        return false;
    }
    // It sits in the target's own folder, which keeps the rename within one file system.
    const std::string temporary = temporaryPathFor(path);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    // For failures while the descriptor is open. Once it has been closed, the steps below unlink
    // the temporary themselves.
    const auto giveUp = [&] {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return false;
    };
    // In all three steps Fail cleans up as a real error does, while Stop leaves the temporary
    // behind as a killed process would.
    if (const auto fault = faultAt(FileStep::Write)) {
        if (*fault == FileFault::Fail) {
            return giveUp();
        }
        // Killed halfway through the write: half the bytes stay in the temporary file.
        [[maybe_unused]] const ssize_t half = ::write(descriptor, contents.data(), contents.size() / 2);
        ::close(descriptor);
        return false;
    }
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return giveUp();
        }
        // A write may take fewer bytes than asked: if 6 of 10 are accepted, the next round starts
        // at offset 6 with 4 left.
        written += static_cast<std::size_t>(result);
    }
    // The data must be on disk before the rename makes it the file.
    if (const auto fault = faultAt(FileStep::Fsync)) {
        if (*fault == FileFault::Fail) {
            return giveUp();
        }
        ::close(descriptor);
        return false;
    }
    if (::fsync(descriptor) != 0) {
        return giveUp();
    }
    // Closing can still report a write error, so it is checked before the rename replaces the good
    // file.
    if (::close(descriptor) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (const auto fault = faultAt(FileStep::Rename)) {
        if (*fault == FileFault::Fail) {
            ::unlink(temporary.c_str());
        }
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts through a power cut only once the folder is on disk too.
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so the current folder is opened instead.
    const int folderDescriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

// Returns how many were removed; a folder that cannot be opened gives 0. This process's own id
// counts as stale too, since ids are reused, so call it when no write of its own is under way.
int Files::removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& ownNames)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The last mark is the one that counts: "save.dat.tmp4242" splits into "save.dat" and
        // "4242". A name that ends at the mark has no id and is skipped.
        const std::size_t mark = name.rfind(".tmp");
        if (mark == std::string::npos || mark + 4 == name.size()) {
            continue;
        }
        const std::string digits = name.substr(mark + 4);
        // Nine digits at most keep std::stol in range even where long has 32 bits.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string original = name.substr(0, mark);
        const bool ours = std::find(ownNames.begin(), ownNames.end(), original) != ownNames.end();
        std::error_code kindError;
        // A symbolic link or a folder by that name is not something a save made.
        if (!ours || !entry.is_regular_file(kindError) || entry.is_symlink(kindError)
            || (std::stol(digits) != ::getpid() && isRunningProcess(std::stol(digits)))) {
            continue;
        }
        if (fs::remove(entry.path(), kindError)) {
            ++removed;
        }
    }
    return removed;
}

void Files::setFaultPlan(const FileFaultPlan& plan)
{
    // Starting from a fresh state resets the counters and lifts an earlier stop, so nth counts
    // from this call.
    faults() = FaultState{};
    faults().plan = plan;
}

void Files::clearFaultPlan()
{
    faults() = FaultState{};
}

int Files::faultStepsSeen(FileStep step)
{
    return faults().seen[static_cast<int>(step)];
}

bool Files::faultStopped()
{
    return faults().stopped;
}

// Tries path.bad, then .bad1 up to .bad999, and takes the first free name, so files set aside
// earlier are kept. Returns the new name, or nullopt if nothing was there, the rename failed or
// all names are taken.
std::optional<std::string> Files::moveAside(const std::string& path)
{
    // Whatever stands there, a link included (the link moves, not what it points at).
    const auto standsThere = [](const std::string& name) {
        std::error_code error;
        return !name.empty() && fs::symlink_status(name, error).type() != fs::file_type::not_found && !error;
    };
    if (!standsThere(path)) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = path + ".bad" + (attempt == 0 ? std::string() : std::to_string(attempt));
        if (!standsThere(target)) {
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

// False covers both an error and a path where nothing stood.
bool Files::remove(const std::string& path)
{
    std::error_code error;
    return fs::remove(path, error);
}

} // namespace engine
