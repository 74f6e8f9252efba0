/*
 * Tries a plain rename first and copies only when the two paths lie on different filesystems. The
 * copy is built under a temporary name in the target's folder, so its last step is a rename too,
 * and a reader of the target meets the old contents or the new, not a part. The source is unlinked
 * only once that rename has succeeded.
 */
#include "ui/FileMove.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fileops {
namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    bool Close()
    {
        // A second call, such as the destructor's after an explicit Close, finds -1 and does
        // nothing.
        if (m_fd < 0)
            return true;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take fewer bytes than asked: after 40000 of 65536, the loop goes on with the
        // remaining 25536.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyContents(int from, int to)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t count = ::read(from, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(count)))
            return false;
    }
}

// Copy to "<target>.XXXXXX" (made exclusively), then rename over the target.
bool CopyIntoPlace(const std::filesystem::path& source, const std::filesystem::path& target)
{
    FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.Get() < 0)
        return false;
    std::string temporary = target.string() + ".XXXXXX";
    // mkostemp replaces the X's in place, so the string then holds the real name for the rename or
    // unlink below.
    FileDescriptor output(::mkostemp(temporary.data(), O_CLOEXEC));
    if (output.Get() < 0)
        return false;
    // Synced before the rename, so a late disk error still leaves the old target in place.
    const bool copied = CopyContents(input.Get(), output.Get()) && ::fsync(output.Get()) == 0;
    const bool closed = output.Close();
    if (!copied || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target)
{
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!CopyIntoPlace(source, target))
        return false;
    ::unlink(source.c_str());
    return true;
}

}  // namespace fileops
