#pragma once
// The product data file: items separated by "!", every byte stored inverted (255 - b).
#include "core/Product.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace halvick {

struct DataFileContents {
    Catalogue catalogue;
    QString date;     // the file's last item: the day it was made
    QString error;    // empty when the file loaded; then names the file and the fault
    bool ok() const { return error.isEmpty(); }
};

// Reads the whole file. A bad file loads nothing: the catalogue stays empty and error says why.
DataFileContents loadDataFile(const QString& path);

// The items of a file's stored bytes, un-inverted and decoded as Windows-1252.
QStringList dataFileItems(const QByteArray& storedBytes);

QString decodeWindows1252(const QByteArray& bytes);

} // namespace halvick
