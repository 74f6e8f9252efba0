/*
 * Colours a chart-drawn plot window from one computed scheme, which depends on the window's base
 * colours, the first-colour skip flag and the local settings. A recolour goes through the base
 * class, the chart model, the caption labels and the markers in turn, and then refreshes the
 * chart.
 */
#include "plots/ui/CPlotWndCfx.h"

#include "ui/chart/ChartWidget.h"
#include "settings/BLocalSettings.h"
#include "ui/controls/CLabel.h"

#include <algorithm>

CPlotWndCfx::CPlotWndCfx(QWidget* parent) : CGraphWndCfx(parent) {}

CPlotWndCfx::~CPlotWndCfx() = default;

QColor CPlotWndCfx::GetTraceColor(int n) const
{
    return QColor::fromRgba(plotcolours::PlotTraceColour(n, m_skipFirstTraceColour, BLocalSettings::GetInstance()));
}

plotcolours::PlotColourScheme CPlotWndCfx::ColourScheme() const
{
    plotcolours::BaseColours base;
    base.background = GetPlotBackColour().rgba();
    base.foreground = GetAxisTextColour().rgba();
    base.marker = GetMarkerColour().rgba();
    base.secondMarker = GetDeltaMarkerColour().rgba();
    return plotcolours::PlotColours(base, m_skipFirstTraceColour, BLocalSettings::GetInstance());
}

void CPlotWndCfx::ApplyColorScheme()
{
    // The base pass goes first, so the plot's own colours are the last ones written.
    CGraphWndCfx::ApplyColorScheme();
    const plotcolours::PlotColourScheme scheme = ColourScheme();
    chart::ChartModel& model = Chart()->model();
    // One block: the chart redraws once with every colour changed.
    model.begin();
    model.setPlotBackground(scheme.background);
    model.setOuterBackground(scheme.background);
    for (const chart::AxisId axis : {chart::AxisId::X, chart::AxisId::Amplitude}) {
        model.setAxisGridColour(axis, scheme.axisGrid);
        model.setAxisTextColour(axis, scheme.axisForeground);
    }
    // The smaller count bounds the loop: a model with more series than the scheme has colours
    // keeps its extra series as they are, and one with fewer is not indexed past its end.
    const int series = std::min(model.seriesCount(), plotcolours::kSeries);
    for (int k = 0; k < series; ++k)
        model.setSeriesColour(k, scheme.series[static_cast<std::size_t>(k)]);
    model.commit();
    if (CLabel* label = Label(kMarkerCaption))
        label->SetMarkerColor(QColor::fromRgba(scheme.firstMarkerLabel));
    if (CLabel* label = Label(kDeltaCaption))
        label->SetMarkerColor(QColor::fromRgba(scheme.secondMarkerLabel));
    Core().Markers().Recolour();
    RefreshChart();
}
