#include "snapshot/ZipArchiveWriter.h"

#include <minizip/zip.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestor {

namespace {

constexpr std::size_t COPY_CHUNK = 64 * 1024;
constexpr mode_t ARCHIVE_MODE = 0666;  // narrowed by the umask, as any file the user makes

// The archive library's own open, replaced so that creation never follows a link and never
// truncates a file that is there: O_EXCL | O_NOFOLLOW. The error lands in the opaque int.
voidpf openExclusive(voidpf opaque, const void* filename, int mode) {
    int* error = static_cast<int*>(opaque);
    if ((mode & ZLIB_FILEFUNC_MODE_CREATE) == 0) {
        *error = EINVAL;
        return nullptr;
    }
    const int fd = ::open(static_cast<const char*>(filename), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          ARCHIVE_MODE);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w+b");
    if (file == nullptr) {
        *error = errno;
        ::close(fd);
        return nullptr;
    }
    return file;
}

int errorOf(int zipResult) {
    if (zipResult == ZIP_OK)
        return 0;
    return zipResult == ZIP_ERRNO && errno != 0 ? errno : EIO;
}

tm_zip zipTimeOf(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    tm_zip time{};
    time.tm_sec = static_cast<uInt>(local.tm_sec);
    time.tm_min = static_cast<uInt>(local.tm_min);
    time.tm_hour = static_cast<uInt>(local.tm_hour);
    time.tm_mday = static_cast<uInt>(local.tm_mday);
    time.tm_mon = static_cast<uInt>(local.tm_mon);
    time.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return time;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

struct ZipArchiveWriter::State {
    zipFile zip = nullptr;
    int openError = 0;  // where openExclusive reports
};

ZipArchiveWriter::ZipArchiveWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

ZipArchiveWriter::~ZipArchiveWriter() { close(); }

std::unique_ptr<ZipArchiveWriter> ZipArchiveWriter::create(const std::filesystem::path& path, int& error) {
    auto state = std::make_unique<State>();
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = &openExclusive;
    functions.opaque = &state->openError;
    errno = 0;
    state->zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (state->zip == nullptr) {
        error = state->openError != 0 ? state->openError : (errno != 0 ? errno : EIO);
        return nullptr;
    }
    error = 0;
    return std::unique_ptr<ZipArchiveWriter>(new ZipArchiveWriter(std::move(state)));
}

int ZipArchiveWriter::add(const std::filesystem::path& file, const std::string& entryName) {
    if (state_->zip == nullptr)
        return EBADF;
    const FileDescriptor source(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat facts {};
    if (source.get() < 0 || ::fstat(source.get(), &facts) != 0)
        return errno;
    if (!S_ISREG(facts.st_mode))
        return EINVAL;

    zip_fileinfo info{};
    info.tmz_date = zipTimeOf(facts.st_mtime);
    errno = 0;
    int result = zipOpenNewFileInZip64(state_->zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    if (result != ZIP_OK)
        return errorOf(result);

    std::vector<char> chunk(COPY_CHUNK);
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(source.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        errno = 0;
        result = zipWriteInFileInZip(state_->zip, chunk.data(), static_cast<unsigned>(n));
        if (result != ZIP_OK) {
            error = errorOf(result);
            break;
        }
    }
    errno = 0;
    const int closeError = errorOf(zipCloseFileInZip(state_->zip));
    return error != 0 ? error : closeError;
}

int ZipArchiveWriter::close() {
    if (state_->zip == nullptr)
        return 0;
    errno = 0;
    const int error = errorOf(zipClose(state_->zip, nullptr));
    state_->zip = nullptr;
    return error;
}

}  // namespace kestor
