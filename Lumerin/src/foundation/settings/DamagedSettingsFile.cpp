/*
 * Sets aside a settings file that did not parse and words the message about it. KeepCopy copies
 * the file under a fresh name and hands back either a path or an error; Message turns an Outcome
 * holding such results into one text from the string resources.
 */
#include "settings/DamagedSettingsFile.h"

#include "format/ValueText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace damagedsettings {

namespace {
constexpr int kDamagedFile = 3101;   // %1 the file
constexpr int kSomeKept = 3102;
constexpr int kDefaultsUsed = 3103;
constexpr int kCopyKept = 3104;      // %1 the copy
constexpr int kCopyFailed = 3105;    // %1 why
constexpr int kDetails = 3106;       // %1 what the parser said
constexpr int kReplacedBySave = 3107;
constexpr int kCopyFailedBeforeSave = 3108;  // %1 why
}  // namespace

QString KeepCopy(const QString& path, QString& error)
{
    const QFileInfo original(path);
    // completeBaseName drops just the last suffix, so a.b.xml gives a stem that starts with
    // a.b.damaged-.
    const QString stem = original.dir().filePath(original.completeBaseName() + QStringLiteral(".damaged-")
                                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString copyPath = stem + QStringLiteral(".xml");
    // The stamp counts whole seconds, so a second copy within the same second gets -2 and a third
    // -3.
    for (int attempt = 2; QFileInfo::exists(copyPath); ++attempt)
        copyPath = stem + QStringLiteral("-%1.xml").arg(attempt);
    QFile file(path);
    if (!file.copy(copyPath)) {
        error = file.errorString();
        return QString();
    }
    return copyPath;
}

QString Message(const Outcome& outcome)
{
    QString text = FormatResourceMessage(kDamagedFile, outcome.path) + QStringLiteral("\n\n");
    // saving outranks someKept: the replacement is told even when some settings were read.
    text += LoadResString(outcome.saving ? kReplacedBySave : outcome.someKept ? kSomeKept : kDefaultsUsed);
    if (!outcome.copyPath.isEmpty())
        text += QLatin1Char(' ') + FormatResourceMessage(kCopyKept, outcome.copyPath);
    else if (!outcome.copyError.isEmpty())
        text += QLatin1Char(' ') +
                FormatResourceMessage(outcome.saving ? kCopyFailedBeforeSave : kCopyFailed, outcome.copyError);
    text += QStringLiteral("\n\n") + FormatResourceMessage(kDetails, outcome.reason);
    return text;
}

}  // namespace damagedsettings
