#pragma once
// The chart of a chart-drawn graph window: its set-up (series for the trace slots, colours, the
// alert line, axes, the marker items), its axes' ranges and labels and the series operations,
// as roles of the ChartModel.

#include "chart/ChartModel.h"

#include <QString>

#include <array>

namespace chartwnd {

// The marker shapes' annotation items, made at set-up.
struct AnnotationItems {
    int delta = -1;
    int main = -1;
    int spare = -1;
};

// Colours of the set-up, as drawn (white-plot mapped where the window maps them).
struct ChartLook {
    static constexpr int kColouredSeries = 6;
    chart::Argb plotBack = 0xFF000000;
    chart::Argb axisText = 0xFFFFFFFF;
    chart::Argb grid = 0xFF808080;
    std::array<chart::Argb, kColouredSeries> traceColours{};
};

// The alert line's place until the window sets its level.
inline constexpr double kDefaultAlertLevel = -10.0;

// One series per trace slot (at least one) and a hidden spare after them, each of one hidden
// point; the trace colours, the alert line, the axes' colours, the margins and three annotation
// items. The ranges and labels are the window's to apply next.
AnnotationItems SetUpChart(chart::ChartModel& model, int traceSlots, const ChartLook& look);

// X from x0 to x1 (one wider when equal) in ten steps; a frequency layout shows no X labels, so
// the plot reaches down to a narrow bottom margin.
void ApplyXAxisRange(chart::ChartModel& model, double x0, double x1, bool frequencyLayout);
// Amplitude from y0 to y1 in ten steps.
void ApplyYAxisRange(chart::ChartModel& model, double y0, double y1);
// The labels at the amplitude axis' bottom, middle and top ticks.
void ApplyYAxisLabels(chart::ChartModel& model, const QString& minText, const QString& midText, const QString& maxText);
void SetAlertLineValue(chart::ChartModel& model, double value);

// Hides the first pointCount points of the series (value and X value).
void ClearSeries(chart::ChartModel& model, int series, int pointCount);
// Redraws with unchanged data.
void RefreshChart(chart::ChartModel& model);
// Changes the series' visibility only when it differs.
void ShowSeries(chart::ChartModel& model, int series, bool show);

}  // namespace chartwnd
