/*
 * Turns trigger types, trace kinds and levels into display text, and sweeps into export tables.
 * Names are resolved in two steps: a setting picks a string id from a fixed table, with 0 for a
 * value outside it, and the id is then loaded, with 0 giving an empty string. The export functions
 * return finished text built only from the settings and the trace sources passed in; nothing is
 * kept between calls.
 */
#include "plots/PvfTexts.h"

#include "format/CFormat.h"
#include "format/CsvText.h"
#include "format/ValueText.h"
#include "plots/PvfStream.h"
#include "settings/CPlotSettingsPvF.h"
#include "support/StringTable.h"
#include "window/TraceDataSource.h"

#include <algorithm>
#include <array>

namespace pvf {

namespace {

constexpr double kHertzPerMegahertz = 1e6;
// Indexed directly by the setting's value, so the order must follow the numbering of the trigger
// types.
constexpr std::array<int, 3> kTriggerTypeTexts = {text::kFreeRun, text::kSingleShot, text::kContinuous};
constexpr std::array<int, 3> kTraceKindTexts = {text::kAverage, text::kLive, text::kMaximumHold};

QString TextOrEmpty(int id)
{
    return id != 0 ? LoadResString(id) : QString();
}

}  // namespace

int TriggerTypeTextId(std::uint32_t triggerType)
{
    return triggerType < kTriggerTypeTexts.size() ? kTriggerTypeTexts[triggerType] : 0;
}

int TraceKindTextId(std::int16_t traceType)
{
    // The kind is signed, so a negative value has to be ruled out before the cast would turn it
    // into a huge index.
    return traceType >= 0 && static_cast<std::size_t>(traceType) < kTraceKindTexts.size()
               ? kTraceKindTexts[static_cast<std::size_t>(traceType)]
               : 0;
}

QString TraceName(const CPlotSettingsPvF& settings, int trace)
{
    const CPlotTraceSettings* traceSettings = settings.GetTrace(trace);
    const int kind = traceSettings != nullptr ? TraceKindTextId(traceSettings->GetTraceType()) : 0;
    return TextOrEmpty(TriggerTypeTextId(settings.GetTriggerType())) + QStringLiteral(", ") + TextOrEmpty(kind);
}

QString TriggerLabel(float level)
{
    return StringTable::Instance().Format(text::kTriggerLabel, FormatValueKind4(level));
}

QString ExportInfoText(const CPlotSettingsPvF& settings)
{
    return ExportInfoText(settings.GetTriggerType(), settings.GetTriggerValue());
}

QString ExportInfoText(std::uint32_t triggerType, float level)
{
    if (triggerType == 0)
        return {};
    return format::CsvRow({LoadResString(text::kTriggerLevelRow), FormatValueKind4(level)}) + QStringLiteral("\n\n");
}

QString ExportDataText(const CGraphSettings& settings, const chartwnd::TraceSources& sources, const QString& xTitle,
                       const QString& yTitle)
{
    QString out;
    const double start = static_cast<double>(settings.GetStartFreq());
    const auto rows = static_cast<std::size_t>(std::max(settings.GetMaxTracePoints(), 0));
    for (std::size_t slot = 0; slot < sources.size(); ++slot) {
        const TraceDataSource* source = sources[slot];
        const std::size_t points = source != nullptr ? source->pointCount() : 0;
        // Also keeps the division by points below away from zero. Skipped slots keep their number:
        // with slot 1 empty, the first table is headed with 2.
        if (points == 0)
            continue;
        out += format::CsvField(LoadResString(text::kTrace) + QLatin1Char(' ') + QString::number(slot + 1)) +
                QLatin1Char('\n');
        out += format::CsvRow({xTitle, yTitle}) + QLatin1Char('\n');
        // Divides by the full point count, not by the capped rows, so a cap cuts off the upper end
        // without shifting the remaining frequencies.
        const double step = static_cast<double>(settings.GetFreqSpan()) / static_cast<double>(points);
        for (std::size_t i = 0; i < std::min(rows, points); ++i) {
            const double value = source->valueAt(i);
            // Works on values as delivered: a NaN compares false here and would be written out as
            // a row.
            if (IsNoValue(static_cast<float>(value)))
                continue;
            // A start of 100 MHz and a span of 4 MHz over 4 points give 100.50, 101.50, 102.50 and
            // 103.50.
            out += format::FormatC("%0.2f,%0.1f\n", ((static_cast<double>(i) + 0.5) * step + start) / kHertzPerMegahertz,
                                    value);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace pvf
