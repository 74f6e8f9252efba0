#pragma once
// The chart logic of a chart-drawn graph window, without widgets: chart set-up, axes, the
// refresh from the traces' data, auto-scaling, markers, channel identifiers and powers, channel
// groups, pixel look-ups, setting changes and the data export. It keeps what it computes after
// every refresh, resize and setting change (marker places and readouts, channel powers, group
// boundaries, the overlay layout), so painting, hit tests and the export only read it.
//
// The window owns one, on its chart widget's model, and implements the port; the painted-over
// hook of the widget draws Overlay() (ChartOverlayPainter).

#include "chart/ChartModel.h"
#include "chartwnd/ChannelIdentifiers.h"
#include "chartwnd/ChartMarkers.h"
#include "chartwnd/ChartOverlay.h"
#include "chartwnd/ChartRefresh.h"
#include "chartwnd/ChartSettingChanges.h"

#include <QString>

#include <cstdint>
#include <vector>

class BBCChannel;
class BBCManager;

namespace chartwnd {

class ChartTimer;
class ChartWindowPort;

class ChartWindowCore {
public:
    // The control panel's amplitude item, refreshed after auto-scaling.
    static constexpr int kAmplitudeItem = 208;

    // All borrowed: they must outlive the core. refreshTimer is the window's timer 987.
    ChartWindowCore(chart::ChartModel& model, ChartWindowPort& port, ChartTimer& refreshTimer,
                    const BBCManager& manager);
    ChartWindowCore(const ChartWindowCore&) = delete;
    ChartWindowCore& operator=(const ChartWindowCore&) = delete;

    chart::ChartModel& Model() { return m_model; }
    const chart::ChartModel& Model() const { return m_model; }
    ChartMarkers& Markers() { return m_markers; }
    const ChartMarkers& Markers() const { return m_markers; }
    // Sizes of the overlay's texts in the font it is drawn with; until set, texts measure 0.
    void SetTextMeasure(const TextMeasure* measure);

    // --- Set-up and axes.
    // Series for the kind's trace slots, colours, alert line, axes, marker items; switches
    // trace 0 on in settings not loaded from a view; then the window's axis ranges and labels.
    void InitChart();
    void ApplyXAxisRange();
    void ApplyYAxisRange();
    void ApplyYAxisLabels();
    void SetAlertLevel(double level);

    // --- Series and data.
    bool IsSeriesVisible(int series) const { return m_model.isSeriesVisible(series); }
    void ShowSeries(int series, bool show);
    // Hides the series' points (the settings' largest trace point count of them).
    void ClearSeries(int series);
    // Redraws with unchanged data; the markers follow.
    void RefreshChart();
    // The traces' data into the series, then the markers of the traces drawn.
    void RefreshFromData();
    // Fits the amplitude axis to the data; 1 when it changed the settings.
    int AutoScale();
    // A trace slot holds data with at least one point.
    bool HasData() const;

    // --- Keeping the computed state current.
    // Markers, channel identifiers and powers, group layout, from the chart as it is now.
    void Recompute();
    // The chart's size changed: the group boundaries are rebuilt too.
    void OnResize();
    // A channel chart's groups changed: rebuilt on the next Recompute.
    void MarkGroupsChanged() { m_groupsChanged = true; }

    // --- Chart support of the channel charts.
    int GetBarPixelWidth() const;
    int SetBarWidth(int pixels);
    void SetPointCount(int count);
    const std::vector<unsigned>& GroupBoundaries() const { return m_boundaries; }
    int GroupIndexAtCursor(int x) const;

    // --- Look-ups under a pixel.
    std::int64_t PixelToFrequency(int x, int y) const;
    const BBCChannel* FindChannelAt(int x, int y) const;

    // --- What was computed.
    const ChannelPowers& Powers() const { return m_powers; }
    const ChartOverlay& Overlay() const { return m_overlay; }
    // The data rows of the window's text export.
    QString ExportDataText() const;

    int ApplySettingChange(unsigned id, unsigned value) { return m_changes.Apply(id, value); }

private:
    TraceSources Sources() const;
    void UpdateChannelIdentifiers();
    void UpdateGroups();

    chart::ChartModel& m_model;
    ChartWindowPort& m_port;
    const BBCManager& m_manager;
    const TextMeasure* m_measure = nullptr;
    ChartMarkers m_markers;
    ChartSettingChanges m_changes;
    ChannelPowers m_powers;
    std::vector<unsigned> m_boundaries;
    bool m_groupsChanged = true;
    ChartOverlay m_overlay;
};

}  // namespace chartwnd
