#pragma once
// A whole file the user keeps in one call, by the one way of FileReplacement.h: the target is
// either as it was or the whole new file, never a part, and a link at the name is replaced (or,
// with LinkAtName::FollowOwnLink, written through as that option allows).

#include "platform/files/FileReplacement.h"
#include "platform/files/WriteOutcome.h"

#include <cstddef>
#include <string>

namespace platform {

// size bytes as the whole new contents of target.
WriteOutcome WriteFileReplacing(const std::string& target, const void* data, std::size_t size,
                                const WriteOptions& options = {});

// A copy of source as the whole new contents of target; source stays. Onto itself: sameFile,
// nothing done.
WriteOutcome CopyFileReplacing(const std::string& source, const std::string& target,
                               const WriteOptions& options = {});

// Source renamed over target (synced first, so that the name never holds a file still on its way
// to the disk); across file systems a copy, after which the source is removed. On a failure the
// source stays as it was. Onto itself: sameFile, nothing done.
WriteOutcome MoveFileReplacing(const std::string& source, const std::string& target,
                               const WriteOptions& options = {});

}  // namespace platform
