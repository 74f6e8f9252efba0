/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target.
 * Begin settles the path, the rights and the temporary file; Write gathers small pieces in a
 * buffer that Flush and WriteOut hand to the system; Commit finishes, and Abandon or the
 * destructor discards. All steps share outcome_: the first failure recorded there makes ok()
 * false, which stops later writes and the rename. An open descriptor and a non-empty temporary_
 * mean there is still something to close and remove.
 */
#include "platform/files/FileReplacement.h"

#include "platform/files/NewFileMode.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Write fills the buffer up to exactly this size; whatever would exceed it goes straight to the
// system.
constexpr std::size_t kBufferBytes = 64 * 1024;
// Room in a name of 255 bytes for the dot and ".XXXXXX": a longer name is shortened in the
// temporary name only.
constexpr std::size_t kMostNameBytesInTemporary = 240;

// "notes.txt" gives ".", "/notes.txt" gives "/", and "/a/notes.txt" gives "/a".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* WriteStepName(WriteStep step)
{
    switch (step) {
    case WriteStep::None: return "none";
    case WriteStep::Link: return "link";
    case WriteStep::OpenSource: return "open source";
    case WriteStep::ReadSource: return "read source";
    case WriteStep::Create: return "create";
    case WriteStep::Write: return "write";
    case WriteStep::Flush: return "flush";
    case WriteStep::Sync: return "sync";
    case WriteStep::Close: return "close";
    case WriteStep::Rename: return "rename";
    }
    // Reached only by a value that is no enumerator. With no default case, compilers can warn when
    // a new step lacks a name.
    return "unknown";
}

// An error of 0 becomes EIO, so a failure recorded here always carries a non-zero error and a
// text.
void RecordFailure(WriteOutcome& outcome, WriteStep step, int error)
{
    outcome.failed = step;
    outcome.error = error != 0 ? error : EIO;
    outcome.reason = std::strerror(outcome.error);
}

int SyncFolderOf(const std::string& path)
{
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return errno;
    // errno is saved before the close below, which could overwrite it.
    int error = ::fsync(folder) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; they have nothing more to write for it.
    if (error == EINVAL)
        error = 0;
    ::close(folder);
    return error;
}

WriteOutcome OutcomeBeforeWriting(const std::string& target, LinkAtName link)
{
    WriteOutcome outcome;
    outcome.target = target;
    outcome.written = target;
    struct stat existing {};
    // lstat looks at the name itself, so a link whose file is missing still counts as existing.
    outcome.targetExisted = ::lstat(target.c_str(), &existing) == 0;
    if (link == LinkAtName::FollowOwnLink) {
        std::string refusal;
        const std::optional<std::string> resolved = FollowOwnLinks(target, refusal);
        if (!resolved) {
            // Set by hand, because a refusal has no system error: RecordFailure would turn the 0
            // into EIO and replace the refusal's text.
            outcome.failed = WriteStep::Link;
            outcome.reason = refusal;
        } else {
            outcome.written = *resolved;
        }
    }
    return outcome;
}

