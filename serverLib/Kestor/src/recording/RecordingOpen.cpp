/*
 * Turns a path into a stdio stream with its size, or into a refusal status. openRecording opens
 * the file once and does its type check, size, lock and stream on that one descriptor, so they all
 * concern the same file even if the name is reused meanwhile. Failures end in refuse, which logs
 * and picks the status; once a descriptor exists they go through refuseAndClose.
 */
#include "recording/RecordingOpen.h"

#include "support/KestorLog.h"

#include <Kestor/PlaybackData.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestor::recording {

namespace {

OpenedRecording refuse(int error, const std::string& path) {
    OpenedRecording result;
    switch (error) {
    case ENOENT:
        kestorLog(LOG_LEVEL_INFO, "Playback file does not exist: %s", path.c_str());
        result.status = OPEN_PLAYBACK_FILE_MISSING;
        break;
    case EBUSY:
    case EWOULDBLOCK:
        kestorLog(LOG_LEVEL_INFO, "Playback file busy: %s", path.c_str());
        result.status = OPEN_PLAYBACK_FILE_BUSY;
        break;
    default:
        kestorLog(LOG_LEVEL_INFO, "Attempt to open file for playback failed (errno %d): %s", error, path.c_str());
        result.status = OPEN_PLAYBACK_FAILED;
        break;
    }
    return result;
}

// The error comes in by value, so close cannot overwrite it before it is logged.
OpenedRecording refuseAndClose(int fd, int error, const std::string& path) {
    ::close(fd);
    return refuse(error, path);
}

}  // namespace

OpenedRecording openRecording(const std::string& path) {
    // Non-blocking, so a named pipe planted under the name cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return refuse(errno, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refuseAndClose(fd, errno, path);
    // A read-only open of a directory succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode))
        return refuseAndClose(fd, EISDIR, path);
    if (!S_ISREG(info.st_mode))
        return refuseAndClose(fd, EINVAL, path);
    // A recorder holds the exclusive lock until its file is complete.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        // Only a lock conflict refuses the file; where locking fails otherwise, playback goes on
        // unlocked with a warning.
        if (error == EWOULDBLOCK)
            return refuseAndClose(fd, error, path);
        kestorLog(LOG_LEVEL_WARNING, "Playback file not locked (errno %d): %s", error, path.c_str());
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuseAndClose(fd, errno, path);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        return refuseAndClose(fd, errno, path);
    OpenedRecording result;
    // The stream owns the descriptor from here: fclose by the caller also drops the shared lock.
    result.file = file;
    result.size = static_cast<std::uint64_t>(info.st_size);
    return result;
}

}  // namespace kestor::recording
