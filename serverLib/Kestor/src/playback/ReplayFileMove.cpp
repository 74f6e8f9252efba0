#include "playback/ReplayFileMove.h"

#include "support/KestorLog.h"

#include "platform/files/NewFileMode.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestor::playback {

namespace {

constexpr std::size_t COPY_CHUNK_BYTES = 1 << 20;

bool sameFile(const std::string& from, const std::string& to) {
    if (from == to)
        return true;
    struct stat a {};
    struct stat b {};
    return ::stat(from.c_str(), &a) == 0 && ::stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool copyContents(int in, int out) {
    std::vector<std::uint8_t> chunk(COPY_CHUNK_BYTES);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(out, chunk.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copy to a temporary file beside to, then rename it over to: to is either the old file or
// the whole copy, never a part.
bool copyAcross(const std::string& from, const std::string& to, mode_t mode) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::string temporary = folderOf(to) + "/." + fileNameOf(to) + ".XXXXXX";
    // mkostemp creates the name exclusively (O_EXCL): nothing already there is written.
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    bool copied = out >= 0 && ::fchmod(out, mode) == 0 && copyContents(in, out) && ::fsync(out) == 0;
    if (out >= 0)
        copied = ::close(out) == 0 && copied;
    ::close(in);
    if (copied && ::rename(temporary.c_str(), to.c_str()) == 0)
        return true;
    const int saved = errno;
    if (out >= 0)
        ::unlink(temporary.c_str());
    errno = saved;
    return false;
}

}  // namespace

MoveResult moveRecordingFile(const std::string& from, const std::string& to, mode_t newFileMode, int& error) {
    error = 0;
    if (sameFile(from, to))
        return MoveResult::SAME_FILE;
    const mode_t mode = platform::RightsAfterReplacing(to.c_str(), newFileMode);
    if (::rename(from.c_str(), to.c_str()) == 0) {
        // Set once moved, so that a replay left by a failure stays as private as it was. A file
        // system without rights (FAT) has none to set.
        static_cast<void>(::chmod(to.c_str(), mode));
        return MoveResult::MOVED;
    }
    if (errno != EXDEV) {
        error = errno;
        kestorLog(LOG_LEVEL_ERROR, "Replay not saved as %s: %s", to.c_str(), std::strerror(errno));
        return MoveResult::FAILED;
    }
    if (!copyAcross(from, to, mode)) {
        error = errno != 0 ? errno : EIO;
        kestorLog(LOG_LEVEL_ERROR, "Replay not saved as %s: copy failed: %s", to.c_str(), std::strerror(errno));
        return MoveResult::FAILED;
    }
    // The copy holds it now; a source left behind costs space, not data.
    if (::unlink(from.c_str()) != 0)
        kestorLog(LOG_LEVEL_WARNING, "Replay saved as %s, but its temporary file stays: %s", to.c_str(),
                  std::strerror(errno));
    return MoveResult::MOVED;
}

}  // namespace kestor::playback
