#include "recording/CompletedRecording.h"

#include "recording/MemoryStream.h"
#include "recording/RecordingFormat.h"
#include "recording/StreamFileNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestor::recording {

namespace {

bool writeU32Pair(int fd, std::uint32_t first, std::uint32_t second) {
    std::uint8_t bytes[8];
    putLe32(bytes, first);
    putLe32(bytes + 4, second);
    return writeAll(fd, bytes, sizeof bytes);
}

bool writeSection(int out, const CompletedSection& section) {
    std::uint8_t count[4];
    putLe32(count, section.messages);
    const std::uint64_t afterCount = section.countAt + sizeof count;
    return writeU32Pair(out, section.key, static_cast<std::uint32_t>(section.end)) &&
           copyRange(section.fd, 0, out, section.countAt) && writeAll(out, count, sizeof count) &&
           copyRange(section.fd, static_cast<off_t>(afterCount), out, section.end - afterCount);
}

void syncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

CompletedRecording replaceWithCompletedRecording(const std::string& path, int unfinished, std::uint64_t headerEnd,
                                                 std::uint32_t stopTime, const std::vector<CompletedSection>& sections,
                                                 mode_t mode) {
    std::uint64_t total = headerEnd + MIN_SECTION_BODY_BYTES;
    for (const CompletedSection& section : sections)
        total += SECTION_HEAD_BYTES + section.end;
    if (total > UINT32_MAX)
        return {EOVERFLOW, 0};
    std::string completed = completedFilePattern(path);
    // A name of its own, made exclusively: nothing already there is written.
    const int out = ::mkostemp(completed.data(), O_CLOEXEC);
    if (out < 0)
        return {errno, 0};
    std::uint8_t length[4];
    putLe32(length, static_cast<std::uint32_t>(total));
    bool ok = ::fchmod(out, mode & 0777) == 0 && copyRange(unfinished, 0, out, headerEnd) &&
              writeU32Pair(out, stopTime, static_cast<std::uint32_t>(sections.size()));
    for (const CompletedSection& section : sections)
        ok = ok && writeSection(out, section);
    ok = ok && pwriteAll(out, length, sizeof length, LENGTH_OFFSET) && ::fsync(out) == 0;
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(completed.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(completed.c_str());
        return {error, 0};
    }
    syncFolder(streamFileFolder(path));
    return {0, total};
}

}  // namespace kestor::recording
