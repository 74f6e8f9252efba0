#pragma once
// Traces into chart series: where each point of a trace lies on the X axis, and the refresh
// that copies the traces' data into the series (clamped to the amplitude axis for drawing,
// hidden past a trace's end).

#include "chart/ChartModel.h"
#include "settings/CGraphSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TraceDataSource;

namespace chartwnd {

class ChartWindowPort;

// The data of the trace slots; null where a slot has none.
using TraceSources = std::array<const TraceDataSource*, CGraphSettings::kMaxTraces>;

// The window's trace slots as they are now.
TraceSources CollectTraceSources(const ChartWindowPort& port);

// Point i of a trace lies at X = (i + offset) x step + start.
struct PointLayout {
    double start = 0.0;
    double step = 0.0;
    double offset = 0.0;

    double X(std::size_t point) const { return (static_cast<double>(point) + offset) * step + start; }
};

// The layout of a trace of m points: steps of the resolution bandwidth from the start
// frequency; the power-vs-frequency plot spreads its m points over the span, each at the
// middle of its bin.
PointLayout LayoutOfTrace(const CGraphSettings& settings, bool powerVsFrequency, std::size_t points);

// Copies every trace with data into its series: the first N points (N the settings' largest
// trace point count), values clamped to [y0, y1] of the amplitude axis, points past the
// trace's own count hidden. Series of slots without data are hidden. Answers the traces drawn,
// in slot order (empty when no slot has data: then nothing else changed).
std::vector<int> RefreshFromData(chart::ChartModel& model, const CGraphSettings& settings, const TraceSources& sources,
                                 bool powerVsFrequency);

// True when a slot has data with at least one point.
bool AnyTraceData(const TraceSources& sources);

}  // namespace chartwnd
