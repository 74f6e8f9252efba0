/*
 * Plots received power against time from a single stream, so trace 0 is the only one used.
 * StartStream sizes the request from the plot's width and opens the stream; OnStreamData stores
 * the sweep in the trace slot and RefreshFromData writes it to the chart straight away. The
 * trigger type decides the time window and whether the trigger line shows, while m_triggered, set
 * from the last sweep, decides whether the annotation shows. A change of reference level, trigger
 * level or trigger type restarts the stream; re-arming resumes the open one.
 */
#include "plots/ui/CPlotWndPvT.h"

#include "plots/PvfStream.h"
#include "plots/PvfSweepSource.h"
#include "plots/PvfTexts.h"
#include "plots/PvtPanel.h"
#include "plots/TriggerLine.h"
#include "plots/ui/CPlotControlPvT.h"

#include "ui/chart/ChartWidget.h"
#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "ports/GraphTypeTable.h"
#include "session/BKestorPtr.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/PlotTrigger.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "viewfile/GraphInstanceLimits.h"
#include "window/GraphControlPanel.h"
#include "window/SettingChange.h"

#include <QKeyEvent>
#include <QTimer>

namespace {

namespace text {
constexpr int kTitle = 286;
constexpr int kSweepTimeCaption = 303;
constexpr int kTimeAxis = 738;
constexpr int kStart = 262;
constexpr int kStop = 263;
constexpr int kMarker = 316;
constexpr int kDeltaMarker = 315;
constexpr int kAnnotation = 457;
}  // namespace text

// Axis texts carry three decimals of their unit.
constexpr int kAxisTextScale = 3;

}  // namespace

CPlotWndPvT::CPlotWndPvT(std::unique_ptr<CGraphSettings> settings)
{
    SetSettings(SettingsOrDefaults<CPlotSettingsPvT>(std::move(settings)));
    // The chart is written once per sweep: no refresh timer, and a time axis with its labels.
    m_noRefreshTimer = true;
    m_frequencyLayout = false;
}

CPlotWndPvT::~CPlotWndPvT()
{
    // The buffer is this kind's: it closes before the members go.
    DestroyWindow();
}

QWidget* CPlotWndPvT::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CPlotWndPvT>(view, std::move(settings));
}

CPlotSettingsPvT& CPlotWndPvT::PvtSettings() const
{
    // The constructor gave the window settings of this kind.
    return static_cast<CPlotSettingsPvT&>(*Settings());
}

const SoftSweep* CPlotWndPvT::LastSweep() const
{
    const auto* source = dynamic_cast<const pvf::SweepSource*>(TraceData(0));
    return source != nullptr ? &source->GetSweep() : nullptr;
}

void CPlotWndPvT::ShowHelp()
{
    UIUtilities::ShowHelpTopic(kHelpTopic);
}

QString CPlotWndPvT::GetTitle() const
{
    return StringTable::Instance().Text(text::kTitle);
}

GraphControlPanel* CPlotWndPvT::CreateControlPanel()
{
    return new CPlotControlPvT(*this, PvtSettings());
}

// A hidden trace counts as no data even while its sweep is kept.
bool CPlotWndPvT::HasData() const
{
    return IsSeriesVisible(0) && LastSweep() != nullptr;
}

QString CPlotWndPvT::GetResolutionText() const
{
    return FormatValueKind2Int(PvtSettings().GetRBW());
}

QString CPlotWndPvT::GetSpanCaption() const
{
    return StringTable::Instance().Text(text::kSweepTimeCaption);
}

// The base's span text carries the sweep time here, since the horizontal axis is time.
QString CPlotWndPvT::GetSpanText() const
{
    return FormatValueKind3Int(PvtSettings().GetSweepTime(), durationscale::kAutomatic);
}

// The trace is named after the trigger type, whatever index is asked for; a type with no text
// gives an empty name.
QString CPlotWndPvT::GetTraceName(int) const
{
    const int id = pvf::TriggerTypeTextId(PvtSettings().GetTriggerType());
    return id != 0 ? StringTable::Instance().Text(id) : QString();
}

QString CPlotWndPvT::GetExportXHeading() const
{
    return StringTable::Instance().Text(text::kTimeAxis);
}

// The start can lie below zero: a triggered sweep of 1000 with a delay of 200 runs from -300 to
// 700, while a free run of the same length goes from 0 to 1000.
double CPlotWndPvT::GetXMin() const
{
    return static_cast<double>(PvtSettings().GetWindowStart());
}

