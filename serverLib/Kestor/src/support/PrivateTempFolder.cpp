/*
 * Gives the process one shared private folder and creates files that never replace existing ones.
 * Acquiring returns the living folder or, when nobody holds one, clears abandoned folders and
 * makes a new one. Releasing the last shared pointer destroys the object and with it the folder,
 * so a path taken from it must not outlive the holder.
 */
#include "support/PrivateTempFolder.h"

#include "support/KestorLog.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace kestor {

namespace {

constexpr char FOLDER_PREFIX[] = "kestor-";
constexpr char RANDOM_SUFFIX[] = "XXXXXX";
constexpr mode_t NEW_FILE_MODE = 0600;

// mkdtemp makes the folder with mode 0700.
std::filesystem::path makeUniqueFolder(const std::filesystem::path& parent, const char* prefix) {
    // mkdtemp overwrites the six X characters in place, hence the writable, zero-terminated copy:
    // prefix "a-" gives "a-XXXXXX", which may become "a-k3Tz9Q".
    std::string pattern = (parent / (std::string(prefix) + RANDOM_SUFFIX)).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        kestorLog(LOG_LEVEL_ERROR, "Cannot make a private folder under %s (errno %d)", parent.c_str(), errno);
        return {};
    }
    return std::filesystem::path(buffer.data());
}

// The weak pointer finds the folder without keeping it alive. The mutex covers both the lookup and
// the making, so two threads cannot each make a folder on first use.
struct SharedFolder {
    std::mutex lock;
    std::weak_ptr<PrivateTempFolder> current;
};

SharedFolder& sharedFolder() {
    // Never destroyed: users may end during the process's own shut-down.
    static SharedFolder* shared = new SharedFolder;
    return *shared;
}

}  // namespace

std::shared_ptr<PrivateTempFolder> PrivateTempFolder::acquire() {
    SharedFolder& shared = sharedFolder();
    std::lock_guard guard(shared.lock);
    // This gives null as soon as the last holder is gone, even while the destructor is still
    // deleting files, so a new folder may be made while the old one is being removed.
    if (std::shared_ptr<PrivateTempFolder> existing = shared.current.lock())
        return existing;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        kestorLog(LOG_LEVEL_ERROR, "No temporary folder: %s", error.message().c_str());
        return nullptr;
    }
    // Nothing else ever removes what a killed process left.
    for (const std::filesystem::path& left : platform::removeAbandonedTempFolders(temp, FOLDER_PREFIX))
        kestorLog(LOG_LEVEL_INFO, "Removed the private folder %s of a process that ended", left.c_str());
    platform::OwnedTempFolder made = platform::OwnedTempFolder::make(temp, FOLDER_PREFIX);
    if (made.empty()) {
        kestorLog(LOG_LEVEL_ERROR, "Cannot make a private folder under %s (errno %d)", temp.c_str(), errno);
        return nullptr;
    }
    // std::make_shared cannot reach the private constructor, so the object is made with new here.
    std::shared_ptr<PrivateTempFolder> folder(new PrivateTempFolder(std::move(made)));
    shared.current = folder;
    return folder;
}

PrivateTempFolder::~PrivateTempFolder() {
    // Copied before the removal, so the log line does not depend on what remove leaves in folder_.
    const std::filesystem::path path = folder_.path();
    std::error_code error;
    folder_.remove(error);
    if (error)
        kestorLog(LOG_LEVEL_WARNING, "Cannot remove the private folder %s: %s", path.c_str(), error.message().c_str());
}

std::filesystem::path PrivateTempFolder::makeSubfolder(const char* prefix) const {
    return makeUniqueFolder(folder_.path(), prefix);
}

int createExclusiveFile(const std::filesystem::path& path) {
    // O_EXCL with O_CREAT makes the check and the creation one step. O_CLOEXEC keeps the
    // descriptor out of programs the process executes.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
}

bool writeExclusiveFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    const int fd = createExclusiveFile(path);
    if (fd < 0) {
        kestorLog(LOG_LEVEL_WARNING, "Cannot create %s (errno %d)", path.c_str(), errno);
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    int error = 0;
    while (written < size) {
        // One write may take fewer bytes than asked: if 6 of 10 are taken, the next call starts at
        // byte 6 with 4 left. With size 0 the loop is skipped and an empty file counts as success.
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // A close can report a write error that was delayed, so the file counts as written only once
    // it succeeds. An earlier error is kept.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return true;
    kestorLog(LOG_LEVEL_WARNING, "Cannot write %s (errno %d)", path.c_str(), error);
    ::unlink(path.c_str());
    return false;
}

}  // namespace kestor
