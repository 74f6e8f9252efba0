#pragma once
// Whether the session can make a recording at a path: the recording itself and the data files
// it keeps beside it while recording (the recording's file name, a dot, the stream's key of up
// to ten digits and ".dat"). Asked before a recording starts, so that a name too long for the
// file system or a folder that takes no new files is refused with the reason, not found out
// once the recording runs.
#include <QString>

#include <optional>

namespace recording {

// The system error number that would stop the recording's files from being created; none when
// they can be. Creates and deletes a probe file of the longest data file name.
std::optional<int> CreationError(const QString& path);

}  // namespace recording
