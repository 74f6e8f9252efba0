/*
 * Turns a setting id and value into actions on the window's streams, refresh timer, series and
 * markers. Apply is the way in: it passes the change to Dispatch, which picks a handler, and then
 * has the core recompute. The handlers share the port's streaming and paused flags and call each
 * other, so the moment at which one sets a flag decides what the handlers it calls will do. Kinds
 * with a trace capacity of 0 open and close buffers where the others start and stop a stream per
 * trace.
 */
#include "chartwnd/ChartSettingChanges.h"

#include "chartwnd/ChartWindowCore.h"
#include "chartwnd/ChartWindowPort.h"
#include "settings/CGraphSettings.h"

#include <algorithm>

namespace chartwnd {

ChartSettingChanges::ChartSettingChanges(ChartWindowCore& core, ChartWindowPort& port, ChartTimer& refreshTimer)
    : m_core(core), m_port(port), m_timer(refreshTimer)
{
}

int ChartSettingChanges::Apply(unsigned id, unsigned value)
{
    // Without settings there is no trace or marker state to act on, so the base answers alone and
    // nothing is recomputed.
    CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr)
        return m_port.ApplyBaseSettingChange(id, value);
    const int result = Dispatch(*settings, id, value);
    // Markers, channel powers and groups follow every change.
    m_core.Recompute();
    return result;
}

int ChartSettingChanges::Dispatch(CGraphSettings& settings, unsigned id, unsigned value)
{
    ChartMarkers& markers = m_core.Markers();
    switch (id) {
    case settingchange::StartTrace:
    case settingchange::StopTrace:
    case settingchange::RestartTrace:
    case settingchange::DropTraceData: {
        const int trace = TraceOf(settings, value);
        // An index outside the trace range answers 0 here and does not reach the base. With a
        // capacity of 4, value 3 is trace 3 and value 4 is refused.
        if (trace < 0)
            return 0;
        if (id == settingchange::StartTrace)
            return this->StartTrace(settings, trace);
        if (id == settingchange::StopTrace)
            return this->StopTrace(settings, trace);
        if (id == settingchange::RestartTrace)
            return this->RestartTrace(settings, trace);
        return this->DropTraceData(settings, trace);
    }
    case settingchange::TogglePause:
        return this->TogglePause(settings);
    case settingchange::StopStreaming:
        return this->StopStreaming(settings);
    case settingchange::StartStreaming:
        return this->StartStreaming(settings);
    case settingchange::RestartAll:
        return this->RestartAll(settings);
    case settingchange::AutoScale:
        m_port.AutoScale();
        return 1;
    case settingchange::AmplitudeWithStatus:
        m_port.UpdateAxisLabels();
        return AmplitudeChanged(settings);
    case settingchange::Amplitude:
        return AmplitudeChanged(settings);
    case settingchange::MarkerOn:
        return this->MarkerOn(settings);
    case settingchange::MarkerOff:
        m_port.SetMarkerMode(0);
        return 1;
    case settingchange::MarkerValue:
        if (settings.GetMarkerOn()) {
            m_core.Recompute();
            m_port.RepaintChart();
        }
        return 1;
    case settingchange::MarkerType:
        return this->MarkerType(settings);
    case settingchange::MarkerTrace:
        return this->MarkerTrace(settings);
    case settingchange::ChannelIdentifier:
    case settingchange::ChannelIdentifierOn:
    case settingchange::ChannelIdentifierOff:
        m_core.Recompute();
        m_port.RepaintChart();
        return 1;
    case settingchange::MarkerToHighestPeak:
        // The peak moves and the hover tip leave the switch by break, so the base is still given
        // the id after the action and supplies the result.
        markers.JumpPeak(false, true);
        break;
    case settingchange::MarkerToNextHigherPeak:
        markers.JumpPeak(false, false);
        break;
    case settingchange::MarkerToNextLowerPeak:
        markers.JumpPeak(true, false);
        break;
    case settingchange::MarkerToPreviousPeak:
        markers.Step(true, true);
        break;
    case settingchange::MarkerToNextPeak:
        markers.Step(true, false);
        break;
    case settingchange::HoverTipOn:
        m_port.OnMarkerTool(1);
        break;
    case settingchange::HoverTipOff:
        m_port.OnMarkerTool(0);
        break;
    default:
        break;
    }
    return m_port.ApplyBaseSettingChange(id, value);
}

int ChartSettingChanges::StartTrace(CGraphSettings& settings, int trace)
{
    if (!m_port.IsStreaming())
        return 0;
    // One stream is not started inside a pause. RestartAll clears the pause first and then starts
    // the traces that are on, so its own calls back to StartTrace take the direct path below and
    // the recursion ends.
    if (m_port.IsPaused())
        return RestartAll(settings);
    m_core.ShowSeries(trace, true);
    m_port.SetTraceState(trace, m_port.StartStream(trace));
    ArmRefreshTimer(settings);
    return 1;
}

