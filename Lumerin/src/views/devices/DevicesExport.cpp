/*
 * Turns the flat row list into text in one pass, in list order, choosing a group line or a device
 * line for each row. Texts have their spaces normalized before they are quoted as CSV fields.
 */
#include "devices/DevicesExport.h"

#include "devices/DeviceRowList.h"
#include "format/CsvText.h"
#include "format/ValueText.h"

namespace {

constexpr int kMaxGroupMarks = 6;

QString groupLine(const DeviceRow& row)
{
    // The path must not be empty, as its last entry is read below. The depth is capped: eight
    // entries still give six plus signs.
    const int depth = std::min(static_cast<int>(row.groupPath.size()), kMaxGroupMarks);
    const QString line = QString(depth, QLatin1Char('+')) + QLatin1Char(' ') + NormalizeSpaces(row.groupPath.back()) +
                         QStringLiteral(" [%1]").arg(row.deviceCount);
    return format::CsvField(line);
}

QString deviceLine(const DeviceRow& row, const std::vector<int>& columnIds)
{
    QStringList fields;
    for (int id : columnIds) {
        // An id out of range gives an empty field instead of being skipped, so later fields stay
        // under their headers.
        const QString text = id >= 0 && id < devicecolumn::kCount ? NormalizeSpaces(row.texts[id]) : QString();
        const bool alwaysQuoted = id == devicecolumn::kChannels || id == devicecolumn::kDetails;
        fields << (alwaysQuoted ? format::CsvQuoted(text) : format::CsvField(text));
    }
    return fields.join(QLatin1Char(','));
}

}  // namespace

namespace views {

QString DevicesExportText(const DeviceRowList& list, const QString& title, const std::vector<int>& columnIds,
                          const QStringList& headers)
{
    QString text = title + QStringLiteral("\n\n") + format::CsvRow(headers) + QLatin1Char('\n');
    for (int i = 0; i < list.Count(); ++i) {
        const DeviceRow& row = list.At(i);
        text += (DeviceRowList::IsGroup(row) ? groupLine(row) : deviceLine(row, columnIds)) + QLatin1Char('\n');
    }
    return text;
}

}  // namespace views
