#pragma once
// A private folder of one process under a shared temporary folder, and the clean-up of those that
// processes killed before removing them left behind. The folder (<parent>/<prefix>XXXXXX, mode
// 0700) holds a lock file that its process keeps locked (flock) while it owns the folder; the
// kernel lets the lock go however the process ends, so that a later process tells a leftover
// folder by a lock it can take, whatever the process ids given out since.

#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace platform {

class OwnedTempFolder {
public:
    // The lock file's name inside the folder.
    static constexpr char kLockFileName[] = ".owner";

    OwnedTempFolder() = default;
    // Makes the folder and takes its lock; an empty folder (errno set) when it cannot be made.
    static OwnedTempFolder make(const std::filesystem::path& parent, const char* prefix);

    OwnedTempFolder(OwnedTempFolder&& other) noexcept;
    OwnedTempFolder& operator=(OwnedTempFolder&& other) noexcept;
    OwnedTempFolder(const OwnedTempFolder&) = delete;
    OwnedTempFolder& operator=(const OwnedTempFolder&) = delete;
    // As remove, its error ignored.
    ~OwnedTempFolder();

    bool empty() const { return path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

    // Removes the folder with its contents and lets the lock go. A forked child leaves the folder
    // to the process that made it and only closes its copy of the lock.
    void remove(std::error_code& error);

private:
    std::filesystem::path path_;
    int lockFd_ = -1;
    pid_t owner_ = 0;
};

// Removes the folders <parent>/<prefix>XXXXXX left by processes of this user that have ended:
// only a real folder (a link is never followed), this user's, of mode 0700, holding a lock file
// of this user that no process holds. Anything else is left alone, a folder being made too.
// Returns the folders removed.
std::vector<std::filesystem::path> removeAbandonedTempFolders(const std::filesystem::path& parent, const char* prefix);

}  // namespace platform
