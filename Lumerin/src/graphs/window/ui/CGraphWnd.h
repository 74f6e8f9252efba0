#pragma once
// The base of every plot and chart window of the spectrum view: the framed look with its title
// row and title-bar buttons, the labels around the drawing area (axis captions and values, the
// trace legend, marker readouts, status row), selection colours, the mouse protocol, the
// per-trace stream hooks with their states and messages, the settings and their control panel,
// the sensor-state listener and the header of the text export. The drawing area (item 1041)
// belongs to the kinds, which override the virtual operations below; the base answers with
// neutral defaults.
//
// Life of a window: the kind's constructor makes its settings; LoadSettings may run before
// Create; Create (the kind's) calls CreateGraphWindow, which builds the labels and the layout,
// makes the control panel and starts listening to the sensor state machine. DestroyWindow
// leaves the listeners, closes the buffers and stops the streams, then deletes the sinks;
// every kind's destructor calls it first, since the buffers are the kind's.
//
// The window is its control panel's GraphPanelTarget: the panel writes the window's settings and
// tells the window each change by its setting-change id (ApplySettingChange, the kinds'); the
// base marks the view modified, asks the view's band warning and keeps the panel-filling flag.

#include "panels/GraphPanelTarget.h"
#include "window/GraphMouseProtocol.h"
#include "window/TraceDataSource.h"

#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"

#include <Kestor/KestorCallbacks.h>

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

class BBCChannel;
class BXmlDocument;
class BXmlElement;
class CGraphSettings;
class CLabel;
class CToolCtrl;
class ExportFile;
class GraphControlPanel;
class GraphFocusFrame;
class GraphSeparator;
class GraphViewPort;
class GraphWindowEvent;
class QBoxLayout;
class QMouseEvent;
namespace chart {
class LegendBlock;
}

