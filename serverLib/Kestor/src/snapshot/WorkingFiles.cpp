/*
 * Claims a file name by creating the file exclusively, so nothing can take the name between a
 * check and the creation. The writing function builds on the creating one and removes its own file
 * again when a write or the close fails.
 */
#include "snapshot/WorkingFiles.h"

#include "support/KestorLog.h"
#include "support/PrivateTempFolder.h"

#include <cerrno>

#include <unistd.h>

namespace kestor {

namespace {

constexpr int LAST_FREE_NAME_NUMBER = 99;

std::filesystem::path numberedName(const std::filesystem::path& name, int number) {
    if (number == 1)
        return name;
    // The number goes before the last extension: "a.tar.gz" with 2 becomes "a.tar (2).gz".
    return name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string();
}

}  // namespace

int createFileUnderFreeName(const std::filesystem::path& folder, const std::string& name,
                            std::filesystem::path& path) {
    for (int number = 1; number <= LAST_FREE_NAME_NUMBER; ++number) {
        path = folder / numberedName(name, number);
        const int fd = createExclusiveFile(path);
        // A taken name alone is worth another number; an error such as a missing folder would come
        // back for the next name too.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::filesystem::path writeFileUnderFreeName(const std::filesystem::path& folder, const std::string& name,
                                             const void* data, std::size_t size) {
    std::filesystem::path path;
    const int fd = createFileUnderFreeName(folder, name, path);
    int error = fd < 0 ? errno : 0;
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t written = 0; fd >= 0 && error == 0 && written < size;) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so EIO stands in and the loop ends instead of
        // spinning.
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            written += static_cast<std::size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return path;
    if (fd >= 0) {
        kestorLog(LOG_LEVEL_WARNING, "Cannot write %s (errno %d)", path.c_str(), error);
        ::unlink(path.c_str());
    } else {
        kestorLog(LOG_LEVEL_WARNING, "Cannot create %s (errno %d)", path.c_str(), error);
    }
    // The log call and unlink may have changed errno, so the saved error is put back for the
    // caller.
    errno = error;
    return {};
}

}  // namespace kestor