int ChartSettingChanges::StopTrace(CGraphSettings& settings, int trace)
{
    if (!m_port.IsStreaming())
        return 0;
    m_port.SetTraceState(trace, m_port.StopStream(trace));
    if (settings.GetMarkerOn() && trace == static_cast<int>(settings.GetMarkerTraceIndex()))
        m_core.Markers().Hide(ChartMarkers::kBoth);
    m_core.ShowSeries(trace, false);
    m_port.ClearSeries(trace);
    // A count of 0 makes HasPoints false, so the marker handlers show no shape on this trace until
    // points are counted again.
    if (CPlotTraceSettings* traceSettings = settings.GetTrace(trace))
        traceSettings->SetPointCount(0);
    // The timer serves all traces together, so it stops only when no active trace is left.
    if (m_timer.IsActive() && settings.CountActiveTraces() == 0)
        KillRefreshTimer();
    return 1;
}

int ChartSettingChanges::TogglePause(CGraphSettings& settings)
{
    if (!m_port.IsStreaming())
        return 0;
    const bool paused = !m_port.IsPaused();
    m_port.SetPaused(paused);
    const int capacity = settings.GetTraceCapacity();
    if (!paused) {
        if (settings.CountActiveTraces() > 0)
            ArmRefreshTimer(settings);
        if (capacity == 0) {
            m_port.OpenBuffers();
        } else {
            for (int trace = 0; trace < capacity; ++trace) {
                if (IsOn(settings, trace))
                    m_port.SetTraceState(trace, m_port.StartStream(trace));
            }
        }
    } else {
        // The last data received stays on the chart.
        if (m_timer.IsActive()) {
            // The timer stops first, then one direct refresh draws what arrived since its last
            // tick, before the streams are stopped.
            KillRefreshTimer();
            m_port.RunRefresh();
        }
        if (capacity == 0) {
            m_port.CloseBuffers();
        } else {
            for (int trace = 0; trace < capacity; ++trace) {
                if (IsOn(settings, trace))
                    m_port.StopStream(trace);
            }
        }
    }
    m_port.UpdatePauseButton();
    return 1;
}

int ChartSettingChanges::StopStreaming(CGraphSettings& settings)
{
    if (!m_port.IsStreaming())
        return 1;
    m_port.SetPaused(false);
    m_port.UpdatePauseButton();
    KillRefreshTimer();
    const int capacity = settings.GetTraceCapacity();
    if (capacity == 0) {
        m_port.CloseBuffers();
    } else {
        for (int trace = 0; trace < capacity; ++trace) {
            if (IsOn(settings, trace))
                StopTrace(settings, trace);
        }
    }
    // StopTrace returns at once when streaming is off, so the flag may fall only after the loop
    // has stopped the traces.
    m_port.SetStreaming(false);
    return 1;
}

int ChartSettingChanges::StartStreaming(CGraphSettings& settings)
{
    if (m_port.IsStreaming())
        return 1;
    // Set before the loop, as StartTrace does nothing while streaming is off.
    m_port.SetStreaming(true);
    if (settings.CountActiveTraces() > 0)
        ArmRefreshTimer(settings);
    const int capacity = settings.GetTraceCapacity();
    if (capacity == 0) {
        m_port.OpenBuffers();
    } else {
        for (int trace = 0; trace < capacity; ++trace) {
            if (IsOn(settings, trace))
                StartTrace(settings, trace);
        }
    }
    return 1;
}

int ChartSettingChanges::RestartAll(CGraphSettings& settings)
{
    // The panel fills its grid: its items' first values restart nothing.
    if (m_port.IsPanelFilling())
        return 1;
    // Read before the flag is cleared, since the buffer branch below must know whether a pause had
    // closed the buffers.
    const bool wasPaused = m_port.IsPaused();
    m_port.SetPaused(false);
    m_port.UpdatePauseButton();
    // Stopped here so that the first StartTrace arms it afresh with the current refresh interval.
    KillRefreshTimer();
    const int capacity = settings.GetTraceCapacity();
    if (m_port.IsStreaming() && settings.CountActiveTraces() > 0) {
        // The running traces all stop before the first one starts again. With traces 0 and 2 on,
        // the order is stop 0, stop 2, start 0, start 2; trace 1 is not touched.
        for (int trace = 0; trace < capacity; ++trace) {
            if (IsOn(settings, trace))
                StopTrace(settings, trace);
        }
        for (int trace = 0; trace < capacity; ++trace) {
            if (IsOn(settings, trace))
                StartTrace(settings, trace);
        }
    } else if (m_port.IsStreaming() && wasPaused && capacity == 0) {
        // The pause closed a chart's buffers; running again needs them open.
        m_port.OpenBuffers();
    }
    // Reached also when nothing streams, so the range and labels are applied in either case.
    m_port.ApplyXAxisRange();
    m_port.UpdateStatusTexts();
    m_port.UpdateAxisLabels();
    return 1;
}

