#pragma once
// Opening a log file in a folder others may have planted names in: never blocks on a FIFO, never
// follows a link, and keeps only a regular file of this user's own. Header only, so that the
// console's trace log shares it without linking the library.

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sarn {

// Opens path with flags (O_WRONLY or O_RDWR, O_CREAT, O_APPEND or O_TRUNC) and mode. A name
// that holds anything but a regular file owned by the effective user is left as it was (a file
// of another owner is not emptied) and gives -1 with errno EPERM; other failures give -1 with
// the open's errno. The descriptor is closed on exec and blocks as usual once opened.
inline int openOwnLogFile(const char* path, int flags, mode_t mode) {
    const bool truncate = (flags & O_TRUNC) != 0;
    const int fd = ::open(path, (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if ((statusFlags >= 0 && ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace sarn
