#pragma once
// The data files a recording keeps beside it while it runs, one per recorded stream: the
// recording's file name, a dot, the stream's decimal key and ".dat". Stopping a recording copies
// them into it and deletes them; those still there afterwards belong to a recording left
// unfinished, or could not be deleted.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace recording {

// The names of the recording's data files in its folder, sorted, last written at or after
// `since` (seconds since 1970): a file of the user's under such a name, older than the
// recording, is never taken for one.
QStringList StreamFilesBeside(const QString& recordingFile, std::int64_t since = 0);

}  // namespace recording
