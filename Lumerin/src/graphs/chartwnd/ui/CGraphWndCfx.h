#pragma once
// The graph window drawn by the chart component: a ChartWidget in its drawing area, driven by
// the chart logic (ChartWindowCore) through the port it implements. It sets the chart up,
// refreshes it from the traces' data on its timers, places and drags the markers with the mouse
// and the arrow keys, shows the hover tip, draws the channel brackets and groups over the chart,
// applies setting changes and writes the data export. Every plot kind but the spectrogram, and
// every chart kind (through CChartWndCfx), derives from it.
//
// What a kind does: it makes its settings in its constructor, puts its traces' latest points
// into the window's trace slots (CGraphWnd::SetTraceData) and lets the refresh timer (987, armed
// by the streaming ids, or by the kind with RefreshTimer()) or the pull timer (988, PullTimer())
// draw them. It overrides the texts, axes and colours of CGraphWnd as its Parts say, and the
// hooks below: PullData, GetHoverText, GetCursorForPosition, OnDragEnd, OnMarkerTool,
// OnPointCountChanging, OnAfterPaintHook, the marker readout formats, IsPowerVsFrequency and
// ChannelSet. Ids of ApplySettingChange it does not handle go to this class.

#include "window/ui/CGraphWnd.h"

#include "chart/ChartTypes.h"
#include "chartwnd/ChartWindowCore.h"
#include "chartwnd/QtChartTimer.h"
#include "chartwnd/ui/ChartOverlayPainter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class BBCChannel;
class CChannelSetSettings;
class QKeyEvent;
class QPainter;
namespace chart {
class ChartWidget;
}

class CGraphWndCfx : public CGraphWnd {
    Q_OBJECT

public:
    // Timer periods.
    static constexpr unsigned kFirstPaintMs = 20;
    static constexpr unsigned kPullPeriodMs = 1000;
    // Mouse moves ignored after a button press before a drag moves the marker.
    static constexpr int kIgnoredMovesAfterPress = 5;

    explicit CGraphWndCfx(QWidget* parent = nullptr);
    ~CGraphWndCfx() override;

    // --- CGraphWnd.
    bool Create(QWidget* parent) override;
    void OnGraphInit() override;
    void Repaint(bool erase) override;
    void HideHoverTip() override;
    int GetPlotLeft() const override;
    void HideMarker(int which) override;
    int ApplySettingChange(unsigned id, int value) override;
    bool HasData() const override;
    void ExportDataText(ExportFile& file) override;
    const BBCChannel* GetChannelAt(const QPoint& screen) const override;
    void ApplyXAxisRange() override;
    void ApplyYAxisRange() override;
    void ApplyYAxisLabels() override;
    int AutoScale() override;

    // --- Series and chart.
    bool IsSeriesVisible(int series) const;
    void ShowSeries(int series, bool show);
    virtual void ClearSeries(int series);
    // Redraws with unchanged data; the markers follow.
    void RefreshChart();
    void SetAlertLevel(double level);
    virtual void RefreshFromData();
    // Series, colours, alert line, axes and marker items; then the axis ranges and labels.
    virtual void InitChart();

    // --- Markers (the panel's marker commands come through ApplySettingChange).
    // The active marker to the X value (a click or a drag), within the X axis.
    void PlaceMarkerAt(double x);
    int StepMarker(bool byPeak, bool backward);
    int JumpPeak(bool down, bool extreme);
    // A marker key (Left, Right, Up, Down; Ctrl held) while the window is its view's only
    // selection; true when taken.
    bool HandleMarkerKey(int key, Qt::KeyboardModifiers modifiers);

    // --- Look-ups under a point of the chart (its own coordinates).
    std::int64_t PixelToFrequency(int x, int y) const;
    const BBCChannel* FindChannelAt(int x, int y) const;
    // The channel of the channel set's list at column x of the plot; null outside it.
    const BBCChannel* ChannelAtPixel(int x, int y) const;

    // --- Hover tip.
    // The tip for the point of the chart, rebuilt only when what is under it changed.
    void UpdateHoverTip(int x, int y);
    // The same at the cursor, when it lies over the chart.
    void UpdateHoverTipAtCursor();
    // Has the window a hover tip (kinds make it in their set-up)?
    bool HasHoverTip() const { return m_hoverTipMade; }

    chart::ChartWidget* Chart() const { return m_chart; }
    chartwnd::ChartWindowCore& Core() { return *m_core; }
    const chartwnd::ChartWindowCore& Core() const { return *m_core; }