int ChartSettingChanges::RestartTrace(CGraphSettings& settings, int trace)
{
    if (!IsOn(settings, trace))
        return 1;
    // A pause has stopped the streams of all traces that are on, so restarting one means
    // restarting them all.
    if (m_port.IsPaused())
        return RestartAll(settings);
    StopTrace(settings, trace);
    StartTrace(settings, trace);
    return 1;
}

int ChartSettingChanges::DropTraceData(CGraphSettings& settings, int trace)
{
    if (!IsOn(settings, trace))
        return 1;
    // Unlike StopTrace, this leaves the stream, the timer and the series' visibility alone: only
    // the data, the drawn points and the count go.
    m_port.DropTraceData(trace);
    m_port.ClearSeries(trace);
    if (CPlotTraceSettings* traceSettings = settings.GetTrace(trace))
        traceSettings->SetPointCount(0);
    return 1;
}

int ChartSettingChanges::AmplitudeChanged(CGraphSettings& settings)
{
    m_port.ApplyYAxisLabels();
    m_port.ApplyYAxisRange();
    // Drawn values were clamped to the axis range at their refresh. While running, the next
    // refresh clamps them to the new range; in a pause the timer is stopped, so RestartAll ends
    // the pause with a fresh start.
    if (m_port.IsPaused())
        return RestartAll(settings);
    return 1;
}

int ChartSettingChanges::MarkerOn(CGraphSettings& settings)
{
    const int trace = static_cast<int>(settings.GetMarkerTraceIndex());
    // The shapes need a trace that is on and has points; the marker mode below is set even without
    // one.
    if (IsOn(settings, trace) && HasPoints(settings, trace)) {
        m_core.Markers().ShowMain();
        if (settings.GetMarkerType() == 1)
            m_core.Markers().ShowDelta();
    }
    m_port.SetMarkerMode(1);
    return 1;
}

int ChartSettingChanges::MarkerType(CGraphSettings& settings)
{
    if (!settings.GetMarkerOn())
        return 1;
    ChartMarkers& markers = m_core.Markers();
    if (settings.GetMarkerType() == 0) {
        if (markers.Hide(ChartMarkers::kDelta) > 0)
            m_port.RepaintChart();
        return 1;
    }
    const int trace = static_cast<int>(settings.GetMarkerTraceIndex());
    if (settings.GetMarkerType() == 1 && IsOn(settings, trace) && HasPoints(settings, trace)) {
        markers.ShowDelta();
        m_core.Recompute();
        m_port.RepaintChart();
    }
    return 1;
}

int ChartSettingChanges::MarkerTrace(CGraphSettings& settings)
{
    if (!settings.GetMarkerOn())
        return 1;
    ChartMarkers& markers = m_core.Markers();
    // Both shapes go first, so a new marker trace that is off or has no points leaves none
    // standing on the old trace.
    markers.Hide(ChartMarkers::kBoth);
    const int trace = static_cast<int>(settings.GetMarkerTraceIndex());
    if (IsOn(settings, trace) && HasPoints(settings, trace)) {
        markers.ShowMain();
        if (settings.GetMarkerType() == 1)
            markers.ShowDelta();
    }
    m_core.Recompute();
    m_port.RepaintChart();
    return 1;
}

void ChartSettingChanges::ArmRefreshTimer(const CGraphSettings& settings)
{
    // Leaving a running timer alone lets StartTrace call this for each trace without restarting
    // the interval each time.
    if (m_port.HasNoRefreshTimer() || m_timer.IsActive())
        return;
    m_timer.Start(settings.GetRefreshInterval(), false);
}

void ChartSettingChanges::KillRefreshTimer()
{
    m_timer.Stop();
}

int ChartSettingChanges::TraceOf(const CGraphSettings& settings, unsigned value)
{
    // The capacity is raised to at least 0 before the cast; a negative one would turn into a huge
    // unsigned limit and let wrong indices through.
    return value < static_cast<unsigned>(std::max(settings.GetTraceCapacity(), 0)) ? static_cast<int>(value) : -1;
}

bool ChartSettingChanges::IsOn(const CGraphSettings& settings, int trace)
{
    const CPlotTraceSettings* traceSettings = settings.GetTrace(trace);
    return traceSettings != nullptr && traceSettings->IsOn();
}

bool ChartSettingChanges::HasPoints(const CGraphSettings& settings, int trace)
{
    const CPlotTraceSettings* traceSettings = settings.GetTrace(trace);
    return traceSettings != nullptr && traceSettings->GetPointCount() > 0;
}

}  // namespace chartwnd
