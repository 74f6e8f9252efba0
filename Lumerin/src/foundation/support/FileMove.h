#pragma once
// Putting a finished file where the user wants it so that a failed save never leaves less than
// there was: the new contents go into a file made beside the target (exclusively, so no other
// file is touched), every write, the flush to the disk and the close are checked, and only then
// is it renamed over the target; on any failure the new file goes and the old one stays whole.
// Moving also works across filesystems (a temporary folder on tmpfs and a home folder on disk).

#include <cstddef>
#include <filesystem>

namespace fileops {

// Replaces an existing file at the target: 0, or the system's error number, with the source
// untouched, when the target cannot be written (no folder, a directory of that name, no rights,
// a full disk).
int MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

// Writes size bytes as the whole new contents of target. 0, or the system's error number (the
// old file, if any, then unchanged). A new file gets the rights a new file gets in the folder;
// a replaced one keeps its own. A link at target is replaced by the file, never written through:
// callers that write through a link resolve it first.
int WriteFileReplacing(const std::filesystem::path& target, const char* data, std::size_t size);

}  // namespace fileops
