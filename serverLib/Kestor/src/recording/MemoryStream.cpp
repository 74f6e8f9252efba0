/*
 * Offers a growing in-memory FILE and the descriptor helpers that move its bytes to and from disk.
 * A MemoryStream is filled through file(), read out with contents and reused after rewind. The
 * helpers finish short transfers themselves and report failure through errno, which callers read
 * right after a false.
 */
#include "recording/MemoryStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kestor::recording {

MemoryStream::MemoryStream() : file_(::open_memstream(&buffer_, &size_)) {}

// fclose comes first: it still flushes into the buffer and may set buffer_ anew. The memory itself
// belongs to this class and has to be freed.
MemoryStream::~MemoryStream() {
    if (file_ != nullptr)
        std::fclose(file_);
    std::free(buffer_);
}

bool MemoryStream::rewind() {
    if (file_ == nullptr)
        return false;
    std::clearerr(file_);
    return ::fseeko(file_, 0, SEEK_SET) == 0;
}

// data points into the stream's own memory, valid only until the next write to the stream or its
// destruction.
bool MemoryStream::contents(std::uint8_t*& data, std::size_t& size) {
    if (file_ == nullptr || std::fflush(file_) != 0 || std::ferror(file_))
        return false;
    // The position counts what was written since the rewind, while older bytes may lie behind it:
    // after 100 bytes, a rewind and 30 more, size is 30.
    const off_t end = ::ftello(file_);
    if (end < 0 || buffer_ == nullptr)
        return false;
    data = reinterpret_cast<std::uint8_t*>(buffer_);
    size = static_cast<std::size_t>(end);
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Leaves the descriptor's file position where it was, so it can be mixed with writeAll.
bool pwriteAll(int fd, const void* data, std::size_t size, off_t offset) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, at, size, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        offset += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool preadAll(int fd, void* data, std::size_t size, off_t offset) {
    auto* at = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::pread(fd, at, size, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0) {
            // Tells the end of the file from a system error, for which errno is not 0.
            errno = 0;
            return false;
        }
        at += got;
        offset += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool copyRange(int in, off_t inOffset, int out, std::uint64_t count) {
    // The kernel copies without a trip through user space where it can.
    while (count > 0) {
        // At most 1 GiB a call, so the 64-bit count fits size_t on any platform.
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, std::uint64_t{1} << 30));
        const ssize_t copied = ::copy_file_range(in, &inOffset, out, nullptr, piece, 0);
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            // The kernel cannot copy between these two files. inOffset, out's position and count
            // already reflect what was copied, so the loop below carries on from there.
            if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
                break;
            return false;
        }
        if (copied == 0) {
            errno = 0;
            return false;  // the source ended early
        }
        count -= static_cast<std::uint64_t>(copied);
    }
    if (count == 0)
        return true;
    constexpr std::size_t PIECE_BYTES = 1 << 20;
    std::vector<std::uint8_t> piece(PIECE_BYTES);
    while (count > 0) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(count, PIECE_BYTES));
        if (!preadAll(in, piece.data(), size, inOffset) || !writeAll(out, piece.data(), size))
            return false;
        inOffset += static_cast<off_t>(size);
        count -= size;
    }
    return true;
}

// lstat looks at the name itself: a symbolic link has an inode of its own and so counts as another
// file, even if it leads to fd's.
bool stillNamed(const std::string& path, int fd) {
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0 || ::lstat(path.c_str(), &named) != 0)
        return false;
    if (open.st_dev != named.st_dev || open.st_ino != named.st_ino) {
        errno = EEXIST;
        return false;
    }
    return true;
}

// The name is removed only after the check succeeded; errno comes from whichever call failed.
bool unlinkIfStillNamed(const std::string& path, int fd) {
    return stillNamed(path, fd) && ::unlink(path.c_str()) == 0;
}

// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void putLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t le32(const std::uint8_t* at) {
    // Widened before the shift: a plain byte would become a signed int, and shifting it by 24
    // could reach the sign bit.
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

}  // namespace kestor::recording
