/*
 * Builds and runs the shared frame of a graph window: title row, labels, legend, marker rows and
 * an area into which a kind puts its drawing. CreateGraphWindow makes the widgets, lays them out
 * and only then joins the session's state machine, whose running changes become streaming commands
 * through ApplySettingChange. Trace states, data sources and sinks sit in arrays indexed by trace
 * number, and changing a state rebuilds the legend. DestroyWindow undoes the session side in a
 * fixed order, buffers before sinks, and has to run while the kind's buffers still exist.
 */
#include "window/ui/CGraphWnd.h"

#include "chart/ui/LegendBlock.h"
#include "window/GraphControlPanel.h"
#include "window/GraphViewPort.h"
#include "window/GraphWindowMessages.h"
#include "window/SettingChange.h"
#include "window/TitleBarButtons.h"
#include "window/TraceStates.h"
#include "window/ui/GraphSeparator.h"

#include "settings/CGraphSettings.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/forms/LanguageResources.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTitleBarButtonWidth = 14;
constexpr int kTitleBarImageHeight = 12;
constexpr int kTitleBarPadding = 1;
constexpr int kTitleBarMargin = 2;
// The one marker mode in which the marker and delta rows are visible.
constexpr int kMarkerRowsShown = 1;

// Guards the fixed per-trace arrays. It checks against their size, not against the capacity of the
// current settings, which may be smaller.
bool ValidTrace(int n)
{
    return n >= 0 && n < CGraphWnd::kMaxTraces;
}

}  // namespace

CGraphWnd::CGraphWnd(QWidget* parent)
    : QWidget(parent), m_machine(BSensorStateMachine::GetInstance()), m_mouse(*this, this),
      m_smallScreen(UIUtilities::IsSmallScreen())
{
    // The frame is painted whole in paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CGraphWnd::~CGraphWnd()
{
    // The kind's destructor ran DestroyWindow while its buffers still existed; what is left
    // goes here: the panel (its page leaves the control bar by itself), the data sources.
    DestroyWindow();
}

// Works once per window: a second call changes nothing and returns false. Settings should be in
// place before it, since the marker mode, the legend and the trace capacity are read from them
// while the widgets are made.
bool CGraphWnd::CreateGraphWindow(QWidget* parent)
{
    if (m_created)
        return false;
    m_created = true;
    setParent(parent);
    OnGraphInit();
    BuildLayout(false);
    GetControlPanel();
    // Registered only after the widgets, layout and panel exist, because the state callbacks use
    // the tool bar and the panel.
    m_registration = BSensorStateMachine::Registration(m_machine, this);
    // A window added or loaded while the session runs streams at once, as its view's windows
    // did when the session started.
    if (m_machine.IsSessionRunning())
        OnRunningChanged(true);
    return true;
}

// Can be called repeatedly: the flag set at the start turns the base destructor's call into a
// no-op when the kind has already made it. A window that was never created has no streams to stop
// and leaves early.
void CGraphWnd::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Assigning an empty registration gives up the old one first, before the buffers and streams
    // that a running change would act on are taken down.
    m_registration = BSensorStateMachine::Registration();
    if (!m_created)
        return;
    CloseBuffers();
    for (int n = 0; n < kMaxTraces; ++n)
        StopStream(n);
    // The buffers are closed: nothing notifies the sinks any more.
    for (std::unique_ptr<PlotWndCallback>& sink : m_sinks)
        sink.reset();
}

void CGraphWnd::SetSettings(std::unique_ptr<CGraphSettings> settings)
{
    m_settings = std::move(settings);
}

// Zero without settings, so loops over the capacity do not touch them; otherwise capped at
// kMaxTraces, so that every trace number below it fits the per-trace arrays.
int CGraphWnd::TraceCapacity() const
{
    return m_settings ? std::min(m_settings->GetTraceCapacity(), kMaxTraces) : 0;
}

int CGraphWnd::Spacing() const
{
    return m_smallScreen ? kSmallScreenSpacing : kSpacing;
}

