#pragma once
// What the chart logic of a chart-drawn graph window (ChartWindowCore) asks of its window: the
// kind's answers (axes, colours, texts, settings, the traces' data) and the window's actions
// (streams, labels, panel, repaint). The graph window implements it by forwarding to its own
// virtual operations, so a kind's overrides take part; tests implement it with a recording fake.

#include "chart/ChartTypes.h"

#include <QString>

#include <cstdint>

class CChannelSetSettings;
class CGraphSettings;
class TraceDataSource;

namespace chartwnd {

class ChartWindowPort {
public:
    virtual ~ChartWindowPort() = default;

    // --- The kind's answers.
    // The window's settings; null only before the kind made them.
    virtual CGraphSettings* Settings() const = 0;
    // Trace slot t's data (0 .. CGraphSettings::kMaxTraces - 1); null while it has none.
    virtual const TraceDataSource* TraceData(int trace) const = 0;
    // A channel chart's channel set (its groups along the X axis); null for the plots.
    virtual const CChannelSetSettings* ChannelSet() const = 0;
    // The power-vs-frequency plot draws point i at (i + 0.5) x FreqSpan / m + start.
    virtual bool IsPowerVsFrequency() const = 0;
    // The X axis shows frequencies laid out by the window (no tick labels under the plot).
    virtual bool HasFrequencyLayout() const = 0;
    virtual double GetXMin() const = 0;
    virtual double GetXMax() const = 0;
    virtual double GetYMin() const = 0;
    virtual double GetYMax() const = 0;
    virtual QString GetYMinText() const = 0;
    virtual QString GetYMidText() const = 0;
    virtual QString GetYMaxText() const = 0;
    // The lowest and highest reference level auto-scaling allows.
    virtual double GetMinAmplitude() const = 0;
    virtual double GetMaxAmplitude() const = 0;
    // Colours as drawn (0xAARRGGBB), already through the white-plot mapping where it applies.
    virtual chart::Argb GetTraceColor(int trace) const = 0;
    virtual chart::Argb GetPlotBackColour() const = 0;
    virtual chart::Argb GetAxisTextColour() const = 0;
    virtual chart::Argb GetMarkerColour() const = 0;
    virtual chart::Argb GetDeltaMarkerColour() const = 0;
    // Marker readouts (the defaults are MarkerTexts.h); time charts format times instead.
    virtual QString FormatMarkerFrequency(std::int64_t x) const = 0;
    virtual QString FormatMarkerLevel(double level) const = 0;
    virtual QString FormatDeltaFrequency(std::int64_t x) const = 0;
    virtual QString FormatDeltaLevel(double level) const = 0;
    // Column headings of the point table.
    virtual QString GetExportXHeading() const = 0;
    virtual QString GetExportYHeading() const = 0;

    // --- The window's state flags.
    virtual bool IsStreaming() const = 0;
    virtual void SetStreaming(bool on) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetPaused(bool on) = 0;
    // Chart kinds arm their own timers: starting a stream never arms the refresh timer.
    virtual bool HasNoRefreshTimer() const = 0;
    // The control panel is filling its grid: a restart of every trace is ignored meanwhile.
    virtual bool IsPanelFilling() const = 0;

    // --- Streams. Start and stop answer the trace's new state.
    virtual int StartStream(int trace) = 0;
    virtual int StopStream(int trace) = 0;
    // Kinds without traces open and close their buffers as a whole.
    virtual void OpenBuffers() = 0;
    virtual void CloseBuffers() = 0;
    virtual void SetTraceState(int trace, int state) = 0;
    // Deletes trace slot t's data source and leaves the slot empty.
    virtual void DropTraceData(int trace) = 0;

    // --- The window's own operations a kind may override.
    virtual void ApplyXAxisRange() = 0;
    virtual void ApplyYAxisRange() = 0;
    virtual void ApplyYAxisLabels() = 0;
    virtual int AutoScale() = 0;
    virtual void ClearSeries(int series) = 0;
    // What the refresh timer does when it expires (refresh from the data, redraw, hover tip).
    virtual void RunRefresh() = 0;
    // 1 on, 0 off: the kinds' own marker tools (the hover tip).
    virtual void OnMarkerTool(int on) = 0;
    // The graph window base's answer to an id this logic does not handle (0: not handled).
    virtual int ApplyBaseSettingChange(unsigned id, unsigned value) = 0;

    // --- Labels, panel and drawing.
    virtual void UpdatePauseButton() = 0;
    // 1 shows the marker readout rows, 0 hides them (and both markers).
    virtual void SetMarkerMode(int mode) = 0;
    virtual void UpdateAxisLabels() = 0;
    virtual void UpdateStatusTexts() = 0;
    // The control panel refreshes one of its items (208 the amplitude, 291 the marker value).
    virtual void RefreshPanelItem(int item) = 0;
    // The marker readout labels: main frequency and level, delta frequency and level.
    virtual void ShowReadouts(const QString& mainFrequency, const QString& mainLevel, const QString& deltaFrequency,
                              const QString& deltaLevel) = 0;
    // The chart repaints now.
    virtual void RepaintChart() = 0;
};

// A window timer (the refresh timers 987 and 988, the first-paint timer 101): a QTimer in the
// window (QtChartTimer), a fake in tests.
class ChartTimer {
public:
    virtual ~ChartTimer() = default;
    // (Re)starts it; a single-shot timer stops after its first expiry.
    virtual void Start(unsigned milliseconds, bool singleShot) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

}  // namespace chartwnd
