#pragma once
// Moving a finished file to where the user wants it, also across filesystems (a temporary
// folder on tmpfs and a home folder on disk): rename, else a copy to a temporary name beside
// the target that is renamed into place, then the source removed.

#include <filesystem>

namespace fileops {

// Replaces an existing file at the target. False, with the source untouched, when the target
// cannot be written (no folder, a directory of that name, no rights, a full disk).
bool MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace fileops