int CGraphWnd::BottomMargin() const
{
    return m_smallScreen ? kSmallScreenBottomMargin : kBottomMargin;
}

void CGraphWnd::SetSmallScreen(bool small)
{
    if (small == m_smallScreen)
        return;
    m_smallScreen = small;
    // Before creation the flag alone is enough, as the first layout comes later; after
    // DestroyWindow no layout is built any more.
    if (m_created && !m_destroyed)
        BuildLayout(true);
}

// Makes a label owned by this window and files it under its id, where Label finds it. A width of 0
// means stretchable: the Ignored policy lets the layout choose the width, so a long text does not
// widen the window. A positive width is fixed.
CLabel* CGraphWnd::MakeLabel(int id, int width, int height)
{
    auto* label = new CLabel(GetFrameColour(), Qt::black, this);
    StyleLabelPlain(*label, Qt::black, GetFrameColour());
    label->SetWordEllipsis(true);
    // Clicks on a label are clicks on the window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFixedHeight(height);
    if (width > 0)
        label->setFixedWidth(width);
    else
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_labels[id] = label;
    return label;
}

// Null for an id whose label was not made, such as the centre status label when it is switched
// off, so callers test the result.
CLabel* CGraphWnd::Label(int id) const
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : found->second;
}

// Makes the child widgets without placing them; BuildLayout does that afterwards. The axis labels,
// legend and status row depend on their flags, and the texts and trace states are filled in last,
// when the labels and legend they go to exist.
void CGraphWnd::OnGraphInit()
{
    m_markerMode = m_settings && m_settings->GetMarkerOn() ? 1 : 0;
    CreateTitleRow();
    m_upperSeparator = new GraphSeparator(this);
    m_upperSeparator->setFixedHeight(kSeparatorHeight);
    m_lowerSeparator = new GraphSeparator(this);
    m_lowerSeparator->setFixedHeight(kSeparatorHeight);
    m_drawingArea = new QWidget(this);
    m_drawingArea->setObjectName(QStringLiteral("drawing area"));
    m_drawingArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* area = new QVBoxLayout(m_drawingArea);
    area->setContentsMargins(0, 0, 0, 0);
    if (m_showAxisLabels)
        CreateAxisLabels();
    if (m_showLegend)
        CreateLegend();
    CreateMarkerRows();
    if (m_showStatusRow)
        CreateStatusLabels();
    UpdateAxisLabels();
    SetAllTraceStates(tracestate::kOff);
    UpdateStatusTexts();
}

void CGraphWnd::CreateTitleRow()
{
    CLabel* title = MakeLabel(kTitleLabel, 0, kTitleHeight);
    title->SetBold(true, false);
    title->SetFontSize(kTitleFontSize, false);
    title->SetAlignment(CLabel::kAlignLeft);
    title->SetText(GetTitle());
    // At least its width, wider for a text that needs it (a sweep's date and time): the title
    // gives way first.
    CLabel* info = MakeLabel(kInfoLabel, 0, kTitleHeight);
    info->setMinimumWidth(kInfoWidth);
    info->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    info->SetAlignment(CLabel::kAlignRight);
    info->SetText(GetInfoText());

    m_toolBar = new CToolCtrl(this);
    m_toolBar->setFixedSize(kTitleBarWidth, kTitleHeight);
    m_toolBar->SetMetrics(kTitleBarButtonWidth, kTitleBarImageHeight, kTitleBarPadding, kTitleBarMargin);
    // Without a language library (a test of the window alone) the buttons have no images.
    const QString strip = LanguageResources::Current().BitmapPath(titlebar::kBitmap);
    const QImage images = strip.isEmpty() ? QImage() : QImage(strip);
    m_toolBar->SetImages(images, QImage(), QList<int>(titlebar::kToolTipIds.begin(), titlebar::kToolTipIds.end()),
                         true, false);
    m_toolBar->AddButtons(QList<int>(titlebar::kFirstCommands.begin(), titlebar::kFirstCommands.end()));
    m_toolBar->SetBkColor(GetFrameColour());
    // Ctrl is read at the click; the action runs after the click's handling has ended, since
    // closing may delete this window.
    m_toolBar->installEventFilter(this);
    connect(m_toolBar, &CToolCtrl::clicked, this, [this](int command) {
        // The queue owns the event, and Qt discards it if this window is deleted before it is
        // delivered.
        QCoreApplication::postEvent(this, new GraphWindowEvent(graphmsg::kTitleBarAction, command, m_titleBarCtrl));
    });
}