    // --- Chart support of the channel charts.
    int GetBarPixelWidth() const;
    int SetBarWidth(int pixels);
    // The chart gets max(n, 1) hidden points; the legend, if any, empties first.
    void SetPointCount(int count);
    int GroupIndexAtCursor(int x) const;

protected:
    // --- The kinds' hooks, with this class' answers.
    // Timer 988 fetches the kind's data before it refreshes; nothing here.
    virtual void PullData() {}
    virtual void OnPointCountChanging(int) {}
    // The chart took a new size (the core laid out its overlay anew); nothing here.
    virtual void OnChartResized() {}
    // Draws after the brackets and groups, with the chart's painter; nothing here. It draws only
    // what the kind computed when its data changed.
    virtual void OnAfterPaintHook(QPainter&) {}
    // The data marks OnAfterPaintHook draws; none here.
    virtual int AfterPaintMarks() const { return 0; }
    // The hover text for what lies under the cursor (a hit code of ChartModel::hitTest, its
    // series and point; over the plot's background the point is the channel group there).
    virtual QString GetHoverText(int code, int series, int point) const;
    // What lies under the point of the chart, as the hover tip asks: the chart's hit test, and
    // over the plot's background the channel group there as the point. A kind that draws shapes
    // of its own finds them here first.
    virtual chart::ChartHit HitTest(int x, int y) const;
    // A cursor for an X value and level under the mouse; none here.
    virtual std::optional<Qt::CursorShape> GetCursorForPosition(double x, double level) const;
    // The button went up after a press that found the mouse already captured.
    virtual void OnDragEnd() {}
    // The button is down after a press that found the mouse already captured (the kind's cursor
    // was showing): the kind drags what lies under it.
    bool IsCapturedDrag() const { return m_buttonDown && m_captureWasOn; }
    // 1 on, 0 off: the kinds' own marker tools (the hover tip).
    virtual int OnMarkerTool(int on);
    virtual QString FormatMarkerFrequency(std::int64_t x) const;
    virtual QString FormatMarkerLevel(double level) const;
    virtual QString FormatDeltaFrequency(std::int64_t x) const;
    virtual QString FormatDeltaLevel(double level) const;
    // The power-vs-frequency plot draws its points in the middle of their bins.
    virtual bool IsPowerVsFrequency() const { return false; }
    // A channel chart's channel set (its groups along the X axis); null here.
    virtual const CChannelSetSettings* ChannelSet() const { return nullptr; }

    // --- Chart events.
    virtual void OnChartClick(int x, int y, int series, int point);
    virtual void OnChartButtonDown(int x, int y);
    virtual void OnChartButtonUp(int x, int y);
    // Ignores the moves right after a press; then the kind's cursor, else marker dragging.
    virtual void OnChartMouseMove(int x, int y);

    // What timer 987 does: refresh from the data, redraw the drag image, then the hover tip
    // when the settings show it.
    virtual void RunRefresh();
    // The refresh timer 987 (armed by the streaming ids unless m_noRefreshTimer) and the pull
    // timer 988 of the channel charts.
    chartwnd::ChartTimer& RefreshTimer() { return m_refreshTimer; }
    chartwnd::ChartTimer& PullTimer() { return m_pullTimer; }
    // The window's hover tip in the console's tooltip style.
    void CreateHoverTip();

    void keyPressEvent(QKeyEvent* event) override;

    // Set by the kinds' constructors: the X axis shows frequencies laid out by the window (no
    // labels under the plot), and starting a stream never arms timer 987.
    bool m_frequencyLayout = true;
    bool m_noRefreshTimer = false;
    // Live or play-back data flows to the traces.
    bool m_streaming = false;

private:
    class CorePort;
    class ChartClient;

    void WireChart();
    void PaintOver(QPainter& painter);
    void PullAndRefresh();
    void SetReadouts(const QString& mainFrequency, const QString& mainLevel, const QString& deltaFrequency,
                     const QString& deltaLevel);
    void RefreshPanelItem(int item);
    // The chart's point at a screen point.
    QPoint ChartPoint(const QPoint& screen) const;

    chart::ChartWidget* m_chart = nullptr;
    std::unique_ptr<CorePort> m_port;
    std::unique_ptr<chartwnd::FontTextMeasure> m_measure;
    // The timers are declared after the core, so they stop before it goes.
    std::unique_ptr<chartwnd::ChartWindowCore> m_core;
    chartwnd::QtChartTimer m_firstPaintTimer;
    chartwnd::QtChartTimer m_refreshTimer;
    chartwnd::QtChartTimer m_pullTimer;

    // Drag state.
    int m_ignoredMoves = 0;
    bool m_buttonDown = false;
    bool m_captureWasOn = false;

    // Hover state: what the tip was last built for.
    bool m_hoverTipMade = false;
    chart::ChartHit m_hoverHit{-1, -1, -1};
    QString m_hoverText;
};
