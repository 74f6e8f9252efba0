/*
 * Writes, copies or moves a whole file on top of FileReplacement. Writing and copying feed a
 * temporary file and leave it to Commit to put it in place or report the first failure. Moving
 * tries a plain rename first and falls back to the copy only when source and target are on
 * different file systems. Copy and move first check whether both names already lead to one file,
 * and then do nothing.
 */
#include "platform/files/ReplaceFile.h"

#include "platform/files/NewFileMode.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kCopyChunkBytes = 1 << 20;

// Compares device and inode, so hard links and links that lead to the same file count as the same.
// If either name cannot be looked up, the answer is false, as for a target that does not exist
// yet.
bool SameFile(const std::string& source, const std::string& target)
{
    struct stat a {};
    struct stat b {};
    return ::stat(source.c_str(), &a) == 0 && ::stat(target.c_str(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

// Owns a read-only descriptor and closes it on every return path. It cannot be copied, as two
// owners would close the same number twice.
class Source {
public:
    explicit Source(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Source()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

WriteOutcome WriteFileReplacing(const std::string& target, const void* data, std::size_t size,
                                const WriteOptions& options)
{
    FileReplacement file = FileReplacement::Begin(target, options);
    // The result can be ignored: after a failure Commit removes the temporary file and returns
    // that failure.
    file.Write(data, size);
    return file.Commit();
}

WriteOutcome CopyFileReplacing(const std::string& source, const std::string& target, const WriteOptions& options)
{
    if (SameFile(source, target)) {
        WriteOutcome outcome = OutcomeBeforeWriting(target, LinkAtName::Replace);
        outcome.sameFile = true;
        return outcome;
    }
    Source input(source);
    if (input.get() < 0) {
        WriteOutcome outcome = OutcomeBeforeWriting(target, LinkAtName::Replace);
        RecordFailure(outcome, WriteStep::OpenSource, errno);
        return outcome;
    }
    FileReplacement file = FileReplacement::Begin(target, options);
    std::vector<char> chunk(kCopyChunkBytes);
    // If Begin failed, the loop is skipped and Commit returns its failure. A failed Write ends the
    // loop the same way.
    while (file.ok()) {
        const ssize_t got = ::read(input.get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Without this, Commit would put a partly copied file over the target.
            file.Fail(WriteStep::ReadSource, errno);
            break;
        }
        if (got == 0)
            break;
        file.Write(chunk.data(), static_cast<std::size_t>(got));
    }
    return file.Commit();
}

WriteOutcome MoveFileReplacing(const std::string& source, const std::string& target, const WriteOptions& options)
{
    if (SameFile(source, target)) {
        WriteOutcome outcome = OutcomeBeforeWriting(target, LinkAtName::Replace);
        outcome.sameFile = true;
        return outcome;
    }
    WriteOutcome outcome = OutcomeBeforeWriting(target, options.link);
    if (!outcome.ok())
        return outcome;
    {
        // A file renamed while its data is still in the cache can stand under the name empty
        // after a power cut: it reaches the disk first.
        Source input(source);
        if (input.get() < 0) {
            RecordFailure(outcome, WriteStep::OpenSource, errno);
            return outcome;
        }
        if (::fsync(input.get()) != 0) {
            RecordFailure(outcome, WriteStep::Sync, errno);
            return outcome;
        }
    }
    const mode_t newFileMode = options.newFileMode != 0 ? options.newFileMode : UserFileMode();
    // Read before the rename, after which the old file's rights can no longer be looked up at that
    // name.
    const mode_t mode = RightsAfterReplacing(outcome.written.c_str(), newFileMode);
    if (::rename(source.c_str(), outcome.written.c_str()) == 0) {
        // Set once moved, so that a source left by a failure stays as private as it was. A file
        // system without rights (FAT) has none to set.
        static_cast<void>(::chmod(outcome.written.c_str(), mode));
        outcome.folderSyncError = SyncFolderOf(outcome.written);
        return outcome;
    }
    // EXDEV means the two paths are on different file systems, the one failure that a copy can get
    // round.
    if (errno != EXDEV) {
        RecordFailure(outcome, WriteStep::Rename, errno);
        return outcome;
    }
    WriteOptions copyOptions = options;
    // The links were followed already.
    copyOptions.link = LinkAtName::Replace;
    copyOptions.newFileMode = newFileMode;
    // The copy goes to the resolved path, so the target name and targetExisted are put back
    // afterwards to describe the path the caller gave.
    WriteOutcome copied = CopyFileReplacing(source, outcome.written, copyOptions);
    copied.target = target;
    copied.targetExisted = outcome.targetExisted;
    // The copy holds it now; a source left behind costs space, not data.
    if (copied.ok())
        ::unlink(source.c_str());
    return copied;
}

}  // namespace platform
