#pragma once
// One field of a comma-separated text export: as it stands, or in double quotes (with inner
// quotes doubled) when it holds a comma, a quote or a line end, so that it stays one field.

#include <QString>
#include <QStringView>

namespace format {

QString CsvField(QStringView text);

}  // namespace format
