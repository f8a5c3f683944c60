#pragma once
// The writable folder, the asset search and whole-file access.
#include <optional>
#include <string>
#include <vector>

namespace engine {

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

    static bool exists(const std::string& path);
    static std::optional<std::string> readWhole(const std::string& path);
    // Temporary file in the same folder, flushed, then renamed over the target.
    static bool writeAtomically(const std::string& path, const std::string& contents);
    // Keeps a file that failed to load next to the original ("name.bad", "name.bad1", ...).
    static std::optional<std::string> moveAside(const std::string& path);
    static bool remove(const std::string& path);

private:
    Files();
    std::string m_writablePath;
    std::vector<std::string> m_assetRoots;
};

} // namespace engine
