#pragma once
// Reads a stream data file (RecordStreamWriters.h) as its writer left it: the state must fit,
// the messages count up to the first one cut short or running past the end. The recovery
// rebuilds sections from such a walk; the clean-up before a new recording deletes only a file
// that walks as a writer's whole file.

#include <cstdint>
#include <optional>

namespace kestor::recording {

struct StreamFileWalk {
    bool stateFits = false;
    std::uint32_t stateLength = 0;
    std::uint64_t end = 0;         // after the last whole message
    std::uint32_t messages = 0;    // whole messages
    std::uint32_t countWord = 0;   // the message count the file holds (0 until its writer closed)
    std::optional<std::uint32_t> newestTime;
};

StreamFileWalk walkStreamFile(const std::uint8_t* data, std::uint64_t size);

// The file is what a writer writes and nothing else: its state fits, its whole messages end
// exactly at its end, and its count is 0 or theirs.
bool isWholeStreamFile(const StreamFileWalk& walk, std::uint64_t size);

// A file read into the address space, read-only.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool map(int fd, std::uint64_t size);
    const std::uint8_t* data() const { return data_; }
    std::uint64_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace kestor::recording
