/*
 * Carries sweeps from the session to the chart, one stream per trace. StartStream gives the trace
 * a sink and opens its stream, OnStreamData puts each new sweep in the trace's data slot, and
 * RefreshFromData brings the chart up to date. The request is built from the settings, so a change
 * of reference level, trigger level or trigger type restarts the streams. A trace's sink and its
 * count in GraphInstanceLimits go together: StartStream adds both and StopStream takes both away.
 * The trigger state is kept in the settings and shared by the traces.
 */
#include "plots/ui/CPlotWndPvF.h"

#include "plots/PvfPanel.h"
#include "plots/PvfSweepSource.h"
#include "plots/PvfTexts.h"
#include "plots/TriggerLine.h"
#include "plots/ui/CPlotControlPvF.h"

#include "ui/chart/ChartWidget.h"
#include "chartwnd/ChartDataExport.h"
#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "ports/GraphTypeTable.h"
#include "session/BKestorPtr.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/PlotTrigger.h"
#include "support/StringTable.h"
#include "support/ColorRef.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "viewfile/GraphInstanceLimits.h"
#include "window/GraphControlPanel.h"
#include "window/SettingChange.h"

#include <QString>

CPlotWndPvF::CPlotWndPvF(std::unique_ptr<CGraphSettings> settings)
{
    SetSettings(SettingsOrDefaults<CPlotSettingsPvF>(std::move(settings)));
}

// Called here, DestroyWindow still reaches this class's overrides; from a base destructor the
// virtual calls would stop at the base.
CPlotWndPvF::~CPlotWndPvF()
{
    // The buffers are this kind's: they close before the members go.
    DestroyWindow();
}

QWidget* CPlotWndPvF::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CPlotWndPvF>(view, std::move(settings));
}

CPlotSettingsPvF& CPlotWndPvF::PvfSettings() const
{
    // The constructor gave the window settings of this kind.
    return static_cast<CPlotSettingsPvF&>(*Settings());
}

// An empty slot and a slot holding another kind of source both give null, since dynamic_cast
// passes null through and rejects other types. The sweep belongs to the slot's source, so the
// pointer must not be kept across a SetTraceData.
const SoftSweep* CPlotWndPvF::LastSweep(int n) const
{
    const auto* source = dynamic_cast<const pvf::SweepSource*>(TraceData(n));
    return source != nullptr ? &source->GetSweep() : nullptr;
}

void CPlotWndPvF::ShowHelp()
{
    UIUtilities::ShowHelpTopic(kHelpTopic);
}

QString CPlotWndPvF::GetTitle() const
{
    return StringTable::Instance().Text(pvf::text::kTitle);
}

GraphControlPanel* CPlotWndPvF::CreateControlPanel()
{
    return new CPlotControlPvF(*this, PvfSettings());
}

QString CPlotWndPvF::GetTraceName(int n) const
{
    return pvf::TraceName(PvfSettings(), n);
}

// --- Streams

int CPlotWndPvF::StartStream(int n)
{
    // A trace that still has a sink is stopped first, which takes its count off again: a restart
    // moves the count from 1 to 0 and back to 1, where skipping this would leave 2 for one trace.
    if (Sink(n) != nullptr)
        StopStream(n);
    CPlotSettingsPvF& settings = PvfSettings();
    NotificationCallback* sink = MakeSink(n);
    // Counted before the open: a refusal the library notifies during it is counted back by the
    // trace's StopStream, which the refusal's message brings.
    GraphInstanceLimits::AdjustInstanceCount(graphcommand::kPowerVsFrequency, 1);
    const BKestorPtr session;
    return m_streams.Open(n, pvf::StreamParams(settings, pvf::BandRuntimeId(settings)), session.Get(), sink,
                          Machine().IsState(BSensorStateMachine::kPlayback));
}