FileReplacement FileReplacement::Begin(const std::string& target, const WriteOptions& options)
{
    FileReplacement file;
    file.outcome_ = OutcomeBeforeWriting(target, options.link);
    WriteOutcome& outcome = file.outcome_;
    if (!outcome.ok())
        return file;
    const mode_t newFileMode = options.newFileMode != 0 ? options.newFileMode : UserFileMode();
    // Taken from the file to be replaced while it is still there, since the rename removes it from
    // the name.
    file.mode_ = RightsAfterReplacing(outcome.written.c_str(), newFileMode);

    std::string name = NameOf(outcome.written);
    // Refused now, not at the rename once everything is written.
    if (name.size() > NAME_MAX) {
        RecordFailure(outcome, WriteStep::Create, ENAMETOOLONG);
        return file;
    }
    if (name.size() > kMostNameBytesInTemporary)
        name.resize(kMostNameBytesInTemporary);
    // It must be in the target's folder, because a rename cannot cross file systems. The longest
    // name is 1 + 240 + 7 = 248 bytes, within the limit of 255.
    file.temporary_ = FolderOf(outcome.written) + "/." + name + ".XXXXXX";
    // mkostemp makes the name with O_EXCL and mode 0600: nothing there already is opened.
    file.fd_ = ::mkostemp(file.temporary_.data(), O_CLOEXEC);
    if (file.fd_ < 0) {
        RecordFailure(outcome, WriteStep::Create, errno);
        // No file was made, so cleanup must have no name to unlink.
        file.temporary_.clear();
        return file;
    }
    // The rights widen only now; a file system without rights (FAT) has none to set, and the
    // file then stays as private as it was made.
    static_cast<void>(::fchmod(file.fd_, file.mode_));
    file.buffer_.reserve(kBufferBytes);
    return file;
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::move(other.temporary_)),
      mode_(other.mode_),
      buffer_(std::move(other.buffer_)),
      outcome_(std::move(other.outcome_))
{
    // A moved-from string may still hold text; cleared, it keeps the other object's destructor
    // from unlinking the file that now belongs to this one.
    other.temporary_.clear();
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept
{
    if (this != &other) {
        // The file held so far is dropped before its descriptor and name are overwritten. The
        // self-check above keeps an object from deleting its own file.
        Abandon();
        fd_ = std::exchange(other.fd_, -1);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        mode_ = other.mode_;
        buffer_ = std::move(other.buffer_);
        outcome_ = std::move(other.outcome_);
    }
    return *this;
}

FileReplacement::~FileReplacement()
{
    Abandon();
}

// Loops because write may take only a part: of 100 bytes it may accept 60, and the next round
// offers the other 40. An interrupted call is repeated, and a result of 0 counts as a full disk,
// so the loop cannot spin.
bool FileReplacement::WriteOut(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            RecordFailure(outcome_, WriteStep::Write, written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FileReplacement::Write(const void* data, std::size_t size)
{
    if (!ok())
        return false;
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size <= kBufferBytes) {
        buffer_.insert(buffer_.end(), bytes, bytes + size);
        return true;
    }
    // Flushing first keeps the bytes in order. With 60000 bytes buffered and 10000 more, 70000
    // exceeds 65536: the 60000 go out, then the 10000 directly, and the buffer stays empty.
    return Flush() && WriteOut(bytes, size);
}

bool FileReplacement::Flush()
{
    if (!ok())
        return false;
    const bool written = WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    // WriteOut has recorded the step as Write; only the step changes, while the error and its text
    // stay.
    if (!written)
        outcome_.failed = WriteStep::Flush;
    return written;
}

void FileReplacement::Fail(WriteStep step, int error)
{
    if (outcome_.ok())
        RecordFailure(outcome_, step, error);
}

// Can be called repeatedly: the descriptor and name are reset, so a second call does nothing.
// outcome_ is left alone for the caller to return.
void FileReplacement::CloseAndRemove()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
}

WriteOutcome FileReplacement::Abandon()
{
    CloseAndRemove();
    return outcome_;
}

WriteOutcome FileReplacement::Commit()
{
    if (!ok()) {
        CloseAndRemove();
        return outcome_;
    }
    if (Flush() && ::fsync(fd_) != 0)
        RecordFailure(outcome_, WriteStep::Sync, errno);
    if (outcome_.ok()) {
        // A close can report what the disk refused last (NFS, some FUSE file systems).
        const int fd = std::exchange(fd_, -1);
        // fd_ is already -1 here, so the cleanup after a failed close does not close the same
        // number again, which another thread may have been given meanwhile.
        if (::close(fd) != 0)
            RecordFailure(outcome_, WriteStep::Close, errno);
    }
    if (outcome_.ok() && ::rename(temporary_.c_str(), outcome_.written.c_str()) != 0)
        RecordFailure(outcome_, WriteStep::Rename, errno);
    if (!outcome_.ok()) {
        CloseAndRemove();
        return outcome_;
    }
    // The temporary name no longer exists; forgetting it leaves the destructor nothing to unlink.
    temporary_.clear();
    // Kept apart from the failed step, because the target has already been replaced by now.
    outcome_.folderSyncError = SyncFolderOf(outcome_.written);
    return outcome_;
}

}  // namespace platform