class CGraphWnd : public QWidget,
                  public SensorStateCallback,
                  public GraphPanelTarget,
                  private GraphMouseWindow {
    Q_OBJECT

public:
    class PlotWndCallback;
    class ChartWndCallback;

    static constexpr int kMaxTraces = 4;

    // Child items.
    static constexpr int kTitleLabel = 1018;
    static constexpr int kTitleBar = 1019;
    static constexpr int kInfoLabel = 1020;
    static constexpr int kCentreCaption = 1021;
    static constexpr int kCentreValue = 1022;
    static constexpr int kSpanCaption = 1023;
    static constexpr int kResolutionValue = 1024;
    static constexpr int kResolutionCaption = 1025;
    static constexpr int kSpanValue = 1026;
    static constexpr int kScaleCaption = 1027;
    static constexpr int kScaleValue = 1028;
    static constexpr int kUpperSeparator = 1037;
    static constexpr int kLowerSeparator = 1038;
    static constexpr int kStatusRight = 1039;
    static constexpr int kStatusLeft = 1040;
    static constexpr int kDrawingArea = 1041;
    static constexpr int kStatusCentre = 1042;
    static constexpr int kMarkerCaption = 1043;
    static constexpr int kDeltaCaption = 1044;
    static constexpr int kMarkerValue = 1045;
    static constexpr int kMarkerSecondValue = 1046;
    static constexpr int kDeltaValue = 1047;
    static constexpr int kDeltaSecondValue = 1048;

    // Geometry.
    static constexpr int kTitleHeight = 16;
    static constexpr int kLabelHeight = 14;
    static constexpr int kCaptionWidth = 84;
    static constexpr int kInfoWidth = 100;
    static constexpr int kTitleBarWidth = 65;
    static constexpr int kTitleFontSize = 14;
    static constexpr int kStatusFontSize = 12;
    static constexpr int kSeparatorHeight = 2;
    static constexpr int kSpacing = 10;
    static constexpr int kSmallScreenSpacing = 5;
    static constexpr int kBottomMargin = 12;
    static constexpr int kSmallScreenBottomMargin = 6;
    // The frame colour is the theme colour blended with white at this weight (per mille).
    static constexpr int kFrameBlendWeight = 300;

    // The session-state listener is the program's sensor state machine.
    explicit CGraphWnd(QWidget* parent = nullptr);
    ~CGraphWnd() override;
    CGraphWnd(const CGraphWnd&) = delete;
    CGraphWnd& operator=(const CGraphWnd&) = delete;

    // --- Virtual operations, with the base's answers.
    // Makes the window a child of the view (CreateGraphWindow); false when it could not.
    virtual bool Create(QWidget* parent) = 0;
    // Opens the kind's help topic.
    virtual void ShowHelp() = 0;
    // While this window is dragged, the view takes the drag image again.
    virtual void RedrawIfVisible();
    // Legend markers and status colours anew; repaints.
    virtual void ApplyColorScheme();
    virtual void ApplyAlertSettings();
    virtual void HideHoverTip() = 0;
    virtual void LoadSettings(const BXmlElement& element);
    virtual void SaveSettings(BXmlDocument& document);
    // A change asked by the control panel, the view or the session state (settingchange::Id);
    // 0 when not handled.
    int ApplySettingChange(unsigned id, int value) override;
    virtual QString GetTitle() const;
    virtual QString GetInfoText() const;
    // String 476 while paused.
    virtual QString GetPausedText() const;
    // The panel's band-or-channel item refilled.
    virtual void UpdateControlPanel();
    virtual void Repaint(bool erase);
    virtual QColor GetTraceColor(int n) const;
    // The kind's panel, on the window and its settings; null here.
    virtual GraphControlPanel* CreateControlPanel();
    virtual int GetPlotLeft() const;
    // which: 0 or 1, -1 both.
    virtual void HideMarker(int which);
    // The labels and the drawing area in one column; relayout: the window is already shown.
    virtual void BuildLayout(bool relayout);
    // Creates the labels.
    virtual void OnGraphInit();
    // The screen point lies over the drawing area.
    virtual bool HitTestChart(const QPoint& screen) const;
    // The context menu over the drawing area, for the channel (or null) and the data time
    // (seconds since 1970, or 0) at the screen point.
    virtual void ShowContextMenu(const QPoint& screen, const BBCChannel* channel, std::int64_t time);
    virtual const BBCChannel* GetChannelAt(const QPoint& screen) const;
    virtual std::int64_t GetTimeAt(const QPoint& screen) const;
    virtual QColor GetPlotBackColour() const;
    virtual QColor GetAxisTextColour() const;
    virtual bool HasData() const;
    virtual void ExportDataText(ExportFile& file);
    virtual void ExportTitleText(ExportFile& file);
    virtual void ExportAxisText(ExportFile& file);
    virtual void ExportTraceText(ExportFile& file);
    virtual void ExportMarkerText(ExportFile& file);
    virtual QString GetCentreCaption() const;
    virtual QString GetResolutionCaption() const;
    virtual QString GetSpanCaption() const;
    virtual QString GetScaleCaption() const;
    virtual QString GetCentreText() const;
    virtual QString GetResolutionText() const;
    virtual QString GetSpanText() const;
    virtual QString GetScaleText() const;
    // The pause button, and with axis labels their four values.
    virtual void UpdateAxisLabels();
    virtual QString GetTraceName(int n) const;
    virtual QString GetExportXHeading() const;
    virtual QString GetExportYHeading() const;
    virtual double GetXMin() const;
    virtual double GetXMax() const;
    virtual double GetYMin() const;
    virtual double GetYMax() const;
    virtual QString GetXMinText() const;
    virtual QString GetXMidText() const;
    virtual QString GetXMaxText() const;
    virtual QString GetYMinText() const;
    virtual QString GetYMidText() const;
    virtual QString GetYMaxText() const;
    virtual void ApplyXAxisRange();
    virtual void ApplyYAxisRange();
    virtual void ApplyYAxisLabels();
    // The horizontal axis' end texts into the status row.
    virtual void UpdateStatusTexts();
    virtual double GetMinAmplitude() const;
    virtual double GetMaxAmplitude() const;
    virtual int AutoScale();
    virtual QColor GetFrameColour() const;
    // Fits the frequency range to whole resolution steps, at least three, inside the band.
    virtual void NormalizeRange();
    // Trace state 1 (stream started), returns 1.
    virtual int StartStream(int n);
    // Trace state 0, returns 1.
    virtual int StopStream(int n);
    // The new state of trace n after a data message.
    virtual int OnStreamData(int n);
    virtual void OpenBuffers();
    virtual void CloseBuffers();
    // The string shown when a stream ends with code 0; 0 for none.
    virtual int GetStreamErrorTextId() const;
    virtual QString GetMarkerCaption() const;
    virtual QString GetDeltaMarkerCaption() const;
    virtual QColor GetMarkerColour() const;
    virtual QColor GetDeltaMarkerColour() const;
    virtual void LayoutStatusRow(QBoxLayout& column);
    virtual void LayoutAxisLabels(QBoxLayout& column);
    virtual void CreateAxisLabels();
    virtual void CreateStatusLabels();

    // --- GraphPanelTarget (ApplySettingChange above).
    // While set, a chart window ignores the panel's restarts (its first filling).
    void SetPanelFilling(bool filling) override { m_panelFilling = filling; }
    // Marks the view holding the window as modified; nothing without a view.
    void MarkViewModified() override;
    // The view's deferred warning (through the settings' band-warning sink).
    void ShowBandWarning() override;

    // --- SensorStateCallback.
    bool CanChangeState(int currentState, int newState) override;
    void OnStateChanged(int oldState, int newState) override;
    void OnRunningChanged(bool running) override;
    void OnSensorTypeChanged(int newSensorType) override;

    // --- Used by the view, the panel and the kinds.
    // The view holding the window (borrowed; it outlives the window). Null: no view.
    void SetViewPort(GraphViewPort* view);
    GraphViewPort* ViewPort() const { return m_view; }
    bool IsPanelFilling() const { return m_panelFilling; }
    void SetSelected(bool selected);
    // Paints the labels, legend, title-bar buttons and separators in the frame colour of the
    // selected state and the current theme.
    void ApplyFrameColours();
    bool IsSelected() const override { return m_selected; }
    bool IsPaused() const { return m_paused; }
    // A drag of this window is running (armed and moved).
    bool IsDragging() const { return m_mouse.IsDragging(); }
    // The panel, made on first use: taken into the control bar (when there is one) hidden, then
    // built and filled. Null for a kind without a panel.
    GraphControlPanel* GetControlPanel();
    void SetTraceState(int n, int state);
    // -1 applies the stored states again.
    void SetAllTraceStates(int state);
    int GetTraceState(int n) const;
    // What the tool tip over trace n's legend entry says beyond its text (the windows a
    // recording keeps, for a trace refused in play-back); empty for nothing more.
    QString LegendToolTip(int n) const;
    void SetMarkerMode(int mode);
    int GetMarkerMode() const { return m_markerMode; }
    // The window's text export (title, axis, traces, markers, data); false when a write failed.
    bool ExportText(ExportFile& file);
    // Remembers the data time of the pause.
    void MarkPaused();
    std::int64_t PausedAt() const { return m_pausedAt; }
    void UpdatePauseButton();
    // The frame that marks the window the keys act on, shown while its view has the focus.
    void ShowFocusFrame(bool shown);
    bool IsFocusFrameShown() const;
    // The context menu the keyboard asks for (Shift+F10, the Menu key): the one the right button
    // opens over the middle of the drawing area, placed there. Nothing while the session is idle.
    void ShowKeyboardMenu();
    // The view zoomed (the maximise button restores, the close button is off) or not.
    void ShowZoomed(bool zoomed);
    // Off while the view holds this window alone.
    void EnableMaximise(bool enabled);
    // Spacing and margins for a small screen (at most 800 x 600) or a larger one; the primary
    // screen decides at construction, the view may decide for all its windows.
    void SetSmallScreen(bool small);
    bool IsSmallScreen() const { return m_smallScreen; }
    // Keys the view routes here during a drag; true when taken.
    bool HandleDragKey(int key, bool pressed);
    // The view lost the focus: a running drag ends.
    void CancelDrag();
    // Runs once, before the window goes: leaves the state machine's listeners, closes the
    // buffers, stops the streams and deletes the sinks.
    void DestroyWindow();

    CGraphSettings* Settings() const { return m_settings.get(); }
    // A label the window created; null for another id.
    CLabel* Label(int id) const;
    CToolCtrl* TitleBar() const { return m_toolBar; }
    chart::LegendBlock* Legend() const { return m_legend; }
    QWidget* DrawingArea() const { return m_drawingArea; }
    // The whole text of the cut legend entry or label at `point` and where it shows (window
    // coordinates): they let the mouse through to the window, which shows their tool tips. The
    // text is empty elsewhere.
    struct ChildToolTip {
        QString text;
        QRect area;
    };
    ChildToolTip ToolTipAt(const QPoint& point) const;
    TraceDataSource* TraceData(int n) const;
    // The trace's latest points (the previous source is deleted); null when it has none.
    void SetTraceData(int n, std::unique_ptr<TraceDataSource> source);
    // Trace n's sink, made before its buffer opens and deleted after it closed.
    PlotWndCallback* Sink(int n) const;
    PlotWndCallback* MakeSink(int n);
    void DeleteSink(int n);

protected:
    // The graph-type table's factory of a kind: the kind's window created inside the view, or
    // null.
    template <class Kind>
    static QWidget* MakeCreated(QWidget* view, std::unique_ptr<CGraphSettings> settings)
    {
        auto* window = new Kind(std::move(settings));
        if (!window->Create(view)) {
            delete window;
            return nullptr;
        }
        return window;
    }
    // The settings when they are of the kind's class, else the kind's defaults.
    template <class KindSettings>
    static std::unique_ptr<KindSettings> SettingsOrDefaults(std::unique_ptr<CGraphSettings> settings)
    {
        if (auto* kind = dynamic_cast<KindSettings*>(settings.get())) {
            settings.release();
            return std::unique_ptr<KindSettings>(kind);
        }
        return std::make_unique<KindSettings>();
    }

    // The kinds' Create: parents the window, builds it, makes the panel, starts listening.
    bool CreateGraphWindow(QWidget* parent);
    // The kind's widget in the drawing area; its mouse presses reach the mouse protocol too.
    void SetDrawingWidget(QWidget* widget);
    void SetSettings(std::unique_ptr<CGraphSettings> settings);
    int TraceCapacity() const;
    BSensorStateMachine& Machine() const { return m_machine; }
    // A label: plain, 14 pixels high (0 width stretches), background the frame colour.
    CLabel* MakeLabel(int id, int width, int height);
    // The trace's legend entry anew.
    void RefreshLegend();
    int Spacing() const;
    int BottomMargin() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Set by the kinds' constructors.
    bool m_showAxisLabels = true;
    bool m_showLegend = true;
    bool m_showStatusRow = true;
    bool m_showThirdStatus = false;
    bool m_skipFirstTraceColour = false;
    bool m_kindFlag = false;
    // Set by the kinds when their buffers open or their first data arrives.
    bool m_hasData = false;
    bool m_paused = false;
    bool m_refreshTimerOn = false;

private:
    struct MouseStamp {
        int type = 0;
        std::uint64_t timestamp = 0;
        int button = 0;
        QPoint screen;
        bool operator==(const MouseStamp&) const = default;
    };

    // GraphMouseWindow.
    bool IsOverDrawingArea(const QPoint& screen) const override { return HitTestChart(screen); }
    bool IsSessionIdle() const override;
    void ShowDrawingAreaMenu(const QPoint& screen) override;

    void OnPlotData(int n);
    void OnPlotStopped(int n, std::uint32_t code);
    void OnTitleBarAction(int command, bool ctrl);
    void ExportToUserFile();
    void ReplayFrom(std::int64_t time);
    void FeedMouse(const QMouseEvent& event);
    void CreateTitleRow();
    void CreateLegend();
    void CreateMarkerRows();
    void ShowMarkerRows(bool shown);
    QList<CLabel*> StatusLabels() const;
    // The rows (caption, value, value) of the marker readouts.
    QString ExportRow(std::initializer_list<int> ids) const;
    std::int64_t ReplayReference() const;

    BSensorStateMachine& m_machine;
    BSensorStateMachine::Registration m_registration;
    GraphViewPort* m_view = nullptr;
    GraphMouseProtocol m_mouse;

    std::array<std::unique_ptr<PlotWndCallback>, kMaxTraces> m_sinks;
    std::array<int, kMaxTraces> m_traceStates{};
    std::array<std::unique_ptr<TraceDataSource>, kMaxTraces> m_traceData;
    std::int64_t m_pausedAt = 0;
    bool m_selected = false;
    std::unique_ptr<CGraphSettings> m_settings;
    std::unique_ptr<GraphControlPanel> m_controlPanel;
    int m_markerMode = 0;
    bool m_panelFilling = false;
    bool m_smallScreen = false;
    bool m_created = false;
    bool m_destroyed = false;

    std::map<int, CLabel*> m_labels;
    CToolCtrl* m_toolBar = nullptr;
    chart::LegendBlock* m_legend = nullptr;
    GraphFocusFrame* m_focusFrame = nullptr;
    GraphSeparator* m_upperSeparator = nullptr;
    GraphSeparator* m_lowerSeparator = nullptr;
    QWidget* m_drawingArea = nullptr;
    QWidget* m_drawingWidget = nullptr;
    bool m_titleBarCtrl = false;
    MouseStamp m_lastMouse;
};