int CPlotWndPvF::StopStream(int n)
{
    // The buffer closes before the sink is deleted, because the stream was opened with that sink
    // as its callback.
    m_streams.Close(n);
    // The sink marks a counted trace, so a second stop finds none and does not count down twice.
    if (Sink(n) != nullptr) {
        DeleteSink(n);
        GraphInstanceLimits::AdjustInstanceCount(graphcommand::kPowerVsFrequency, -1);
    }
    // A paused window keeps showing the frozen sweeps of its traces that are on.
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    if (!(IsPaused() && trace != nullptr && trace->IsOn()))
        SetTraceData(n, nullptr);
    PvfSettings().SetTriggerState(PlotTrigger::kStopped);
    // The sweep-time label is shared by the traces, so it is cleared only when no buffer is left.
    if (!m_streams.AnyBuffer())
        ShowSweepTime(QString());
    return 0;
}

int CPlotWndPvF::OnStreamData(int n)
{
    // The trace's previous sweep goes in as input and is still owned by the slot, so the slot is
    // replaced only after this call.
    pvf::StreamData data = m_streams.OnStreamData(n, PvfSettings(), LastSweep(n));
    if (data.descriptionApplied) {
        for (const unsigned item : {panelitem::kFrequency, panelitem::kResolutionBandwidth, panelitem::kMarkerValue,
                                    static_cast<unsigned>(pvfpanel::kTrigger)})
            RefillPanel(item, true);
        ApplyXAxisRange();
        UpdateStatusTexts();
        UpdateAxisLabels();
    }
    if (data.triggerHeld)
        RefillPanel(pvfpanel::kTrigger, false);
    if (data.sweepTime)
        ShowSweepTime(FormatDateTimeValue(*data.sweepTime));
    if (data.sweep) {
        ShowSeries(n, true);
        SetTraceData(n, std::make_unique<pvf::SweepSource>(std::move(data.sweep)));
        m_hasData = true;
    }
    return data.traceState;
}

void CPlotWndPvF::Rearm()
{
    PvfSettings().SetTriggerState(PlotTrigger::kArmed);
    RefillPanel(pvfpanel::kTrigger, true);
    // The streams resume before the traces are marked open, and only traces with a buffer get that
    // state; the others keep theirs.
    m_streams.ResumeAll();
    for (int t = 0; t < Settings()->GetTraceCapacity(); ++t) {
        if (m_streams.HasBuffer(t))
            SetTraceState(t, pvf::kStateStreamOpen);
    }
}

void CPlotWndPvF::RefillPanel(unsigned id, bool repaint)
{
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(id, repaint);
}

void CPlotWndPvF::ShowSweepTime(const QString& text)
{
    if (CLabel* label = Label(kInfoLabel))
        label->SetText(text);
}

// --- Setting changes

int CPlotWndPvF::ApplySettingChange(unsigned id, int value)
{
    CPlotSettingsPvF& settings = PvfSettings();
    switch (id) {
    // RestartAll has no case in this switch, so the nested call ends in the base class.
    case pvf::kAmplitudeChanged:
        // The reference level is part of the request: every active trace restarts.
        ApplySettingChange(settingchange::RestartAll, 0);
        return CPlotWndCfx::ApplySettingChange(id, value);
    case pvf::kRearm:
        Rearm();
        return 1;
    case pvf::kTriggerLevelChanged:
        SetTriggerLine(settings.GetTriggerValue());
        return ApplySettingChange(settingchange::RestartAll, 0);
    case pvf::kTriggerTypeChanged:
        // The type decides whether there is a level to show, so it comes from TriggerLineLevel and
        // not straight from the settings.
        SetTriggerLine(pvf::TriggerLineLevel(settings));
        return ApplySettingChange(settingchange::RestartAll, 0);
    default:
        return CPlotWndCfx::ApplySettingChange(id, value);
    }
}

// --- Chart and trigger line

