/*
 * Turns a stream section into a list of message positions, and a position with its length into a
 * FILE for a serialiser. indexSection walks from head to head through a ChunkedReader and skips
 * over the payloads, while a BoundedItem loads one item whole. Both read with pread, so the
 * descriptor's own file position neither matters nor moves.
 */
#include "playback/SectionReader.h"

#include "recording/RecordingFormat.h"
#include "support/KestorLog.h"

#include <Kestor/PlaybackData.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace kestor::playback {

namespace {

constexpr std::size_t CHUNK_BYTES = 64 * 1024;

// Fills all size bytes or returns false: a short read goes on where it stopped, an interrupted one
// is tried again, and the end of the file counts as a failure.
bool readAt(int fd, std::uint8_t* data, std::size_t size, std::uint64_t position) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size, static_cast<off_t>(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
        position += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Little-endian whatever the host's byte order: the bytes 10 27 00 00 give 0x2710, which is 10000.
std::uint32_t u32At(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Sequential reads of a file region in large chunks: one system call for many message heads.
class ChunkedReader {
public:
    ChunkedReader(int fd, std::uint64_t end) : fd_(fd), end_(end) {}

    bool read(std::uint64_t position, std::uint8_t* out, std::size_t size) {
        // chunk_ starts empty, so the first read loads it. A new chunk begins at the wanted
        // position, which keeps an item in one piece: 8 bytes at 65530 run past a chunk holding 0
        // to 65535, so the next chunk starts at 65530.
        if (position < start_ || position + size > start_ + chunk_.size()) {
            // position must not lie past end_, or the subtraction would wrap; indexSection checks
            // this before it calls.
            const std::uint64_t bytes = std::min<std::uint64_t>(CHUNK_BYTES, end_ - position);
            chunk_.resize(static_cast<std::size_t>(bytes));
            start_ = position;
            if (bytes < size || !readAt(fd_, chunk_.data(), chunk_.size(), position)) {
                // With the chunk emptied, a later read cannot be served from the bytes of a failed
                // load.
                chunk_.clear();
                return false;
            }
        }
        std::memcpy(out, chunk_.data() + (position - start_), size);
        return true;
    }

private:
    int fd_;
    std::uint64_t end_;
    std::uint64_t start_ = 0;
    std::vector<std::uint8_t> chunk_;
};

}  // namespace

std::vector<RecordedMessage> indexSection(int fd, const RecordedSection& section, std::uint32_t key) {
    std::vector<RecordedMessage> index;
    index.reserve(section.messageCount);
    const std::uint64_t end = section.endPosition;
    ChunkedReader reader(fd, end);
    std::uint64_t position = section.firstMessagePosition;
    for (std::uint32_t i = 0; i < section.messageCount; ++i) {
        std::uint8_t head[recording::MESSAGE_HEAD_BYTES];
        const char* fault = nullptr;
        if (position + sizeof head > end)
            fault = "message head past the section's end";
        else if (!reader.read(position, head, sizeof head))
            fault = "message head unreadable";
        RecordedMessage message;
        if (fault == nullptr) {
            message.time = static_cast<time32>(u32At(head));
            message.length = u32At(head + 4);
            message.payloadPosition = position + sizeof head;
            // Added in 64 bits, so a large 32-bit length cannot wrap round and pass the check.
            if (message.payloadPosition + message.length > end)
                fault = "payload length past the section's end";
        }
        if (fault != nullptr) {
            kestorLog(LOG_LEVEL_ERROR, "PlaybackController: stream 0x%08x ends at message %u of %u: %s at byte %llu.",
                      key, i, section.messageCount, fault, static_cast<unsigned long long>(position));
            // The next head is found only through this message's length, so the walk cannot go on.
            // The messages before it stay in the index.
            break;
        }
        index.push_back(message);
        position = message.payloadPosition + message.length;
    }
    return index;
}

BoundedItem::BoundedItem(int fd, std::uint64_t position, std::uint32_t length, std::vector<std::uint8_t>& buffer) {
    // One byte at least: an empty item still gets a FILE, which reads nothing.
    buffer.resize(std::max<std::size_t>(length, 1));
    if (!readAt(fd, buffer.data(), length, position))
        return;
    // The FILE works directly on buffer, which the caller owns: it must outlive this item and must
    // not be resized or reused while the FILE is open.
    file_ = ::fmemopen(buffer.data(), length, "rb");
}

BoundedItem::~BoundedItem() {
    if (file_ != nullptr)
        std::fclose(file_);
}

}  // namespace kestor::playback
