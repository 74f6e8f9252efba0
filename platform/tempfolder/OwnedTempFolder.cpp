#include "platform/tempfolder/OwnedTempFolder.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kRandomSuffix[] = "XXXXXX";
constexpr std::size_t kRandomLength = sizeof kRandomSuffix - 1;
// The lock file until it is locked: a clean-up never looks at it.
constexpr char kPendingLockName[] = ".owner-new";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kLockFileMode = 0600;

// A file descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// prefix and the six letters or digits mkdtemp puts in place of XXXXXX.
bool isFolderName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kRandomLength || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size())) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric)
            return false;
    }
    return true;
}

// The names in the folder open at folderFd, without "." and "..".
std::vector<std::string> entriesOf(int folderFd)
{
    std::vector<std::string> names;
    const int copy = ::dup(folderFd);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (dir == nullptr) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes what the folder open at folderFd holds, links as links; false at the first failure.
bool emptyFolder(int folderFd)
{
    for (const std::string& name : entriesOf(folderFd)) {
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISDIR(info.st_mode)) {
            const Fd inner(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (inner.get() < 0 || !emptyFolder(inner.get()))
                return false;
        }
        if (::unlinkat(folderFd, name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0)
            return false;
    }
    return true;
}

// The folder of that name in parentFd, open, when it is certainly a private folder of this user
// (a folder, not a link, this user's, mode 0700); -1 otherwise.
int openOwnFolder(int parentFd, const std::string& name)
{
    Fd folder(::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (folder.get() < 0 || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 07777) != kFolderMode)
        return -1;
    return folder.release();
}

// The folder's lock, taken, when its lock file is a file of this user's that no process holds;
// -1 otherwise (a living owner, or no lock file: a folder being made, or not one of these).
int takeAbandonedLock(int folderFd)
{
    // Not blocking on a FIFO planted under the name.
    Fd lock(::openat(folderFd, OwnedTempFolder::kLockFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (lock.get() < 0 || ::fstat(lock.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return -1;
    return lock.release();
}

}  // namespace

OwnedTempFolder OwnedTempFolder::make(const fs::path& parent, const char* prefix)
{
    std::string pattern = (parent / (std::string(prefix) + kRandomSuffix)).string();
    if (::mkdtemp(pattern.data()) == nullptr)  // mode 0700
        return {};
    const fs::path folder = pattern;
    // Locked before it takes the name a clean-up looks for, so that none finds it unlocked.
    const fs::path pending = folder / kPendingLockName;
    Fd lock(::open(pending.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::rename(pending.c_str(), (folder / kLockFileName).c_str()) != 0) {
        const int error = errno;
        ::unlink(pending.c_str());
        ::rmdir(folder.c_str());
        errno = error;
        return {};
    }
    // The owner's id for a person looking; only the lock counts, so a failed write costs nothing.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(lock.get(), pid.data(), pid.size());
    OwnedTempFolder made;
    made.path_ = folder;
    made.lockFd_ = lock.release();
    made.owner_ = ::getpid();
    return made;
}

OwnedTempFolder::OwnedTempFolder(OwnedTempFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      lockFd_(std::exchange(other.lockFd_, -1)),
      owner_(std::exchange(other.owner_, 0))
{
}

OwnedTempFolder& OwnedTempFolder::operator=(OwnedTempFolder&& other) noexcept
{
    if (this != &other) {
        std::error_code ignored;
        remove(ignored);
        path_ = std::exchange(other.path_, {});
        lockFd_ = std::exchange(other.lockFd_, -1);
        owner_ = std::exchange(other.owner_, 0);
    }
    return *this;
}

OwnedTempFolder::~OwnedTempFolder()
{
    std::error_code ignored;
    remove(ignored);
}

void OwnedTempFolder::remove(std::error_code& error)
{
    error.clear();
    // Removed while still locked: a clean-up never takes a folder that is being removed.
    if (!path_.empty() && ::getpid() == owner_)
        fs::remove_all(path_, error);
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    path_.clear();
}

std::vector<fs::path> removeAbandonedTempFolders(const fs::path& parent, const char* prefix)
{
    std::vector<fs::path> removed;
    const Fd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentFd.get() < 0)
        return removed;
    for (const std::string& name : entriesOf(parentFd.get())) {
        if (!isFolderName(name, prefix))
            continue;
        const Fd folder(openOwnFolder(parentFd.get(), name));
        if (folder.get() < 0)
            continue;
        // Held until the folder is gone: another clean-up meanwhile takes it for a living one.
        const Fd lock(takeAbandonedLock(folder.get()));
        if (lock.get() < 0)
            continue;
        if (emptyFolder(folder.get()) && ::unlinkat(parentFd.get(), name.c_str(), AT_REMOVEDIR) == 0)
            removed.push_back(parent / name);
    }
    return removed;
}

}  // namespace platform