void CPlotWndPvF::InitChart()
{
    CPlotWndCfx::InitChart();
    SetTriggerLine(pvf::TriggerLineLevel(PvfSettings()));
}

void CPlotWndPvF::RefreshFromData()
{
    // One change notice for the data and the ranks.
    chart::ChartModel& model = Chart()->model();
    model.begin();
    CPlotWndCfx::RefreshFromData();
    for (int t = 0; t < Settings()->GetTraceCapacity(); ++t) {
        if (const CPlotTraceSettings* trace = Settings()->GetTrace(t))
            model.setSeriesDrawRank(t, pvf::TraceDrawRank(trace->GetTraceType()));
    }
    model.commit();
}

void CPlotWndPvF::ApplyColorScheme()
{
    CPlotWndCfx::ApplyColorScheme();
    // The level is taken from the chart's own line and not from the settings, so recolouring
    // leaves the line where it stands.
    SetTriggerLine(static_cast<float>(Chart()->model().constantLine(0).value));
}

QString CPlotWndPvF::FormatTriggerLabel(float level)
{
    return pvf::TriggerLabel(level);
}

void CPlotWndPvF::SetTriggerLine(float level)
{
    triggerline::Show(Chart()->model(), level, GetAxisTextColour().rgba());
}

std::optional<Qt::CursorShape> CPlotWndPvF::GetCursorForPosition(double x, double level) const
{
    const CPlotSettingsPvF& settings = PvfSettings();
    if (settings.GetTriggerType() == 0)
        return std::nullopt;
    if (triggerline::IsNear(x, level, GetXMin(), GetXMax(), settings.GetTriggerValue(), settings.GetVScale()))
        return Qt::SizeVerCursor;
    return std::nullopt;
}

void CPlotWndPvF::OnChartMouseMove(int x, int y)
{
    CPlotSettingsPvF& settings = PvfSettings();
    if (!IsCapturedDrag() || settings.GetTriggerType() == 0) {
        CPlotWndCfx::OnChartMouseMove(x, y);
        return;
    }
    const chart::ChartValue value = Chart()->model().pixelToValue(QPointF(x, y));
    if (!value.IsValid())
        return;
    const auto level = static_cast<float>(value.value);
    // A move updates the setting, the panel row and the line but no stream; the restart waits for
    // OnDragEnd, so one drag costs one restart.
    settings.SetTriggerValue(level);
    RefillPanel(pvfpanel::kTriggerLevel, true);
    SetTriggerLine(level);
}

void CPlotWndPvF::OnDragEnd()
{
    ApplySettingChange(settingchange::RestartAll, 0);
}

// --- Export

void CPlotWndPvF::ExportAxisText(ExportFile& file)
{
    CPlotWndCfx::ExportAxisText(file);
    const QString trigger = pvf::ExportInfoText(PvfSettings());
    if (!trigger.isEmpty())
        file.WriteString(trigger);
}

void CPlotWndPvF::ExportDataText(ExportFile& file)
{
    // The channel-power block (no point table: this kind writes its own, at the bin centres).
    const QString channels = chartwnd::ChartDataText(Core().Powers(), *Settings(), {}, QString(), QString());
    if (!channels.isEmpty())
        file.WriteString(channels);
    // These own the adapters while the sources only point at them, so they must stay alive until
    // the text is built. A trace without a sweep leaves its slot empty.
    std::array<std::unique_ptr<pvf::RawSweepView>, kMaxTraces> views;
    chartwnd::TraceSources sources{};
    for (int t = 0; t < kMaxTraces; ++t) {
        if (const SoftSweep* sweep = LastSweep(t)) {
            views[static_cast<std::size_t>(t)] = std::make_unique<pvf::RawSweepView>(*sweep);
            sources[static_cast<std::size_t>(t)] = views[static_cast<std::size_t>(t)].get();
        }
    }
    file.WriteString(pvf::ExportDataText(*Settings(), sources, GetExportXHeading(), GetExportYHeading()));
}
