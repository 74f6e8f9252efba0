#pragma once
// Data files for the calculator's tests, made by the catalogue's own script.
#include <QString>
#include <QStringList>
#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace halvick::test {

// Writes a data file holding exactly these items; fails the test when the script fails.
void makeDataFile(const QString& path, const QStringList& items);

// The folder that holds the shipped pointer file and data file.
QString shippedDataFolder();

} // namespace halvick::test
