/*
 * Fills a chart model with one line series. SetUp lays down axes, tick labels and colours,
 * ShowHistory replaces the points with those FinderState computes, and ApplyColours can recolour
 * on its own. Each changes the model between begin() and commit(), and colours pass through the
 * caller's mapping first.
 */
#include "finder/FinderChart.h"

#include "finder/FinderState.h"

namespace finderchart {

void ApplyColours(chart::ChartModel& model, const ColourMapping& mapColour)
{
    model.begin();
    for (const chart::AxisId axis : {chart::AxisId::X, chart::AxisId::Amplitude}) {
        model.setAxisGridColour(axis, mapColour(kGridColour));
        model.setAxisTextColour(axis, mapColour(kTextColour));
    }
    model.setOuterBackground(mapColour(kBackground));
    model.setPlotBackground(mapColour(kBackground));
    model.setSeriesColour(0, mapColour(kSeriesColour));
    model.commit();
}

void SetUp(chart::ChartModel& model, const ColourMapping& mapColour)
{
    model.begin();
    model.setKind(chart::ChartKind::Lines);
    model.setSeriesCount(1);
    model.setPointCount(0);
    model.setAxisScale(chart::AxisId::X, {kXMinimum, 0.0, kXStep, kXStep});
    model.setAxisScale(chart::AxisId::Amplitude, {kYMinimum, kYMaximum, kYStep, kYStep});
    model.clearTickLabels(chart::AxisId::X);
    // Ticks run from 0 to 10: tick 0 reads -600 / 60 = -10 and tick 10 reads 0, so the labels are
    // minutes while the axis stays in seconds.
    for (int tick = 0; tick * kXStep <= -kXMinimum; ++tick)
        model.setTickLabel(chart::AxisId::X, tick, QString::number(static_cast<int>((kXMinimum + tick * kXStep) / 60.0)));
    model.clearTickLabels(chart::AxisId::Amplitude);
    for (int tick = 0; kYMinimum + tick * kYStep <= kYMaximum; ++tick)
        model.setTickLabel(chart::AxisId::Amplitude, tick, QString::number(static_cast<int>(kYMinimum + tick * kYStep)));
    model.commit();
    // Called after commit() because ApplyColours opens a begin() and commit() of its own; earlier,
    // the two pairs would nest.
    ApplyColours(model, mapColour);
}

void ShowHistory(chart::ChartModel& model, const FinderState& state, std::int64_t pcNow)
{
    const TransmitterRecord* record = state.Selected();
    // The extra point is the lead-in that ChartPoints adds. A history of one value gives a count
    // of 2 but no points, so the loop below hides both.
    const int count = record != nullptr ? static_cast<int>(record->history.size()) + 1 : 0;
    const std::vector<FinderChartPoint> points = state.ChartPoints(pcNow);
    model.begin();
    model.setPointCount(count);
    int point = 0;
    for (const FinderChartPoint& shown : points) {
        model.setXValue(0, point, shown.x);
        model.setValue(0, point, shown.y);
        ++point;
    }
    for (; point < count; ++point) {
        model.setXValue(0, point, chart::kHidden);
        model.setValue(0, point, chart::kHidden);
    }
    model.commit();
}

}  // namespace finderchart
