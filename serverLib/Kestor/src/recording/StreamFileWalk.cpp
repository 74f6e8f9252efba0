/*
 * Measures how much of a stream data file is intact, working on bytes mapped read-only from a
 * descriptor. The file holds a 4-byte state length, the state, a 4-byte message count and then
 * messages, a time and a payload length before each payload. The walk yields plain numbers, which
 * the whole-file test compares with the file's size.
 */
#include "recording/StreamFileWalk.h"

#include "recording/MemoryStream.h"
#include "recording/RecordingFormat.h"

#include <algorithm>
#include <climits>

#include <sys/mman.h>

namespace kestor::recording {

StreamFileWalk walkStreamFile(const std::uint8_t* data, std::uint64_t size) {
    StreamFileWalk walk;
    // The size test comes first because the subtraction after it would wrap for a shorter file.
    if (size < MIN_SECTION_BODY_BYTES || le32(data) > size - MIN_SECTION_BODY_BYTES)
        return walk;
    walk.stateFits = true;
    walk.stateLength = le32(data);
    walk.countWord = le32(data + 4 + walk.stateLength);
    std::uint64_t at = MIN_SECTION_BODY_BYTES + std::uint64_t{walk.stateLength};
    while (size - at >= MESSAGE_HEAD_BYTES) {
        const std::uint32_t time = le32(data + at);
        const std::uint32_t payload = le32(data + at + 4);
        if (payload > size - at - MESSAGE_HEAD_BYTES || walk.messages == UINT32_MAX)
            break;
        at += MESSAGE_HEAD_BYTES + payload;
        ++walk.messages;
        walk.newestTime = std::max(walk.newestTime.value_or(time), time);
    }
    walk.end = at;
    return walk;
}

bool isWholeStreamFile(const StreamFileWalk& walk, std::uint64_t size) {
    return walk.stateFits && walk.end == size && (walk.countWord == 0 || walk.countWord == walk.messages);
}

MappedFile::~MappedFile() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
}

bool MappedFile::map(int fd, std::uint64_t size) {
    // mmap refuses a length of 0, so an empty file succeeds with data() null and size() 0.
    if (size == 0)
        return true;
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED)
        return false;
    ::madvise(at, size, MADV_SEQUENTIAL);
    data_ = static_cast<std::uint8_t*>(at);
    size_ = size;
    return true;
}

}  // namespace kestor::recording
