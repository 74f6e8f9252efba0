/*
 * Builds a ZIP archive with minizip on top of a file replacement. Creation opens the replacement
 * and lends its descriptor to the library through a custom open function; files are then streamed
 * in as entries, the directory is written, and the replacement is committed or abandoned. The
 * state ties these together, and a null archive handle in it means that no entry can be added any
 * more. Where a library result is reported, errno is cleared before the call, because it is read
 * afterwards to find the cause.
 */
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

// The archive library's own open: the archive's file is the new file beside its name, reached
// through a descriptor of its own, so that the library's close leaves the new file to keep or
// discard. The descriptor comes in the opaque State; an error lands there too.
struct OpenTarget {
    int fd = -1;
    int error = 0;
};

voidpf openNewFile(voidpf opaque, const void*, int mode) {
    auto* target = static_cast<OpenTarget*>(opaque);
    // The descriptor belongs to a new file, so opening an existing archive through this function
    // is refused.
    if ((mode & ZLIB_FILEFUNC_MODE_CREATE) == 0) {
        target->error = EINVAL;
        return nullptr;
    }
    const int fd = ::dup(target->fd);
    if (fd < 0) {
        target->error = errno;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w+b");
    if (file == nullptr) {
        // Saved before the close below, which may change errno.
        target->error = errno;
        ::close(fd);
        return nullptr;
    }
    return file;
}

// ZIP_ERRNO says that errno holds the cause; another failure, or an errno of 0, becomes EIO.
// Callers clear errno before the library call, or an older value would be reported as the cause.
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
    // std::tm counts years from 1900, so 124 becomes 2024. The month needs no change, since both
    // structures count it from 0.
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
    platform::FileReplacement file;
    OpenTarget target;
    zipFile zip = nullptr;
    int finishError = 0;
    bool finished = false;
};

ZipArchiveWriter::ZipArchiveWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

ZipArchiveWriter::~ZipArchiveWriter() { discard(); }

std::unique_ptr<ZipArchiveWriter> ZipArchiveWriter::create(const std::filesystem::path& path, int& error) {
    // The name is the capture's own choice: one in use is left to its owner.
    struct stat existing {};
    // lstat looks at the name itself, so a link whose target is gone also counts as taken.
    if (::lstat(path.c_str(), &existing) == 0) {
        error = EEXIST;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->file = platform::FileReplacement::Begin(path.string());
    if (!state->file.ok()) {
        error = state->file.Outcome().error != 0 ? state->file.Outcome().error : EIO;
        return nullptr;
    }
    state->target.fd = state->file.Descriptor();
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    // The open function alone is replaced; the library's own read, write, seek and close work on
    // the FILE that openNewFile returns.
    functions.zopen64_file = &openNewFile;
    // The library keeps this pointer. It stays valid because State lives on the heap and moving
    // its unique_ptr does not move the object.
    functions.opaque = &state->target;
    errno = 0;
    state->zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (state->zip == nullptr) {
        error = state->target.error != 0 ? state->target.error : (errno != 0 ? errno : EIO);
        state->file.Abandon();
        return nullptr;
    }
    error = 0;
    return std::unique_ptr<ZipArchiveWriter>(new ZipArchiveWriter(std::move(state)));
}

int ZipArchiveWriter::add(const std::filesystem::path& file, const std::string& entryName) {
    if (state_->zip == nullptr)
        return EBADF;
    // A link as the last part of the path is refused. The checks below use the opened descriptor,
    // so they describe the very file that is read, even if the name changes hands meanwhile.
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
    // The entry is closed after a read or write error as well, so the library is not left with an
    // open entry. The earlier error wins over the close's.
    errno = 0;
    const int closeError = errorOf(zipCloseFileInZip(state_->zip));
    return error != 0 ? error : closeError;
}

int ZipArchiveWriter::finish() {
    // A repeated call returns the first result, so keep can follow an explicit finish without
    // closing the archive twice.
    if (state_->finished)
        return state_->finishError;
    state_->finished = true;
    if (state_->zip == nullptr)
        return state_->finishError = EBADF;
    errno = 0;
    // The directory, then the library's close of its descriptor, checked.
    state_->finishError = errorOf(zipClose(state_->zip, nullptr));
    state_->zip = nullptr;
    return state_->finishError;
}

// Finishing comes first because the library's stream may still buffer data: its close must write
// out the directory before the replacement is committed.
int ZipArchiveWriter::keep() {
    if (const int error = finish(); error != 0) {
        state_->file.Abandon();
        return error;
    }
    // Synced, closed and renamed: the name holds the whole archive or nothing.
    const platform::WriteOutcome outcome = state_->file.Commit();
    return outcome.ok() ? 0 : (outcome.error != 0 ? outcome.error : EIO);
}

// The result of zipClose does not matter here, as the file is dropped; the call is needed to free
// the library's handle and the duplicated descriptor.
void ZipArchiveWriter::discard() {
    if (state_->zip != nullptr)
        zipClose(state_->zip, nullptr);
    state_->zip = nullptr;
    state_->finished = true;
    state_->file.Abandon();
}

}  // namespace kestor
