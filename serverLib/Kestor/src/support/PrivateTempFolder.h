#pragma once
// The library's own folder under the system's temporary folder: every file it puts there
// (extracted settings and configuration files, temporary recordings) lives inside it, so a
// link planted in the shared temporary folder cannot redirect a write and no other user can
// read or delete what it holds. A folder that a killed process left is removed when the next
// one is made.

#include "platform/tempfolder/OwnedTempFolder.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace kestor {

class PrivateTempFolder {
public:
    // The process's folder, made (mode 0700) on first use and shared while any user holds it;
    // null, after a log line, when it cannot be made. Making one first removes the folders of
    // this user's processes that ended without removing theirs.
    static std::shared_ptr<PrivateTempFolder> acquire();

    // Removes the folder with whatever is left in it.
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    // A new folder (mode 0700) of the caller's own inside, named prefix + six random
    // characters; an empty path, after a log line, when it cannot be made.
    std::filesystem::path makeSubfolder(const char* prefix) const;

private:
    explicit PrivateTempFolder(platform::OwnedTempFolder folder) : folder_(std::move(folder)) {}

    platform::OwnedTempFolder folder_;
};

// Creates a new file (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600): an existing file or link at
// the path makes it fail. Returns the descriptor, or -1 with errno set.
int createExclusiveFile(const std::filesystem::path& path);

// Creates a new file as above and writes the bytes into it; a file that could not be written
// whole is removed again. False, after a log line, on failure.
bool writeExclusiveFile(const std::filesystem::path& path, const void* data, std::size_t size);

}  // namespace kestor
