#include "support/FileMove.h"

#include "platform/files/NewFileMode.h"

#include <cerrno>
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

// Makes "<target>.XXXXXX" exclusively, lets fill write into it, syncs and closes it with every
// step checked, and renames it over the target: 0 or the error number, the target untouched
// then and the new file gone.
template <typename Fill>
int ReplaceWith(const std::filesystem::path& target, mode_t mode, Fill fill)
{
    std::string temporary = target.string() + ".XXXXXX";
    FileDescriptor output(::mkostemp(temporary.data(), O_CLOEXEC));
    if (output.Get() < 0)
        return errno;
    int error = 0;
    if (::fchmod(output.Get(), mode) != 0 || !fill(output.Get()) || ::fsync(output.Get()) != 0)
        error = errno != 0 ? errno : EIO;
    // A close can report what the disk refused last (NFS, some FUSE file systems).
    if (!output.Close() && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The new name itself reaches the disk with the folder; a failure here loses nothing written.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
    return 0;
}

// Copy to a new file beside the target, then rename over it: 0 or the error number.
int CopyIntoPlace(const std::filesystem::path& source, const std::filesystem::path& target, mode_t mode)
{
    FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.Get() < 0)
        return errno;
    return ReplaceWith(target, mode, [&](int output) { return CopyContents(input.Get(), output); });
}

}  // namespace

int WriteFileReplacing(const std::filesystem::path& target, const char* data, std::size_t size, mode_t newFileMode)
{
    const mode_t mode = platform::RightsAfterReplacing(target.c_str(), newFileMode);
    errno = 0;
    return ReplaceWith(target, mode, [&](int output) { return WriteAll(output, data, size); });
}

int MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target, mode_t newFileMode)
{
    const mode_t mode = platform::RightsAfterReplacing(target.c_str(), newFileMode);
    if (::rename(source.c_str(), target.c_str()) == 0) {
        // Set once moved, so that a source left by a failure stays as private as it was. A file
        // system without rights (FAT) has none to set.
        static_cast<void>(::chmod(target.c_str(), mode));
        return 0;
    }
    if (errno != EXDEV)
        return errno;
    if (const int error = CopyIntoPlace(source, target, mode))
        return error;
    ::unlink(source.c_str());
    return 0;
}

}  // namespace fileops
