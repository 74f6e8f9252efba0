/*
 * Turns finder data into display text and comma-separated exports. Wording comes from the
 * StringTable by id, and field quoting is left to the format helpers. The history export reads the
 * selected record directly, so it has neither the chart's lead-in point nor its two-value minimum.
 */
#include "finder/FinderTexts.h"

#include "finder/FinderStringIds.h"
#include "format/CsvText.h"
#include "support/StringTable.h"

// The casts cut toward zero, so -67.8 with a spread of 2.9 reads "-67 ± 2".
QString FinderLevelText(const DeviceTxValue& value)
{
    return QStringLiteral("%1 %2 %3")
        .arg(static_cast<int>(value.first))
        .arg(QChar(0x00B1))
        .arg(static_cast<int>(value.second));
}

QString TransmitterLabelText(const TransmitterLabel& label)
{
    // This text takes no number; LabelFor leaves it at 0 for such kinds.
    if (label.stringId == findertext::kOtherKind)
        return StringTable::Instance().Text(label.stringId);
    return StringTable::Instance().Format(label.stringId, label.number);
}

QString FinderLogExport(const QString& caption, const QString& device, const std::vector<FinderLogRow>& rows)
{
    const StringTable& strings = StringTable::Instance();
    QString text = caption;
    if (!device.isEmpty())
        text += QStringLiteral(" -- ") + device;
    text += QStringLiteral("\n\n");
    text += format::CsvRow({strings.Text(findertext::kTimeColumn), strings.Text(findertext::kNoteColumn),
                            strings.Text(findertext::kLevelColumn)}) +
            QLatin1Char('\n');
    for (const FinderLogRow& row : rows) {
        // A comma or line break typed into the note would split the row without its quotes.
        text += format::CsvField(row.time) + QLatin1Char(',') + format::CsvQuoted(row.note) + QLatin1Char(',') +
                format::CsvField(row.level) + QLatin1Char('\n');
    }
    return text;
}

QString FinderHistoryExport(const QString& title, const QString& xCaption, const QString& yCaption,
                            const FinderState& state, std::int64_t pcNow)
{
    QString text = title + QStringLiteral("\n\n") + format::CsvRow({xCaption, yCaption}) + QLatin1Char('\n');
    const TransmitterRecord* record = state.Selected();
    if (!record)
        return text;
    for (const DeviceTxValue& value : record->history) {
        if (!HasMeasurement(value))
            continue;
        // Past values come out negative: 90 s before pcNow at -67.3 dBm gives "-1.50,-67.3".
        const double minutes = static_cast<double>(state.OnPcClock(value) - pcNow) / 60.0;
        text += QString::asprintf("%0.2f,%0.1f\n", minutes, static_cast<double>(value.first));
    }
    return text;
}
