#pragma once
// Start-up data: the folders, the pointer file and the data file it names.
#include "core/Product.h"
#include <QString>

namespace halvick {

inline const QString kPointerFileName = QStringLiteral("defdat32.hvkd");

struct DataLocations {
    // The user's writable folder: archive/ and imported/, and a pointer file of the user's own.
    QString dataFolder;
    // The installed pointer file and data file, beside the program (read-only).
    QString programFolder;
};

// The user's application data folder and the program's folder.
DataLocations defaultDataLocations();

// Creates archive/ and imported/ under dataFolder when missing; false when one cannot be made.
bool ensureDataFolders(const QString& dataFolder);

struct PointerFile {
    QString path;          // the pointer file that was read
    QString dataFilePath;  // its first line, resolved against the pointer file's folder
    QString error;         // empty when read
    bool ok() const { return error.isEmpty(); }
};

// The user's pointer file when there is one, else the installed one.
PointerFile readPointerFile(const DataLocations& locations);

struct StartupData {
    Catalogue catalogue;
    QString date;
    QString dataFilePath;
    QString error;  // empty on success; otherwise the message to show, naming the file
    bool ok() const { return error.isEmpty(); }
};

// Folders, pointer file, data file: everything the window needs before it fills its list.
StartupData loadStartupData(const DataLocations& locations);

// The data-age label's text.
QString dataAgeText(const QString& date);

} // namespace halvick