// Makes four pairs of a fixed-width bold caption and a stretchable value. The values stay without
// text here; OnGraphInit calls UpdateAxisLabels after the rows are made.
void CGraphWnd::CreateAxisLabels()
{
    const struct {
        int caption;
        int value;
        QString text;
    } pairs[] = {
        {kCentreCaption, kCentreValue, GetCentreCaption()},
        {kSpanCaption, kSpanValue, GetSpanCaption()},
        {kResolutionCaption, kResolutionValue, GetResolutionCaption()},
        {kScaleCaption, kScaleValue, GetScaleCaption()},
    };
    for (const auto& pair : pairs) {
        CLabel* caption = MakeLabel(pair.caption, kCaptionWidth, kLabelHeight);
        caption->SetBold(true, false);
        caption->SetText(pair.text);
        MakeLabel(pair.value, 0, kLabelHeight);
    }
}

void CGraphWnd::CreateLegend()
{
    m_legend = new chart::LegendBlock(this);
    // As with the labels, clicks on the legend go to the window, so selecting and dragging work
    // there too.
    m_legend->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_legend->setColumnRule({2, 0});
    // Texts that do not fit end at a word; they never widen the window.
    m_legend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_legend->setColours(GetFrameColour(), Qt::black);
}

// Both rows are made whatever the marker mode is, so that SetMarkerMode only has to show or hide
// them and lay the window out again.
void CGraphWnd::CreateMarkerRows()
{
    const struct {
        int caption;
        int value;
        int second;
        QString text;
        QColor colour;
    } rows[] = {
        {kMarkerCaption, kMarkerValue, kMarkerSecondValue, GetMarkerCaption(), GetMarkerColour()},
        {kDeltaCaption, kDeltaValue, kDeltaSecondValue, GetDeltaMarkerCaption(), GetDeltaMarkerColour()},
    };
    for (const auto& row : rows) {
        CLabel* caption = MakeLabel(row.caption, kCaptionWidth, kLabelHeight);
        caption->SetText(row.text);
        caption->SetMarkerColor(row.colour, false);
        MakeLabel(row.value, 0, kLabelHeight)->SetTextById(tracestate::kNoTraceText);
        MakeLabel(row.second, 0, kLabelHeight);
    }
    ShowMarkerRows(m_markerMode == kMarkerRowsShown);
}

void CGraphWnd::CreateStatusLabels()
{
    const struct {
        int id;
        int alignment;
    } labels[] = {{kStatusLeft, CLabel::kAlignLeft}, {kStatusCentre, 0}, {kStatusRight, CLabel::kAlignRight}};
    for (const auto& entry : labels) {
        if (entry.id == kStatusCentre && !m_showThirdStatus)
            continue;
        CLabel* label = MakeLabel(entry.id, 0, kLabelHeight);
        label->SetFontSize(kStatusFontSize, false);
        label->SetBold(false, false);
        label->SetAlignment(entry.alignment);
        // Status labels take the plot's colours instead of the frame's, which is why
        // ApplyFrameColours leaves them out.
        label->SetBkColor(GetPlotBackColour(), false);
        label->SetTextColor(GetAxisTextColour(), false);
    }
}

// Collects the status labels that exist, left to right: two when the centre one is switched off,
// none without a status row.
QList<CLabel*> CGraphWnd::StatusLabels() const
{
    QList<CLabel*> labels;
    for (const int id : {kStatusLeft, kStatusCentre, kStatusRight}) {
        if (CLabel* label = Label(id))
            labels.append(label);
    }
    return labels;
}

