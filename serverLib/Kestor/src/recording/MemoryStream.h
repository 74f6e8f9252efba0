#pragma once
// A FILE in memory (open_memstream) for the diskIO serialisers, and whole writes to a file
// descriptor: what a recorder writes goes to the kernel in one piece, never through a
// user-space buffer that a killed process would lose.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>

namespace kestor::recording {

class MemoryStream {
public:
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Null when the stream could not be made.
    std::FILE* file() const { return file_; }
    // Starts over at position 0, keeping the memory; clears the error indicator.
    bool rewind();
    // Flushes: the bytes written since the last rewind, or false when the stream failed.
    bool contents(std::uint8_t*& data, std::size_t& size);

private:
    std::FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

// Writes every byte at the current position (retrying short writes and interruptions);
// false with errno set.
bool writeAll(int fd, const void* data, std::size_t size);
// The same at an offset.
bool pwriteAll(int fd, const void* data, std::size_t size, off_t offset);
// Reads exactly size bytes at an offset; false with errno set (0 at the end of the file).
bool preadAll(int fd, void* data, std::size_t size, off_t offset);
// Copies count bytes from in at inOffset to out's current position; false with errno set.
bool copyRange(int in, off_t inOffset, int out, std::uint64_t count);
// Whether the name still leads to the open file fd (same device and inode, never through a
// link). False with errno set: ENOENT for no file at the name, EEXIST for another file there.
bool stillNamed(const std::string& path, int fd);
// Deletes the name only while it still names the open file fd (never through a link): a file
// that took the name since (the user's, put there by hand) stays. False with errno set, EEXIST
// for another file at the name.
bool unlinkIfStillNamed(const std::string& path, int fd);

void putLe32(std::uint8_t* at, std::uint32_t value);
std::uint32_t le32(const std::uint8_t* at);

}  // namespace kestor::recording

namespace kestor {
using recording::MemoryStream;
}