double CPlotWndPvT::GetXMax() const
{
    return static_cast<double>(PvtSettings().GetWindowEnd());
}

QString CPlotWndPvT::GetXMinText() const
{
    return StringTable::Instance().Format(text::kStart, FormatValueKind3(GetXMin(), kAxisTextScale));
}

QString CPlotWndPvT::GetXMaxText() const
{
    return StringTable::Instance().Format(text::kStop, FormatValueKind3(GetXMax(), kAxisTextScale));
}

// The base's frequency hooks receive a time in this window, so the value is formatted as a
// duration.
QString CPlotWndPvT::FormatMarkerFrequency(std::int64_t x) const
{
    return StringTable::Instance().Format(text::kMarker, FormatValueKind3Int(x, durationscale::kAutomatic));
}

QString CPlotWndPvT::FormatDeltaFrequency(std::int64_t x) const
{
    return StringTable::Instance().Format(text::kDeltaMarker, FormatValueKind3Int(x, durationscale::kAutomatic));
}

// --- Stream

int CPlotWndPvT::StartStream(int n)
{
    if (n != 0)
        return pvf::kStateNoData;
    // Stopping first deletes the old sink and gives back its instance count; without it a restart
    // would count the window twice.
    if (Sink(0) != nullptr)
        StopStream(0);
    CPlotSettingsPvT& settings = PvtSettings();
    // One point per two pixels of the plot; a chart not laid out yet has no plot: 16 points.
    const std::uint32_t points = pvt::PointCountForWidth(Chart()->model().plotRect().width());
    // The count is stored in the trace because PlaceAnnotation reads it later to find the
    // trigger's point.
    if (CPlotTraceSettings* trace = settings.GetTrace(0))
        trace->SetPointCount(static_cast<std::int32_t>(points));
    NotificationCallback* sink = MakeSink(0);
    // Counted before the open: a refusal the library notifies during it is counted back by
    // StopStream, which the refusal's message brings.
    GraphInstanceLimits::AdjustInstanceCount(graphcommand::kPowerVsTime, 1);
    const BKestorPtr session;
    const int state = m_stream.Open(pvt::StreamParams(settings, pvf::BandRuntimeId(settings), points), session.Get(),
                                    sink, Machine().IsState(BSensorStateMachine::kPlayback));
    // An open triggered stream waits for its level from now on, before any sweep arrives.
    if (m_stream.HasBuffer()) {
        // Only an open that gave a buffer arms the trigger; after a refusal the state is left
        // alone here.
        settings.SetTriggerState(PlotTrigger::kArmed);
        RefillPanel(pvfpanel::kTrigger, true);
    }
    return state;
}

int CPlotWndPvT::StopStream(int n)
{
    if (n != 0)
        return 0;
    // The buffer goes first, since it was opened with the sink that is deleted next. The sink also
    // stands for the instance count, so stopping twice counts down once.
    m_stream.Close();
    if (Sink(0) != nullptr) {
        DeleteSink(0);
        GraphInstanceLimits::AdjustInstanceCount(graphcommand::kPowerVsTime, -1);
    }
    // A paused window keeps showing its frozen sweep while the trace is on.
    const CPlotTraceSettings* trace = Settings()->GetTrace(0);
    if (!(IsPaused() && trace != nullptr && trace->IsOn()))
        SetTraceData(0, nullptr);
    ShowSweepTime(QString());
    HideAnnotation();
    // Clearing the flag keeps a later recolour, redraw or queued resize from bringing the
    // annotation back over a sweep that a paused window still shows.
    m_triggered = false;
    PvtSettings().SetTriggerState(PlotTrigger::kStopped);
    RefillPanel(pvfpanel::kTrigger, true);
    return 0;
}

int CPlotWndPvT::OnStreamData(int n)
{
    if (n != 0)
        return pvf::kStateNoData;
    pvt::StreamData data = m_stream.OnStreamData(PvtSettings());
    if (data.descriptionApplied) {
        for (const unsigned item : {panelitem::kFrequency, pvtpanel::kSweepTime, panelitem::kResolutionBandwidth,
                                    panelitem::kMarkerValue, pvtpanel::kTriggerDelay, pvfpanel::kTrigger})
            RefillPanel(item, true);
        ApplyTimeWindow();
        UpdateAxisLabels();
    }
    if (data.triggerHeld)
        RefillPanel(pvfpanel::kTrigger, false);
    if (!data.sweep)
        return data.traceState;
    // The time stamp is read before the sweep is moved into the slot, because data.sweep must not
    // be used after the move.
    const std::uint32_t sweepTime = data.sweep->getTimeStamp();
    // RefreshFromData reads this flag to show or hide the annotation, so it is set before the
    // redraw.
    m_triggered = data.triggered;
    SetTraceData(0, std::make_unique<pvf::SweepSource>(std::move(data.sweep)));
    m_hasData = true;
    if (m_triggered)
        ShowSweepTime(FormatDateTimeValue(sweepTime));
    RefreshFromData();
    RedrawIfVisible();
    return data.traceState;
}

