#pragma once
// What the user is told, once, when play-back opened a recording that its recorder never
// finished (a console killed while recording) and the session library completed it.

#include <QString>

#include <cstdint>

// seconds: the recording's length; sizeKB: its size in kilobytes.
QString CompletedRecordingNotice(const QString& file, std::int64_t seconds, std::int64_t sizeKB);
