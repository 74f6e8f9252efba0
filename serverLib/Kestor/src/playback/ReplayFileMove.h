#pragma once
// Keeps a recording under a new name without ever deleting before the new name holds it.

#include <string>

#include <sys/types.h>

namespace kestor::playback {

enum class MoveResult { MOVED, SAME_FILE, FAILED };

// to names from itself: SAME_FILE, nothing done. Else a rename; across filesystems a copy to
// a new temporary name beside to (created exclusively), a rename over to, then the removal of
// from. FAILED leaves from as it was and to untouched, after a log line. The file under to gets
// newFileMode (the caller's choice: a file the user keeps for others takes the umask's rights),
// or keeps the rights of a regular file it replaces. error: the system error of a failure.
MoveResult moveRecordingFile(const std::string& from, const std::string& to, mode_t newFileMode, int& error);

}  // namespace kestor::playback
