#include "recording/RecordingFileProbe.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recording {
namespace {

// The data file name of the largest stream key, the longest one the session gives.
constexpr char kLongestDataFileSuffix[] = ".4294967295.dat";

}  // namespace

std::optional<int> CreationError(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    // An existing recording is replaced: it must take writes. A link is replaced itself, never
    // written through, so what it points to need not take them.
    struct stat info {};
    if (::lstat(file.constData(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return errno;
        ::close(fd);
    }
    const QByteArray probe = file + kLongestDataFileSuffix;
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        // A file of that name already there shows the name fits; the session replaces it.
        return errno == EEXIST ? std::nullopt : std::optional<int>(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return std::nullopt;
}

}  // namespace recording
