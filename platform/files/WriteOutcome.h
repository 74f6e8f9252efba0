#pragma once
// What became of a write of a file the user keeps: a plain record, so that a caller in any layer
// can tell the user what failed, where and why, and whether the file that was there is whole.

#include <string>

namespace platform {

// The step that failed; None when the file is in place.
enum class WriteStep {
    None,
    Link,        // a link at the name that the writer does not write through
    OpenSource,  // the file to copy or move could not be opened
    ReadSource,
    Create,      // the new file beside the target
    Write,
    Flush,
    Sync,
    Close,
    Rename,
};

// The step's name in a log line ("write", "sync", ...).
const char* WriteStepName(WriteStep step);

struct WriteOutcome {
    WriteStep failed = WriteStep::None;
    int error = 0;        // the system's error number of the failed step, 0 for a refused link
    std::string reason;   // the system's words for it, or why a link is not written through
    std::string target;   // the name the caller gave
    std::string written;  // the file that holds (or would hold) the data: target, or a link's file
    // Something was at the name before: on a failure it is still there, as it was.
    bool targetExisted = false;
    // The source and the target were one file: nothing was done (a move or copy onto itself).
    bool sameFile = false;
    // The data is in place but the folder's sync failed: a power cut could still lose the name.
    int folderSyncError = 0;

    bool ok() const { return failed == WriteStep::None; }
};

}  // namespace platform
