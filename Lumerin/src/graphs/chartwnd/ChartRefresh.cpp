/*
 * Gathers the data sources of the trace slots and copies their points into the chart's series,
 * placing each point on the X axis by a PointLayout. CollectTraceSources supplies the array that
 * RefreshFromData reads, and LayoutOfTrace gives the step and offset for each trace. The model
 * changes of one refresh lie between a single begin and commit.
 */
#include "chartwnd/ChartRefresh.h"

#include "chartwnd/ChartSetup.h"
#include "chartwnd/ChartWindowPort.h"
#include "window/TraceDataSource.h"

#include <algorithm>

namespace chartwnd {

namespace {

constexpr double kBinMiddle = 0.5;

}  // namespace

TraceSources CollectTraceSources(const ChartWindowPort& port)
{
    TraceSources sources{};
    for (std::size_t slot = 0; slot < sources.size(); ++slot)
        sources[slot] = port.TraceData(static_cast<int>(slot));
    return sources;
}

PointLayout LayoutOfTrace(const CGraphSettings& settings, bool powerVsFrequency, std::size_t points)
{
    PointLayout layout;
    layout.start = static_cast<double>(settings.GetStartFreq());
    layout.step = static_cast<double>(settings.GetRBW());
    if (powerVsFrequency) {
        // With start 100, a span of 1000 and 500 points the step becomes 2, so point 0 lies at 0.5
        // x 2 + 100 = 101 and point 499 at 1099. With no points the step stays the resolution
        // bandwidth, which avoids a division by zero.
        layout.offset = kBinMiddle;
        if (points > 0)
            layout.step = static_cast<double>(settings.GetFreqSpan()) / static_cast<double>(points);
    }
    return layout;
}

std::vector<int> RefreshFromData(chart::ChartModel& model, const CGraphSettings& settings, const TraceSources& sources,
                                 bool powerVsFrequency)
{
    std::vector<int> drawn;
    model.begin();
    bool anySource = false;
    for (std::size_t slot = 0; slot < sources.size(); ++slot) {
        if (sources[slot] == nullptr)
            ShowSeries(model, static_cast<int>(slot), false);
        else
            anySource = true;
    }
    if (!anySource) {
        model.commit();
        return drawn;
    }

    const chart::AxisScale amplitude = model.axisScale(chart::AxisId::Amplitude);
    // The axis may run downwards, and std::clamp needs its lower bound first.
    const double low = std::min(amplitude.minimum, amplitude.maximum);
    const double high = std::max(amplitude.minimum, amplitude.maximum);
    const int points = std::max(settings.GetMaxTracePoints(), 0);

    if (points > 0)
        model.setPointCount(points);
    // The model's own count also bounds the loop, so no write goes past the points it has.
    const int shown = std::min(points, model.pointCount());
    for (std::size_t slot = 0; slot < sources.size(); ++slot) {
        const TraceDataSource* source = sources[slot];
        if (source == nullptr)
            continue;
        const int series = static_cast<int>(slot);
        const std::size_t count = source->pointCount();
        const PointLayout layout = LayoutOfTrace(settings, powerVsFrequency, count);
        for (int point = 0; point < shown; ++point) {
            const auto index = static_cast<std::size_t>(point);
            model.setXValue(series, point, layout.X(index));
            model.setValue(series, point, index < count ? std::clamp(source->valueAt(index), low, high) : chart::kHidden);
        }
        ShowSeries(model, series, true);
        drawn.push_back(series);
    }
    model.commit();
    return drawn;
}

bool AnyTraceData(const TraceSources& sources)
{
    return std::any_of(sources.begin(), sources.end(),
                       [](const TraceDataSource* source) { return source != nullptr && source->pointCount() > 0; });
}

}  // namespace chartwnd
