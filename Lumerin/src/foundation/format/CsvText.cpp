/*
 * Builds export rows from fields: a row quotes and joins its fields through CsvField, which scans
 * a text first and hands it to CsvQuoted only when needed.
 */
#include "format/CsvText.h"

namespace {

bool NeedsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

}  // namespace

namespace format {

QString CsvField(QStringView text)
{
    if (!NeedsQuotes(text))
        return text.toString();
    return CsvQuoted(text);
}

QString CsvQuoted(QStringView text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            quoted += u'"';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// An empty field still gets its comma: a, an empty text and b give a,,b.
QString CsvRow(const QStringList& fields)
{
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += u',';
        row += CsvField(fields[i]);
    }
    return row;
}

}  // namespace format
