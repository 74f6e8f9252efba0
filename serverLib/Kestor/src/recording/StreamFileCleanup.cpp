#include "recording/StreamFileCleanup.h"

#include "recording/MemoryStream.h"
#include "recording/StreamFileNames.h"
#include "recording/StreamFileWalk.h"
#include "support/KestorLog.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestor::recording {

namespace {

bool holdsStreamData(int fd, std::uint64_t size) {
    MappedFile file;
    if (!file.map(fd, size))
        return false;
    return isWholeStreamFile(walkStreamFile(file.data(), file.size()), size);
}

// Calls visit(path, fd) with each stream file of the recording that no writer holds and that
// holds a writer's whole file, under its lock; unless quiet, logs each file left. None when
// another file in the folder may own them.
template <typename Visit>
void forEachUnheldStreamFile(const std::string& recordingPath, bool quiet, Visit&& visit) {
    const std::vector<std::uint32_t> keys = streamFileKeys(recordingPath);
    // An earlier recorder named a recording's files after its path up to the last dot: one named
    // "a.qrd.bak" put its files where those of "a.qrd" go now.
    if (!keys.empty() && anotherFileSharesStreamBase(recordingPath, streamFileBase(recordingPath))) {
        if (!quiet)
            kestorLog(LOG_LEVEL_INFO, "Stream files left, another file in the folder may own them: %s<key>.dat",
                      streamFileBase(recordingPath).c_str());
        return;
    }
    for (const std::uint32_t key : keys) {
        const std::string path = streamFilePath(recordingPath, key);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        // A writer holds its file under an exclusive lock from creation to deletion.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (!quiet)
                kestorLog(LOG_LEVEL_INFO, "Stream file left, a writer holds it: %s", path.c_str());
        }
        // Only the name is a stream file's: the user's own file of that name stays.
        else if (!holdsStreamData(fd, static_cast<std::uint64_t>(info.st_size))) {
            if (!quiet)
                kestorLog(LOG_LEVEL_INFO, "File left, it is named like a stream file but holds other data: %s",
                          path.c_str());
        } else {
            visit(path, fd);
        }
        ::close(fd);
    }
}

}  // namespace

std::vector<std::string> unheldStreamFiles(const std::string& recordingPath) {
    std::vector<std::string> paths;
    forEachUnheldStreamFile(recordingPath, true, [&](const std::string& path, int) { paths.push_back(path); });
    return paths;
}

void removeUnheldStreamFiles(const std::string& recordingPath) {
    forEachUnheldStreamFile(recordingPath, false, [](const std::string& path, int fd) {
        if (!unlinkIfStillNamed(path, fd))
            kestorLog(LOG_LEVEL_WARNING, "Cannot remove stale stream file (errno %d): %s", errno, path.c_str());
        else
            kestorLog(LOG_LEVEL_INFO, "Stale stream file removed: %s", path.c_str());
    });
}

}  // namespace kestor::recording
