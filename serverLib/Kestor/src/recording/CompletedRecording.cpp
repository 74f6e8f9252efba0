/*
 * Assembles the finished recording in a FileReplacement, front to back: header, stop time and
 * section count, then each section's head and body. The total length is worked out before anything
 * is written, but goes into the header last. Each step runs only if those before it succeeded, and
 * Commit decides the result.
 */
#include "recording/CompletedRecording.h"

#include "recording/MemoryStream.h"
#include "recording/RecordingFormat.h"

#include "platform/files/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace kestor::recording {

namespace {

constexpr std::uint64_t COPY_CHUNK_BYTES = 64 * 1024;

// count bytes of in from offset into the new file.
bool copyInto(platform::FileReplacement& file, int in, std::uint64_t offset, std::uint64_t count) {
    // No larger than the data, so small sections cost little memory; with a count of 0 the loop
    // does not run.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(count, COPY_CHUNK_BYTES)));
    while (count > 0 && file.ok()) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(count, chunk.size()));
        if (!preadAll(in, chunk.data(), size, static_cast<off_t>(offset))) {
            // preadAll leaves errno at 0 when the source ends early, which would look like
            // success, so EIO stands in for it.
            file.Fail(platform::WriteStep::ReadSource, errno != 0 ? errno : EIO);
            return false;
        }
        if (!file.Write(chunk.data(), size))
            return false;
        offset += size;
        count -= size;
    }
    return file.ok();
}

bool writeU32Pair(platform::FileReplacement& file, std::uint32_t first, std::uint32_t second) {
    std::uint8_t bytes[8];
    putLe32(bytes, first);
    putLe32(bytes + 4, second);
    return file.Write(bytes, sizeof bytes);
}

// Only the count is exchanged, so the size stays section.end. With countAt 20 and end 100, bytes 0
// to 19 are copied, 4 count bytes written, then bytes 24 to 99 copied. countAt + 4 must not exceed
// end.
bool writeSection(platform::FileReplacement& file, const CompletedSection& section) {
    std::uint8_t count[4];
    putLe32(count, section.messages);
    const std::uint64_t afterCount = section.countAt + sizeof count;
    return writeU32Pair(file, section.key, static_cast<std::uint32_t>(section.end)) &&
           copyInto(file, section.fd, 0, section.countAt) && file.Write(count, sizeof count) &&
           copyInto(file, section.fd, afterCount, section.end - afterCount);
}

}  // namespace

CompletedRecording replaceWithCompletedRecording(const std::string& path, int unfinished, std::uint64_t headerEnd,
                                                 std::uint32_t stopTime, const std::vector<CompletedSection>& sections,
                                                 mode_t mode) {
    std::uint64_t total = headerEnd + MIN_SECTION_BODY_BYTES;
    for (const CompletedSection& section : sections)
        total += SECTION_HEAD_BYTES + section.end;
    // The sum is kept in 64 bits so that it can pass the limit instead of wrapping. The check also
    // covers the narrowing of each section.end in writeSection.
    if (total > UINT32_MAX)
        return {EOVERFLOW, 0};
    platform::WriteOptions options;
    // Permission bits only: the file type, set-id and sticky bits of a mode taken from stat are
    // dropped.
    options.newFileMode = mode & 0777;
    platform::FileReplacement file = platform::FileReplacement::Begin(path, options);
    std::uint8_t length[4];
    putLe32(length, static_cast<std::uint32_t>(total));
    bool ok = copyInto(file, unfinished, 0, headerEnd) && writeU32Pair(file, stopTime,
                                                                        static_cast<std::uint32_t>(sections.size()));
    for (const CompletedSection& section : sections)
        ok = ok && writeSection(file, section);
    // This write goes to the descriptor directly, so what went through Write is flushed first. It
    // overwrites the length field copied with the header.
    if (ok && file.Flush() && !pwriteAll(file.Descriptor(), length, sizeof length, LENGTH_OFFSET))
        file.Fail(platform::WriteStep::Write, errno);
    // Reached after a failed step too: the steps above only return false, and the error itself is
    // taken from this outcome.
    const platform::WriteOutcome outcome = file.Commit();
    if (!outcome.ok())
        return {outcome.error != 0 ? outcome.error : EIO, 0};
    return {0, total};
}

}  // namespace kestor::recording
