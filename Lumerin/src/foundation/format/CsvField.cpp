/*
 * Copies a text as it is, or doubles its inner quotes first and adds the outer pair afterwards, so
 * that pair is not doubled.
 */
#include "format/CsvField.h"

namespace format {

QString CsvField(QStringView text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text.toString();
    QString field = text.toString();
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

}  // namespace format