// The sink of a stream that feeds one trace: on the session's thread it posts the window a
// data notice (0x8063) or, for an error or the end of the stream (type 1), the stop message
// (0x8064), with the trace and the code. At most one data notice is pending: the window's
// handler takes it (NoticeTaken) before it copies, so a slow display drops frames instead of
// queueing them; a stop always posts. The window closes the sink's buffer before it deletes
// the sink, and deletes the sink before it goes itself.
class CGraphWnd::PlotWndCallback final : public NotificationCallback {
public:
    PlotWndCallback(QObject* window, int id);

    void notify() override;
    void NoticeTaken() { m_dataPending.store(false, std::memory_order_release); }
    int Id() const { return m_id; }

private:
    QObject* const m_window;
    const int m_id;
    std::atomic<bool> m_dataPending{false};
};

// The sink of a chart's device buffer: every notification becomes the one message that the
// buffer has news (0x80C8 or 0x80C9, both words 0), at most one pending; the chart's handler
// calls NoticeTaken before it reads the buffer.
class CGraphWnd::ChartWndCallback final : public NotificationCallback {
public:
    ChartWndCallback(QObject* window, int message);

    void notify() override;
    void NoticeTaken() { m_noticePending.store(false, std::memory_order_release); }

private:
    QObject* const m_window;
    const int m_message;
    std::atomic<bool> m_noticePending{false};
};
