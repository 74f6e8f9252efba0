/*
 * Lists the recording's folder and keeps the names made of the recording's file name, a dot, a
 * decimal key and ".dat", if written recently enough. The listing is already sorted by name, and
 * filtering keeps that order.
 */
#include "session/RecordingStreamFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace recording {

namespace {

constexpr int kMaxKeyDigits = 10;  // a 32-bit key

bool IsKey(QStringView text)
{
    if (text.isEmpty() || text.size() > kMaxKeyDigits)
        return false;
    for (const QChar c : text) {
        // Compared with the ASCII digits, so digits of other scripts are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

QStringList StreamFilesBeside(const QString& recordingFile, std::int64_t since)
{
    const QFileInfo recording(recordingFile);
    const QString prefix = recording.fileName() + QLatin1Char('.');
    const QString suffix = QStringLiteral(".dat");
    QStringList names;
    // Matched by hand: the recording's name may hold wildcard characters.
    const QFileInfoList entries = recording.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // For a recording "a", the name "a.dat" matches both ends because they share the dot; the
        // length test drops it before a negative length reaches mid().
        if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() <= prefix.size() + suffix.size())
            continue;
        const QStringView key = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (IsKey(key) && entry.lastModified().toSecsSinceEpoch() >= since)
            names << name;
    }
    return names;
}

}  // namespace recording
