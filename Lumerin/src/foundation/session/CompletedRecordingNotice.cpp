/*
 * Builds the notice's text from a CompletedRecording: what happened to the file, then its length
 * and size, then any missing kinds of data. Each paragraph is a numbered string table entry filled
 * with arguments, so an entry's placeholders must suit the arguments passed here; blank lines join
 * the paragraphs.
 */
#include "session/CompletedRecordingNotice.h"

#include "support/StringTable.h"

#include <QFileInfo>

namespace {

constexpr int kNotFinished = 3075;
constexpr int kWriteFailed = 3076;
constexpr int kCompleted = 3077;
constexpr int kMissingKinds = 3078;

QString durationText(std::int64_t seconds)
{
    const std::int64_t whole = seconds < 0 ? 0 : seconds;
    // Hours are neither padded nor wrapped at a day: 3725 seconds gives 1:02:05.
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString sizeText(std::int64_t sizeKB)
{
    if (sizeKB < 1024)
        return QStringLiteral("%1 KB").arg(sizeKB < 0 ? 0 : sizeKB);
    // 1536 KB gives 1.5 MB, while 1023 KB still reads in KB.
    return QStringLiteral("%1 MB").arg(static_cast<double>(sizeKB) / 1024.0, 0, 'f', 1);
}

}  // namespace

QString CompletedRecordingNotice(const CompletedRecording& recording)
{
    const StringTable& strings = StringTable::Instance();
    const QString name = QFileInfo(recording.file).fileName();
    QString text = recording.writeFailure.isEmpty() ? strings.Format(kNotFinished, name)
                                                    : strings.Format(kWriteFailed, name, recording.writeFailure);
    text += QStringLiteral("\n\n") +
            strings.Format(kCompleted, durationText(recording.seconds), sizeText(recording.sizeKB));
    if (!recording.missingKinds.isEmpty())
        text += QStringLiteral("\n\n") + strings.Format(kMissingKinds, recording.missingKinds.join(QStringLiteral(", ")));
    return text;
}
