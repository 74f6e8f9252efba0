/*
 * Builds the exported text as comma-separated lines, with an optional channel-power block followed
 * by the point table. ChartDataText appends both to a single string, and each helper ends its own
 * lines. Headings number traces by their slot, so they stay the same when slots without data are
 * left out.
 */
#include "chartwnd/ChartDataExport.h"

#include "format/CFormat.h"
#include "format/CsvText.h"
#include "format/ValueText.h"
#include "settings/CGraphSettings.h"
#include "window/TraceDataSource.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace chartwnd {

namespace {

constexpr double kHertzPerMegahertz = 1e6;

QString TraceHeading(int trace)
{
    return LoadResString(exportstring::kTrace) + QLatin1Char(' ') + QString::number(trace + 1);
}

// Writes a title line, then one line per channel with its name and power, and a blank line that
// separates the block from the point table.
void AppendChannelPowers(QString& text, const ChannelPowers& powers)
{
    text += format::CsvField(LoadResString(exportstring::kChannelPowerTitle));
    text += QLatin1Char(',') + format::CsvField(TraceHeading(powers.trace)) + QLatin1Char('\n');
    for (std::size_t c = 0; c < powers.channels.size() && c < powers.powers.size(); ++c) {
        // A channel outside the span has no power: its field stays empty.
        const std::optional<double>& power = powers.powers[c];
        text += format::CsvField(powers.channels[c].name) + QLatin1Char(',') +
                (power ? format::CsvField(FormatValueKind4(*power)) : QString()) + QLatin1Char('\n');
    }
    text += QLatin1Char('\n');
}

// The slot is kept beside the source because empty slots are filtered out, so a position in the
// list no longer tells the trace number.
struct ExportedTrace {
    int slot = 0;
    const TraceDataSource* source = nullptr;
    std::size_t count = 0;
};

void AppendPointTable(QString& text, const CGraphSettings& settings, const TraceSources& sources,
                      const QString& xHeading, const QString& yHeading)
{
    std::vector<ExportedTrace> traces;
    for (std::size_t slot = 0; slot < sources.size(); ++slot) {
        const TraceDataSource* source = sources[slot];
        if (source != nullptr && source->pointCount() > 0)
            traces.push_back({static_cast<int>(slot), source, source->pointCount()});
    }
    // Without data not even the heading line is written.
    if (traces.empty())
        return;

    text += format::CsvField(xHeading);
    for (const ExportedTrace& trace : traces)
        text += QLatin1Char(',') + format::CsvField(TraceHeading(trace.slot) + QLatin1Char(' ') + yHeading);
    text += QLatin1Char('\n');

    const double start = static_cast<double>(settings.GetStartFreq());
    const double step = static_cast<double>(settings.GetRBW());
    // A negative count is raised to 0 before the cast, since it would otherwise wrap to a huge
    // unsigned number of rows.
    const auto rows = static_cast<std::size_t>(std::max(settings.GetMaxTracePoints(), 0));
    for (std::size_t row = 0; row < rows; ++row) {
        // Each frequency is computed from the start, so rounding errors do not add up over the
        // rows. A start of 470 MHz and a step of 100 kHz give 470.30 in row 3.
        text += format::FormatC("%0.2f", (start + static_cast<double>(row) * step) / kHertzPerMegahertz);
        // Fields up to the last trace that still has this point.
        std::size_t fields = 0;
        // With counts 3 and 5, row 3 yields two fields, the first one empty; with counts 5 and 3
        // it yields one. A row past both counts holds the frequency alone.
        for (std::size_t t = 0; t < traces.size(); ++t) {
            if (traces[t].count > row)
                fields = t + 1;
        }
        for (std::size_t t = 0; t < fields; ++t) {
            text += QLatin1Char(',');
            if (traces[t].count > row)
                text += format::FormatC("%0.1f", traces[t].source->valueAt(row));
        }
        text += QLatin1Char('\n');
    }
}

}  // namespace

QString ChartDataText(const ChannelPowers& powers, const CGraphSettings& settings, const TraceSources& sources,
                      const QString& xHeading, const QString& yHeading)
{
    QString text;
    if (powers.Exist())
        AppendChannelPowers(text, powers);
    AppendPointTable(text, settings, sources, xHeading, yHeading);
    return text;
}

}  // namespace chartwnd
