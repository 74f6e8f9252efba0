/*
 * Builds the export as one string, top to bottom: window title, name and type, property table,
 * then labels if there are some. It takes the finished description and rows as they are, so the
 * caller must have built both for the same device. Blank lines separate the sections.
 */
#include "classifier/DetailExport.h"

#include "classifier/ClassifierStringIds.h"
#include "format/CsvText.h"
#include "support/StringTable.h"

namespace classifier {

QString DetailExportText(const QString& windowTitle, const ClassifierDescription& description,
                         const std::vector<PropertyRow>& rows)
{
    const StringTable& strings = StringTable::Instance();
    QString text = format::CsvField(windowTitle) + QStringLiteral("\n\n");
    text += format::CsvField(strings.Text(description.isInterferer ? classifiertext::kExportInterferer
                                                                   : classifiertext::kExportBss)) +
            u',' + format::CsvQuoted(description.name) + u'\n';
    text += format::CsvField(strings.Text(classifiertext::kExportType)) + u',' +
            format::CsvQuoted(description.typeTitle) + QStringLiteral("\n\n");
    text += format::CsvField(strings.Text(classifiertext::kExportProperties)) + u'\n';
    text += format::CsvRow({strings.Text(classifiertext::kPropertyColumn), strings.Text(classifiertext::kValueColumn)}) +
            u'\n';
    // A name is quoted only when needed, a value always: a row may read Signal,"-60 dBm".
    for (const PropertyRow& row : rows)
        text += format::CsvField(row.name) + u',' + format::CsvQuoted(row.value) + u'\n';
    // The labels already end in a line break each, so the added one leaves a blank line at the
    // end.
    if (!description.labels.isEmpty())
        text += QStringLiteral("\n") + format::CsvField(strings.Text(classifiertext::kExportLabels)) + u'\n' + description.labels + u'\n';
    return text;
}

}  // namespace classifier
