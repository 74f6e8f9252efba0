#pragma once
// Putting a finished file where the user wants it so that a failed save never leaves less than
// there was: the new contents go into a file made beside the target (exclusively, so no other
// file is touched), every write, the flush to the disk and the close are checked, and only then
// is it renamed over the target; on any failure the new file goes and the old one stays whole.
// Moving also works across filesystems (a temporary folder on tmpfs and a home folder on disk).

#include <cstddef>
#include <filesystem>

#include <sys/types.h>

namespace fileops {

// The caller chooses the rights of a new file at the target (newFileMode: a file the user saves
// takes platform::UserFileMode(), one the console keeps for itself may take 0600); a regular
// file that is replaced keeps its own.

// Moves source to the target, replacing an existing file there: 0, or the system's error number,
// with the source's contents untouched, when the target cannot be written (no folder, a directory
// of that name, no rights, a full disk).
int MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target, mode_t newFileMode);

// Writes size bytes as the whole new contents of target. 0, or the system's error number (the
// old file, if any, then unchanged). A link at target is replaced by the file, never written
// through: callers that write through a link resolve it first.
int WriteFileReplacing(const std::filesystem::path& target, const char* data, std::size_t size, mode_t newFileMode);

}  // namespace fileops
