/*
 * Finds and loads the data the program needs at start-up. loadStartupData makes the user's
 * folders, asks readPointerFile which data file to use and passes that path to loadDataFile. The
 * first step that yields an error ends the chain, and its message is handed on unchanged for the
 * caller to show.
 */
#include "core/Startup.h"
#include "core/DataFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace halvick {

namespace {
// A path of at most 4096 bytes and its line end.
constexpr qint64 kMaxPointerLineBytes = 4096 + 2;
} // namespace

// Both paths come from the application object, and the first also depends on the application name,
// so call this after both are set up.
DataLocations defaultDataLocations()
{
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            QCoreApplication::applicationDirPath()};
}

bool ensureDataFolders(const QString& dataFolder)
{
    bool made = true;
    // A failure does not end the loop, so the second folder is still tried. mkpath also succeeds
    // when the folder already exists.
    for (const char* sub : {"archive", "imported"}) {
        const QString folder = QDir(dataFolder).filePath(QString::fromLatin1(sub));
        if (!QDir().mkpath(folder)) {
            qWarning().noquote() << "Cannot create the folder" << QDir::toNativeSeparators(folder);
            made = false;
        }
    }
    return made;
}

// The choice depends on existence alone: once the user's pointer file exists, a failure to read it
// is reported and the installed one is not tried.
PointerFile readPointerFile(const DataLocations& locations)
{
    PointerFile pointer;
    const QString userPointer = QDir(locations.dataFolder).filePath(kPointerFileName);
    const QString installedPointer = QDir(locations.programFolder).filePath(kPointerFileName);
    // An empty dataFolder would make QDir mean the current directory, so it is ruled out before
    // the file is looked for.
    if (!locations.dataFolder.isEmpty() && QFileInfo::exists(userPointer)) {
        pointer.path = userPointer;
    } else if (QFileInfo::exists(installedPointer)) {
        pointer.path = installedPointer;
    } else {
        pointer.error = QStringLiteral("The pointer file \"%1\" is missing from \"%2\" and \"%3\".")
                            .arg(kPointerFileName, QDir::toNativeSeparators(locations.dataFolder),
                                 QDir::toNativeSeparators(locations.programFolder));
        return pointer;
    }

    const QString shownPath = QDir::toNativeSeparators(pointer.path);
    QFile file(pointer.path);
    if (!file.open(QIODevice::ReadOnly)) {
        pointer.error = QStringLiteral("The pointer file \"%1\" cannot be read: %2.").arg(shownPath, file.errorString());
        return pointer;
    }
    // The first line names a file; a longer one is not read in whole.
    // readLine keeps one byte of maxSize for a terminating zero.
    QByteArray firstLine = file.readLine(kMaxPointerLineBytes + 2);
    if (file.error() != QFileDevice::NoError) {
        pointer.error = QStringLiteral("The pointer file \"%1\" cannot be read: %2.").arg(shownPath, file.errorString());
        return pointer;
    }
    // A line over the limit may have been cut in the middle of its path, so it is refused rather
    // than used.
    if (firstLine.size() > kMaxPointerLineBytes) {
        pointer.error = QStringLiteral("The pointer file \"%1\" names no data file: its first line is longer than "
                                       "%2 bytes.").arg(shownPath).arg(kMaxPointerLineBytes);
        return pointer;
    }
    // The newline has to go first, as it hides the carriage return before it: "a.dat\r\n" shrinks
    // to "a.dat\r" and then to "a.dat".
    if (firstLine.endsWith('\n'))
        firstLine.chop(1);
    if (firstLine.endsWith('\r'))
        firstLine.chop(1);
    if (firstLine.isEmpty()) {
        pointer.error = QStringLiteral("The pointer file \"%1\" names no data file.").arg(shownPath);
        return pointer;
    }
    // filePath returns an absolute path unchanged and puts a relative one in the pointer file's
    // folder, whatever the working directory is.
    pointer.dataFilePath = QFileInfo(pointer.path).dir().filePath(QFile::decodeName(firstLine));
    return pointer;
}

StartupData loadStartupData(const DataLocations& locations)
{
    StartupData data;
    // The result is not used: a folder that cannot be made leaves a warning in the log, and
    // loading goes on.
    if (!locations.dataFolder.isEmpty())
        ensureDataFolders(locations.dataFolder);
    const PointerFile pointer = readPointerFile(locations);
    if (!pointer.ok()) {
        data.error = pointer.error;
        return data;
    }
    // Not const, so that the catalogue can be moved out below instead of copied.
    DataFileContents contents = loadDataFile(pointer.dataFilePath);
    if (!contents.ok()) {
        data.error = contents.error;
        return data;
    }
    data.catalogue = std::move(contents.catalogue);
    data.date = contents.date;
    data.dataFilePath = pointer.dataFilePath;
    return data;
}

QString dataAgeText(const QString& date)
{
    return QStringLiteral("The current data file was produced on ") + date;
}

} // namespace halvick