void CGraphWnd::ShowMarkerRows(bool shown)
{
    for (const int id : {kMarkerCaption, kMarkerValue, kMarkerSecondValue, kDeltaCaption, kDeltaValue,
                         kDeltaSecondValue}) {
        if (CLabel* label = Label(id))
            label->setVisible(shown);
    }
}

// Puts the kind's drawing into the drawing area, whose layout takes it over as a child. A null
// widget, or a call before OnGraphInit made the area, does nothing.
void CGraphWnd::SetDrawingWidget(QWidget* widget)
{
    if (m_drawingArea == nullptr || widget == nullptr)
        return;
    m_drawingWidget = widget;
    m_drawingArea->layout()->addWidget(widget);
    widget->installEventFilter(this);
    // An event filter sees only the object it is installed on, so each descendant needs it as
    // well. Only those present now are covered, so the widget should be complete before it is
    // handed over.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CGraphWnd::SetViewPort(GraphViewPort* view)
{
    m_view = view;
    m_mouse.SetView(view);
}

// Does nothing when the state is unchanged, which saves a recolouring. The flag is set before the
// colours are applied because the separators are given its new value.
void CGraphWnd::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    ApplyFrameColours();
    if (!selected)
        HideHoverTip();
}

// Hands the current frame colour to the parts that show it. The final update repaints the frame
// itself, which paintEvent draws.
void CGraphWnd::ApplyFrameColours()
{
    const QColor frame = GetFrameColour();
    const QList<CLabel*> status = StatusLabels();
    for (const auto& [id, label] : m_labels) {
        if (!status.contains(label))
            label->SetBkColor(frame);
    }
    if (m_legend)
        m_legend->setColours(frame, Qt::black);
    if (m_toolBar)
        m_toolBar->SetBkColor(frame);
    for (GraphSeparator* separator : {m_upperSeparator, m_lowerSeparator}) {
        if (separator)
            separator->SetSelected(m_selected);
    }
    update();
}

void CGraphWnd::SetTraceState(int n, int state)
{
    if (!ValidTrace(n))
        return;
    m_traceStates[static_cast<std::size_t>(n)] = state;
    RefreshLegend();
}

// A negative state keeps the stored states and only rebuilds the legend, for when names, colours
// or on/off settings have changed.
void CGraphWnd::SetAllTraceStates(int state)
{
    if (state >= 0)
        m_traceStates.fill(state);
    RefreshLegend();
}

QString CGraphWnd::LegendToolTip(int n) const
{
    if (!ValidTrace(n))
        return {};
    const CPlotTraceSettings* trace = m_settings->GetTrace(n);
    return tracestate::LegendToolTip(n, TraceCapacity(), trace != nullptr && trace->IsOn(),
                                     m_traceStates[static_cast<std::size_t>(n)], GetTraceName(n));
}

int CGraphWnd::GetTraceState(int n) const
{
    return ValidTrace(n) ? m_traceStates[static_cast<std::size_t>(n)] : tracestate::kOff;
}

// Replaces the whole legend with one entry for each trace up to the capacity. Without settings the
// capacity is 0, so the loop does not reach them and the legend becomes empty. A trace without
// settings of its own reads as off.
void CGraphWnd::RefreshLegend()
{
    if (m_legend == nullptr)
        return;
    const int capacity = TraceCapacity();
    std::vector<chart::LegendEntry> entries;
    for (int n = 0; n < capacity; ++n) {
        const CPlotTraceSettings* trace = m_settings->GetTrace(n);
        const QString text = tracestate::LegendText(n, capacity, trace != nullptr && trace->IsOn(),
                                                    m_traceStates[static_cast<std::size_t>(n)], GetTraceName(n));
        entries.push_back({GetTraceColor(n).rgba(), text});
    }
    m_legend->setEntries(std::move(entries));
}

