#pragma once
// Reads a recording by position and never beyond a limit: the message heads of one stream
// section into an index, and one payload or saved state into a FILE of its own that ends where
// the item ends, so no serialiser can read into the next item.

#include <Kestor/KestorTypes.h>

#include <cstdint>
#include <cstdio>
#include <vector>

struct RecordedSection;

namespace kestor::playback {

// One recorded message: its time and where its payload lies.
struct RecordedMessage {
    time32 time = 0;
    std::uint32_t length = 0;
    std::uint64_t payloadPosition = 0;
};

// Walks the section's time and length words. A head or payload that runs past the section's
// end, or a short read, ends the index there with a log line naming the stream key.
std::vector<RecordedMessage> indexSection(int fd, const RecordedSection& section, std::uint32_t key);

// A read-only FILE over bytes [position, position + length) of the file, held in memory.
class BoundedItem {
public:
    BoundedItem(int fd, std::uint64_t position, std::uint32_t length, std::vector<std::uint8_t>& buffer);
    ~BoundedItem();
    BoundedItem(const BoundedItem&) = delete;
    BoundedItem& operator=(const BoundedItem&) = delete;

    // Null when the bytes could not be read.
    std::FILE* file() const { return file_; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace kestor::playback
