/*
 * Adapts a CGraphWndCfx to the interface the chart logic works through, so that logic doesn't
 * depend on the window class. Settings, data, axis ranges, colours and texts flow from the window
 * to the logic; stream control, redraws, panel updates and readouts flow back. The adapter keeps
 * no state besides the reference to its window: the streaming and paused flags that it reads and
 * sets are the window's own.
 */
#pragma once
// The chart logic's port of a chart-drawn window (private to the window's sources).

#include "chartwnd/ChartWindowPort.h"
#include "chartwnd/ui/CGraphWndCfx.h"

// Nested in the window class, which gives it access to protected and private members such as
// m_streaming, SetReadouts and the format hooks without making them public.
class CGraphWndCfx::CorePort final : public chartwnd::ChartWindowPort {
public:
    explicit CorePort(CGraphWndCfx& window);

    CGraphSettings* Settings() const override;
    const TraceDataSource* TraceData(int trace) const override;
    const CChannelSetSettings* ChannelSet() const override;
    bool IsPowerVsFrequency() const override;
    bool HasFrequencyLayout() const override;
    double GetXMin() const override;
    double GetXMax() const override;
    double GetYMin() const override;
    double GetYMax() const override;
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    double GetMinAmplitude() const override;
    double GetMaxAmplitude() const override;
    chart::Argb GetTraceColor(int trace) const override;
    chart::Argb GetPlotBackColour() const override;
    chart::Argb GetAxisTextColour() const override;
    chart::Argb GetMarkerColour() const override;
    chart::Argb GetDeltaMarkerColour() const override;
    QString FormatMarkerFrequency(std::int64_t x) const override;
    QString FormatMarkerLevel(double level) const override;
    QString FormatDeltaFrequency(std::int64_t x) const override;
    QString FormatDeltaLevel(double level) const override;
    QString GetExportXHeading() const override;
    QString GetExportYHeading() const override;
    bool IsStreaming() const override;
    void SetStreaming(bool on) override;
    bool IsPaused() const override;
    void SetPaused(bool on) override;
    bool HasNoRefreshTimer() const override;
    bool IsPanelFilling() const override;
    int StartStream(int trace) override;
    int StopStream(int trace) override;
    void OpenBuffers() override;
    void CloseBuffers() override;
    void SetTraceState(int trace, int state) override;
    void DropTraceData(int trace) override;
    void ApplyXAxisRange() override;
    void ApplyYAxisRange() override;
    void ApplyYAxisLabels() override;
    int AutoScale() override;
    void ClearSeries(int series) override;
    void RunRefresh() override;
    void OnMarkerTool(int on) override;
    // Runs the handling of CGraphWnd itself, not the window's override.
    int ApplyBaseSettingChange(unsigned id, unsigned value) override;
    void UpdatePauseButton() override;
    void SetMarkerMode(int mode) override;
    void UpdateAxisLabels() override;
    void UpdateStatusTexts() override;
    void RefreshPanelItem(int item) override;
    void ShowReadouts(const QString& mainFrequency, const QString& mainLevel, const QString& deltaFrequency, const QString& deltaLevel) override;
    void RepaintChart() override;

private:
    // Not owned. The window owns the port, so the port must not be kept beyond it.
    CGraphWndCfx& m_window;
};
