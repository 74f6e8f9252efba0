#pragma once
// What the user is told, once, when play-back opened a recording that its recorder never
// finished (a console killed while recording, a recording whose files could not be written to
// the end) and the session library completed it.

#include <QString>
#include <QStringList>

#include <cstdint>

struct CompletedRecording {
    QString file;
    std::int64_t seconds = 0;  // its length
    std::int64_t sizeKB = 0;
    QStringList missingKinds;  // the kinds of data whose stream files were missing
    QString writeFailure;      // why writing it failed, when this console saw it; else empty
};

QString CompletedRecordingNotice(const CompletedRecording& recording);
