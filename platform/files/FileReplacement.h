#pragma once
// The one way a file the user keeps is written. The new contents go into a file of their own
// beside the target (".<name>.XXXXXX" in the same folder, made exclusively: nothing already
// there is touched); every write, the flush, the sync and the close are checked; only then is it
// renamed over the target and the folder synced. Until that rename the target is as it was; on
// any failure, or when abandoned, the new file is removed.
//
//     platform::FileReplacement file = platform::FileReplacement::Begin(path, options);
//     while (more && file.Write(chunk, size)) ...;
//     const platform::WriteOutcome outcome = more ? file.Abandon() : file.Commit();
//
// A failed step makes every later call a no-op; Commit then reports that first failure.

#include "platform/files/LinkAtName.h"
#include "platform/files/WriteOutcome.h"

#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace platform {

struct WriteOptions {
    // The rights of a new file: 0 takes UserFileMode() (a file the user saves); a file the
    // program keeps for itself may take 0600. A regular file replaced keeps its own.
    mode_t newFileMode = 0;
    LinkAtName link = LinkAtName::Replace;
};

class FileReplacement {
public:
    // Makes the new file beside target. Check ok() (or Outcome()) before writing.
    static FileReplacement Begin(const std::string& target, const WriteOptions& options = {});

    FileReplacement() = default;
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Abandons what was not committed.
    ~FileReplacement();

    // True while the new file is open and nothing failed.
    bool ok() const { return fd_ >= 0 && outcome_.ok(); }
    // Appends; false once any step failed.
    bool Write(const void* data, std::size_t size);
    // Hands what Write buffered to the system; false once any step failed.
    bool Flush();
    // The new file, for a writer that goes back to patch what it wrote (pwrite): Flush first.
    // -1 when not open.
    int Descriptor() const { return fd_; }
    // Records a failure the caller met with the descriptor: the file will not be committed.
    void Fail(WriteStep step, int error);
    // The new file's own name, beside the target.
    const std::string& TemporaryPath() const { return temporary_; }

    // Flushes, syncs, closes, renames over the target and syncs the folder; on any failure the
    // new file is removed and the target left as it was.
    WriteOutcome Commit();
    // Removes the new file; the target stays as it was. The outcome of the writes so far.
    WriteOutcome Abandon();
    // What happened so far (the failed step, or None).
    const WriteOutcome& Outcome() const { return outcome_; }

private:
    bool WriteOut(const char* data, std::size_t size);
    void CloseAndRemove();

    int fd_ = -1;
    std::string temporary_;
    mode_t mode_ = 0;
    std::vector<char> buffer_;
    WriteOutcome outcome_;
};

// A write's outcome before anything is written: the target, whether something is at it, and the
// file the write goes to (target, or the file the links lead to as `link` allows); failed at Link
// when `link` refuses the link there.
WriteOutcome OutcomeBeforeWriting(const std::string& target, LinkAtName link);

// Sets outcome's failed step, error and the system's words for it.
void RecordFailure(WriteOutcome& outcome, WriteStep step, int error);

// Syncs the folder holding path, so that a name just given there survives a power cut: 0 or the
// error number.
int SyncFolderOf(const std::string& path);

}  // namespace platform