// The points are written first, because the markers and the annotation take their positions from
// them. Without a sweep the chart is left as it stands.
void CPlotWndPvT::RefreshFromData()
{
    const SoftSweep* sweep = LastSweep();
    if (sweep == nullptr)
        return;
    pvt::WriteSweep(Chart()->model(), PvtSettings(), *sweep);
    ShowSeries(0, true);
    // New points: the peaks are searched again and the markers sit on the trace.
    chartwnd::ChartMarkers& markers = Core().Markers();
    markers.ClearPeaks();
    markers.UpdateTraceMarkers(0);
    RefreshChart();
    if (m_triggered)
        PlaceAnnotation();
    else
        HideAnnotation();
}

void CPlotWndPvT::Rearm()
{
    // Without a stream there is nothing to re-arm: the trigger stays stopped.
    if (!m_stream.HasBuffer())
        return;
    // Re-arming continues the open stream and does not restart it, so the sink, the instance count
    // and the last sweep are kept.
    m_stream.Resume();
    PvtSettings().SetTriggerState(PlotTrigger::kArmed);
    RefillPanel(pvfpanel::kTrigger, true);
    SetTraceState(0, pvf::kStateStreamOpen);
}

void CPlotWndPvT::RefillPanel(unsigned id, bool repaint)
{
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(id, repaint);
}

void CPlotWndPvT::ShowSweepTime(const QString& text)
{
    if (CLabel* label = Label(kInfoLabel))
        label->SetText(text);
}

void CPlotWndPvT::ApplyTimeWindow()
{
    ApplyXAxisRange();
    UpdateStatusTexts();
}

// This goes through the window's own ApplySettingChange, where RestartTrace has no case and so
// reaches the base class.
void CPlotWndPvT::RestartStream()
{
    ApplySettingChange(settingchange::RestartTrace, 0);
}

// --- Setting changes

int CPlotWndPvT::ApplySettingChange(unsigned id, int value)
{
    CPlotSettingsPvT& settings = PvtSettings();
    switch (id) {
    case pvf::kAmplitudeChanged:
        // The reference level is part of the request.
        RestartStream();
        return CPlotWndCfx::ApplySettingChange(id, value);
    case pvf::kRearm:
        Rearm();
        return 1;
    case pvf::kTriggerLevelChanged:
        SetTriggerLine(settings.GetTriggerValue());
        return CPlotWndCfx::ApplySettingChange(settingchange::RestartTrace, 0);
    case pvf::kTriggerTypeChanged:
        // A free run puts the line at the hidden level, while the settings keep the trigger value
        // for when a trigger is chosen again.
        SetTriggerLine(settings.GetTriggerType() == PlotTrigger::kFreeRun ? pvf::kHiddenTriggerLevel
                                                                          : settings.GetTriggerValue());
        // A free run spans 0 .. SweepTime, a trigger the delay -/+ half of it.
        ApplyTimeWindow();
        return CPlotWndCfx::ApplySettingChange(settingchange::RestartTrace, 0);
    default:
        return CPlotWndCfx::ApplySettingChange(id, value);
    }
}

// --- Chart, trigger line and annotation

void CPlotWndPvT::InitChart()
{
    CPlotWndCfx::InitChart();
    const CPlotSettingsPvT& settings = PvtSettings();
    SetTriggerLine(settings.GetTriggerType() == PlotTrigger::kFreeRun ? pvf::kHiddenTriggerLevel
                                                                      : settings.GetTriggerValue());
    m_annotation = Chart()->model().addAnnotation();
    Chart()->installEventFilter(this);
}

void CPlotWndPvT::ApplyColorScheme()
{
    CPlotWndCfx::ApplyColorScheme();
    // The line is drawn again at the level the chart already holds, so a hidden line stays hidden;
    // the settings' value would bring it back.
    SetTriggerLine(static_cast<float>(Chart()->model().constantLine(0).value));
    // The text box is given its colour when it is shown, so a new colour means placing it again.
    if (m_triggered)
        PlaceAnnotation();
}

