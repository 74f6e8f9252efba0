#include "settings/DamagedSettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace damagedsettings {

QString KeepCopy(const QString& path, QString& error)
{
    const QFileInfo original(path);
    const QString stem = original.dir().filePath(original.completeBaseName() + QStringLiteral(".damaged-")
                                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString copyPath = stem + QStringLiteral(".xml");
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
    QString text = QStringLiteral("The settings file %1 is damaged and could not be read completely.\n\n")
                       .arg(outcome.path);
    text += outcome.someKept
                ? QStringLiteral("The settings read before the damaged part are used; default settings "
                                 "replace the rest.")
                : QStringLiteral("Default settings are used.");
    if (!outcome.copyPath.isEmpty())
        text += QStringLiteral(" The damaged file was kept as %1.").arg(outcome.copyPath);
    else if (!outcome.copyError.isEmpty())
        text += QStringLiteral(" A copy of the damaged file could not be kept (%1); it will be replaced "
                               "when the settings are next saved.")
                    .arg(outcome.copyError);
    text += QStringLiteral("\n\nDetails: %1").arg(outcome.reason);
    return text;
}

}  // namespace damagedsettings
