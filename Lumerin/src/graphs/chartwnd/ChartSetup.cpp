#include "chartwnd/ChartSetup.h"

#include "support/ColorRef.h"

#include <algorithm>
#include <cmath>

namespace chartwnd {

namespace {

constexpr int kRightMargin = 4;
constexpr int kTopMargin = 6;
// With a frequency layout the start and stop frequencies stand in the status row.
constexpr int kFrequencyLayoutBottomMargin = 6;
constexpr int kAxisSteps = 10;
constexpr int kYMinTick = 0;
// Ten steps give eleven ticks, 0 to 10, so tick 5 is the middle one.
constexpr int kYMidTick = 5;
constexpr int kYMaxTick = 10;

}  // namespace

AnnotationItems SetUpChart(chart::ChartModel& model, int traceSlots, const ChartLook& look)
{
    // Without trace slots there is still one series, number 0, and the spare becomes number 1.
    const int traceSlotCount = std::max(traceSlots, 1);
    model.begin();
    model.setKind(chart::ChartKind::Lines);
    model.setPlotBackground(look.plotBack);
    // The margins are read and written back so that left and bottom keep their values.
    chart::Margins margins = model.margins();
    margins.right = kRightMargin;
    margins.top = kTopMargin;
    model.setMargins(margins);

    // The spare series after the trace traceSlotCount keeps one hidden point and stays hidden.
    model.setSeriesCount(traceSlotCount + 1);
    model.setPointCount(1);
    for (int series = 0; series <= traceSlotCount; ++series) {
        model.setValue(series, 0, chart::kHidden);
        model.setXValue(series, 0, chart::kHidden);
    }
    model.setSeriesVisible(traceSlotCount, false);
    for (int series = 0; series < ChartLook::kColouredSeries; ++series)
        model.setSeriesColour(series, look.traceColours[static_cast<std::size_t>(series)]);

    model.setConstantLineCount(1);
    model.setConstantLine(0, {kDefaultAlertLevel, FromColorRef(0x0000FF), 1, false, {}});

    for (const chart::AxisId axis : {chart::AxisId::X, chart::AxisId::Amplitude}) {
        model.setAxisGridColour(axis, look.grid);
        model.setAxisTextColour(axis, look.axisText);
    }

    // A second set-up takes the items of the first again, empty.
    constexpr int kItems = 3;
    while (model.annotationCount() < kItems)
        model.addAnnotation();
    for (int item = 0; item < kItems; ++item)
        model.hideAnnotation(item);
    AnnotationItems items;
    // These are the items' places in the model; the loop above makes sure that places 0 to 2
    // exist.
    items.delta = 0;
    items.main = 1;
    items.spare = 2;
    model.commit();
    return items;
}

void ApplyXAxisRange(chart::ChartModel& model, double x0, double x1, bool frequencyLayout)
{
    // Equal ends would give steps of zero; 5 to 5 becomes 5 to 6 with steps of 0.1.
    if (x0 == x1)
        x1 = x0 + 1.0;
    const double step = (x1 - x0) / kAxisSteps;
    model.begin();
    model.setAxisScale(chart::AxisId::X, {x0, x1, step, step});
    if (frequencyLayout) {
        chart::Margins margins = model.margins();
        margins.bottom = kFrequencyLayoutBottomMargin;
        model.setMargins(margins);
    }
    model.commit();
}

void ApplyYAxisRange(chart::ChartModel& model, double y0, double y1)
{
    // The ends may run downwards while the step stays positive: 0 to -100 gives 10.
    const double step = std::fabs((y1 - y0) / kAxisSteps);
    model.setAxisScale(chart::AxisId::Amplitude, {y0, y1, step, step});
}

void ApplyYAxisLabels(chart::ChartModel& model, const QString& minText, const QString& midText, const QString& maxText)
{
    model.begin();
    model.setTickLabel(chart::AxisId::Amplitude, kYMaxTick, maxText);
    model.setTickLabel(chart::AxisId::Amplitude, kYMidTick, midText);
    model.setTickLabel(chart::AxisId::Amplitude, kYMinTick, minText);
    model.commit();
}

void SetAlertLineValue(chart::ChartModel& model, double value)
{
    // Read back first, so only the value changes and the line keeps its colour and other fields.
    chart::ConstantLine line = model.constantLine(0);
    line.value = value;
    model.setConstantLine(0, line);
}

void ClearSeries(chart::ChartModel& model, int series, int pointCount)
{
    // Bounded by the model's count, as the caller's count can be larger. A count of 0 or less
    // hides nothing.
    const int points = std::min(pointCount, model.pointCount());
    model.begin();
    for (int point = 0; point < points; ++point) {
        model.setValue(series, point, chart::kHidden);
        model.setXValue(series, point, chart::kHidden);
    }
    model.commit();
}

void RefreshChart(chart::ChartModel& model)
{
    model.begin();
    model.commit();
}

void ShowSeries(chart::ChartModel& model, int series, bool show)
{
    if (model.isSeriesVisible(series) != show)
        model.setSeriesVisible(series, show);
}

}  // namespace chartwnd