void CPlotWndPvT::SetTriggerLine(float level)
{
    triggerline::Show(Chart()->model(), level, GetAxisTextColour().rgba());
}

bool CPlotWndPvT::IsAnnotationShown() const
{
    return m_annotation >= 0 && Chart()->model().annotation(m_annotation).kind != chart::AnnotationKind::None;
}

void CPlotWndPvT::PlaceAnnotation()
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(0);
    const int n = trace != nullptr ? trace->GetPointCount() : 0;
    const std::optional<int> point = pvt::TriggerPoint(PvtSettings(), n);
    chart::ChartModel& model = Chart()->model();
    // The point must exist in the chart and not just in the settings, whose count is updated
    // before a new sweep is drawn: with 400 points in the chart, index 399 is accepted and 400
    // hides the box.
    if (m_annotation < 0 || !point || !IsSeriesVisible(0) || *point >= model.pointCount()) {
        HideAnnotation();
        return;
    }
    const QPoint topLeft = pvt::AnnotationTopLeft(model.pointPixel(0, *point), Chart()->height());
    model.showTextBox(m_annotation, topLeft, GetAxisTextColour().rgba(), StringTable::Instance().Text(text::kAnnotation));
}

void CPlotWndPvT::HideAnnotation()
{
    // The check also keeps a negative index away from the model.
    if (IsAnnotationShown())
        Chart()->model().hideAnnotation(m_annotation);
}

// The resize is only observed, and every event goes on to the base filter. The timer has this
// window as its context, so a call still queued when the window is destroyed is dropped.
bool CPlotWndPvT::eventFilter(QObject* watched, QEvent* event)
{
    // The chart lays its plot out in its own resize handling, after this filter.
    if (watched == Chart() && event->type() == QEvent::Resize && m_triggered)
        QTimer::singleShot(0, this, [this] {
            // The stream may have stopped between the resize and this call, so the flag is tested
            // again.
            if (m_triggered)
                PlaceAnnotation();
        });
    return CPlotWndCfx::eventFilter(watched, event);
}

std::optional<Qt::CursorShape> CPlotWndPvT::GetCursorForPosition(double x, double level) const
{
    const CPlotSettingsPvT& settings = PvtSettings();
    if (settings.GetTriggerType() == PlotTrigger::kFreeRun)
        return std::nullopt;
    if (triggerline::IsNear(x, level, GetXMin(), GetXMax(), settings.GetTriggerValue(), settings.GetVScale()))
        return Qt::SizeVerCursor;
    return std::nullopt;
}

void CPlotWndPvT::OnChartMouseMove(int x, int y)
{
    CPlotSettingsPvT& settings = PvtSettings();
    if (!IsCapturedDrag() || settings.GetTriggerType() == PlotTrigger::kFreeRun) {
        CPlotWndCfx::OnChartMouseMove(x, y);
        return;
    }
    const chart::ChartValue value = Chart()->model().pixelToValue(QPointF(x, y));
    if (!value.IsValid())
        return;
    const auto level = static_cast<float>(value.value);
    // Each valid move stores the level and shows it in the panel and on the line, but the stream
    // restarts only in OnDragEnd.
    settings.SetTriggerValue(level);
    RefillPanel(pvfpanel::kTriggerLevel, true);
    SetTriggerLine(level);
}

void CPlotWndPvT::OnDragEnd()
{
    CPlotWndCfx::ApplySettingChange(settingchange::RestartTrace, 0);
}

void CPlotWndPvT::keyPressEvent(QKeyEvent* event)
{
    // Up and Down are accepted without any action, so neither the base class nor a parent widget
    // handles them.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    CPlotWndCfx::keyPressEvent(event);
}

// --- Export

void CPlotWndPvT::ExportAxisText(ExportFile& file)
{
    CPlotWndCfx::ExportAxisText(file);
    const CPlotSettingsPvT& settings = PvtSettings();
    const QString trigger = pvf::ExportInfoText(settings.GetTriggerType(), settings.GetTriggerValue());
    if (!trigger.isEmpty())
        file.WriteString(trigger);
}

void CPlotWndPvT::ExportDataText(ExportFile& file)
{
    // Without a sweep nothing is written, not even the headings.
    if (const SoftSweep* sweep = LastSweep())
        file.WriteString(pvt::ExportDataText(PvtSettings(), *sweep, GetExportXHeading(), GetExportYHeading()));
}
