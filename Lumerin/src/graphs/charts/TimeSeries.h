#pragma once
// The time charts' point lists on the chart and in words: the refresh into the chart's line
// series, the clock-time labels of the X axis, the hover tip and the text export. Clock times go
// through the console's display zone (the recording's zone in play-back).

#include "chart/ChartModel.h"
#include "charts/TimePoints.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace timecharts {

inline constexpr int kTraces = 4;

// Trace i's list, null when the trace has no buffer.
using TraceLists = std::array<const PointList*, kTraces>;
using SeriesShown = std::array<bool, kTraces>;

// The longest list.
int LongestList(const TraceLists& lists);

// Writes each list into its series (X the times, values clamped to the given axis range when
// there is one; hidden past the list's end) over `points` points, and shows it; a trace without
// a buffer or points is hidden. Answers the largest shown value, 0 when none.
double WriteSeries(chart::ChartModel& model, const TraceLists& lists, int points,
                   std::optional<std::pair<double, double>> clampTo);

// "%H:%M:%S" up to 600 s, else "%H:%M".
const char* TickPattern(std::int32_t range);
// A time in the display zone.
QString ClockText(std::int64_t utcSeconds, const char* pattern);
// The X axis' labels: the clock time at ticks 0, 2, ... 10 from the axis' minimum and step;
// the odd ticks empty.
void WriteTimeLabels(chart::ChartModel& model, std::int32_t range);

// How values read: duty cycles with one decimal and a percent sign, counts as integers.
enum class ValueStyle { Percent, Count };

struct HoverPick {
    int trace = 0;
    int time = 0;
    double value = 0.0;
};

// Per shown trace, the valued point nearer to the hovered time (a tie keeps the later one);
// nothing for a trace with no point before it.
std::vector<HoverPick> PickHoverPoints(const TraceLists& lists, const SeriesShown& shown, int points, int hovered,
                                       ValueStyle style);
// One header line when all picks share a time, else one line per pick. `label` names a trace.
QString HoverText(const std::vector<HoverPick>& picks, const QString& label, ValueStyle style);

// Per shown trace: its name line, the headings, then "clock time,value" for each valued point.
QString ExportText(const TraceLists& lists, const SeriesShown& shown, int points, const QString& label,
                   const QString& xHeading, const QString& yHeading, ValueStyle style);

}  // namespace timecharts
