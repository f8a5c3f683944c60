#pragma once
// The desktop's cloud save: a folder (possibly synced by another program) holding one copy per
// saved-game name, copied to and from the game's files in the writable folder.
#include <string>

class DesktopCloudFolder {
public:
    DesktopCloudFolder(std::string writableFolder, std::string cloudFolder);

    const std::string& folder() const { return m_cloudFolder; }
    // Paths come from the game over the bridge: only a file inside the writable folder is touched.
    bool isInsideWritable(const std::string& path) const;
    // A saved-game name becomes a file name: letters, digits, '_', '-' and '.', not leading.
    static bool isAcceptedName(const std::string& savedGameName);

    bool upload(const std::string& savedGameName, const std::string& localPath) const;
    // Replaces the local file only with a cloud copy that reads as a property list, so a damaged
    // copy never overwrites good local data.
    bool download(const std::string& savedGameName, const std::string& localPath) const;

private:
    std::string cloudPathFor(const std::string& savedGameName) const;

    std::string m_writableFolder;
    std::string m_cloudFolder;
};
