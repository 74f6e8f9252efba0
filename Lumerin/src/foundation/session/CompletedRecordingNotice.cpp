#include "session/CompletedRecordingNotice.h"

#include <QFileInfo>

namespace {

QString durationText(std::int64_t seconds)
{
    const std::int64_t whole = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString sizeText(std::int64_t sizeKB)
{
    if (sizeKB < 1024)
        return QStringLiteral("%1 KB").arg(sizeKB < 0 ? 0 : sizeKB);
    return QStringLiteral("%1 MB").arg(static_cast<double>(sizeKB) / 1024.0, 0, 'f', 1);
}

}  // namespace

QString CompletedRecordingNotice(const QString& file, std::int64_t seconds, std::int64_t sizeKB)
{
    return QStringLiteral("The recording %1 had not been finished: the program recording it ended before "
                          "closing it.\n\nIt was recovered and completed as it was opened. It holds %2 "
                          "(hours:minutes:seconds) of recording, %3.")
        .arg(QFileInfo(file).fileName(), durationText(seconds), sizeText(sizeKB));
}