// Mode 0 hides the marker as well as its rows. Another mode besides 1 hides the rows but leaves
// the marker alone. The layout is rebuilt last, once the visibility of the rows is settled.
void CGraphWnd::SetMarkerMode(int mode)
{
    m_markerMode = mode;
    if (mode == 0)
        HideMarker(-1);
    ShowMarkerRows(mode == kMarkerRowsShown);
    BuildLayout(true);
}

void CGraphWnd::MarkPaused()
{
    m_pausedAt = m_machine.GetDataTime();
}

// The button carries the command its next click sends, not the present state: a paused window
// offers resume.
void CGraphWnd::UpdatePauseButton()
{
    if (m_toolBar)
        m_toolBar->SetButton(titlebar::kPauseButton, m_paused ? titlebar::kResume : titlebar::kPause, true);
}

void CGraphWnd::ShowZoomed(bool zoomed)
{
    if (m_toolBar == nullptr)
        return;
    // The button's enabled state is read back and passed on, so that swapping its command does not
    // undo an earlier EnableMaximise(false).
    m_toolBar->SetButton(titlebar::kZoomButton, zoomed ? titlebar::kRestore : titlebar::kMaximise,
                         m_toolBar->IsButtonEnabled(titlebar::kZoomButton));
    // A zoomed window cannot be closed from its title bar until it is restored.
    m_toolBar->EnableButton(titlebar::kCloseButton, !zoomed);
}

void CGraphWnd::EnableMaximise(bool enabled)
{
    if (m_toolBar)
        m_toolBar->EnableButton(titlebar::kZoomButton, enabled);
}

// The slot keeps ownership, so the pointer is good only until SetTraceData replaces the source.
// Null for an empty slot or a number out of range.
TraceDataSource* CGraphWnd::TraceData(int n) const
{
    return ValidTrace(n) ? m_traceData[static_cast<std::size_t>(n)].get() : nullptr;
}

void CGraphWnd::SetTraceData(int n, std::unique_ptr<TraceDataSource> source)
{
    if (ValidTrace(n))
        m_traceData[static_cast<std::size_t>(n)] = std::move(source);
}

CGraphWnd::PlotWndCallback* CGraphWnd::Sink(int n) const
{
    return ValidTrace(n) ? m_sinks[static_cast<std::size_t>(n)].get() : nullptr;
}

// Makes the sink that ties a stream's notifications to this window and trace. The window owns it
// and a second call for the same trace destroys the first, so no buffer may still be using the old
// one.
CGraphWnd::PlotWndCallback* CGraphWnd::MakeSink(int n)
{
    if (!ValidTrace(n))
        return nullptr;
    m_sinks[static_cast<std::size_t>(n)] = std::make_unique<PlotWndCallback>(this, n);
    return m_sinks[static_cast<std::size_t>(n)].get();
}

void CGraphWnd::DeleteSink(int n)
{
    if (ValidTrace(n))
        m_sinks[static_cast<std::size_t>(n)].reset();
}

bool CGraphWnd::IsSessionIdle() const
{
    return m_machine.IsState(BSensorStateMachine::kIdle);
}

// --- SensorStateCallback

bool CGraphWnd::CanChangeState(int, int)
{
    // The window does not veto a state change.
    return true;
}

void CGraphWnd::OnStateChanged(int oldState, int newState)
{
    // Only a session start, from idle to live or play-back, refreshes the panel; going back to
    // idle leaves it as it is.
    if (m_controlPanel && oldState == BSensorStateMachine::kIdle
        && (newState == BSensorStateMachine::kLive || newState == BSensorStateMachine::kPlayback))
        UpdateControlPanel();
}

// Turns the session's running state into the same streaming ids that ApplySettingChange takes from
// elsewhere, and freezes the title bar while nothing runs. CreateGraphWindow also calls it
// directly for a window made during a session.
void CGraphWnd::OnRunningChanged(bool running)
{
    ApplySettingChange(running ? settingchange::StartStreaming : settingchange::StopStreaming, 0);
    if (m_toolBar)
        m_toolBar->SetFrozen(!running);
}

void CGraphWnd::OnSensorTypeChanged(int) {}
