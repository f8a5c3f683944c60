#pragma once
// The writable folder, the asset search and whole-file access.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The steps of an atomic write, for the fault seam below.
enum class FileStep { Write, Fsync, Rename };
// Fail: the step reports an error (a full disk, a read-only folder). Stop: the process is gone at
// that step (a kill, a power cut): the step does not happen and no later write reaches the disk.
enum class FileFault { Fail, Stop };
struct FileFaultPlan {
    FileStep step = FileStep::Write;
    // 1 for the first step of that kind after the plan is set.
    int nth = 1;
    FileFault fault = FileFault::Fail;
};

class Files {
public:
    static Files& instance();

    // Always ends with '/'; created on first use.
    const std::string& writablePath() const { return m_writablePath; }
    void setWritablePath(std::string path);

    // Asset roots are searched in order; a relative name resolves to the first root holding it.
    void setAssetRoots(std::vector<std::string> roots);
    const std::vector<std::string>& assetRoots() const { return m_assetRoots; }
    std::string fullPathForAsset(const std::string& name) const;

    // Every file the game reads is a regular file of bounded size; a pipe, a device (also behind
    // a link) or a huge file is refused without blocking or reading it through.
    static constexpr std::size_t kReadLimit = 16u << 20;
    enum class ReadStatus { Read, Missing, NotRegular, TooLarge, Failed };
    struct BoundedRead {
        ReadStatus status = ReadStatus::Missing;
        std::string contents;
    };
    static BoundedRead readBounded(const std::string& path, std::size_t limit = kReadLimit);

    static bool exists(const std::string& path);
    // readBounded with the default limit; nullopt for anything but a read.
    static std::optional<std::string> readWhole(const std::string& path);
    // Temporary file in the same folder, flushed, then renamed over the target.
    static bool writeAtomically(const std::string& path, const std::string& contents);
    // Keeps a file that failed to load next to the original ("name.bad", "name.bad1", ...); a
    // link, pipe or device standing where a file should be is moved the same way.
    static std::optional<std::string> moveAside(const std::string& path);
    static bool remove(const std::string& path);

    // The temporary name writeAtomically uses for `path` in this process; stale ones carry other
    // process ids and are what removeStaleTemporaries looks for.
    static std::string temporaryPathFor(const std::string& path);
    // Removes, from the top of `folder` only, the temporary files a killed save left behind: one of
    // `ownNames` followed by ".tmp" and the id of a process that is no longer running (or of this
    // one: called at start, nothing of its own is being written). Regular files only; returns how
    // many went.
    static int removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& ownNames);

    // Deterministic fault injection for tests: at most one plan; clearing it also ends a stop.
    static void setFaultPlan(const FileFaultPlan& plan);
    static void clearFaultPlan();
    // Steps of each kind seen since the plan was set (or cleared), to size a sweep over them.
    static int faultStepsSeen(FileStep step);
    // A planned stop has happened: every write since then was dropped.
    static bool faultStopped();

private:
    Files();
    std::string m_writablePath;
    std::vector<std::string> m_assetRoots;
};

} // namespace engine
