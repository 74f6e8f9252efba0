#pragma once
// Fields of the comma-separated exports: a field is quoted (its quotes doubled) only when it
// holds a comma, a quote or a line end, so that ordinary texts stay byte for byte.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace format {

QString CsvField(QStringView text);
// The field always in quotes (its quotes doubled), for values an export quotes whatever they hold.
QString CsvQuoted(QStringView text);
// The fields quoted as needed and joined by commas, without a line end.
QString CsvRow(const QStringList& fields);

}  // namespace format
