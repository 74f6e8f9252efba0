#pragma once
// How a chart-drawn window applies a setting change (the control panel's ids, and pause, stop
// and start of streaming from the view and the window): a state machine over streaming, paused,
// the refresh timer, the kinds without that timer and the panel's first filling, driving the
// window's streams, chart, markers and labels through its port.

#include "window/SettingChange.h"

class CGraphSettings;

namespace chartwnd {

class ChartTimer;
class ChartWindowCore;
class ChartWindowPort;

class ChartSettingChanges {
public:
    ChartSettingChanges(ChartWindowCore& core, ChartWindowPort& port, ChartTimer& refreshTimer);
    ChartSettingChanges(const ChartSettingChanges&) = delete;
    ChartSettingChanges& operator=(const ChartSettingChanges&) = delete;

    // Nonzero when handled. value is a trace index for the trace ids. Ids not named here, and
    // the marker moves and tools after their action, answer the window base's result.
    int Apply(unsigned id, unsigned value);

private:
    int Dispatch(CGraphSettings& settings, unsigned id, unsigned value);
    int StartTrace(CGraphSettings& settings, int trace);
    int StopTrace(CGraphSettings& settings, int trace);
    int TogglePause(CGraphSettings& settings);
    int StopStreaming(CGraphSettings& settings);
    int StartStreaming(CGraphSettings& settings);
    int RestartAll(CGraphSettings& settings);
    int RestartTrace(CGraphSettings& settings, int trace);
    int DropTraceData(CGraphSettings& settings, int trace);
    int AmplitudeChanged(CGraphSettings& settings);
    int MarkerOn(CGraphSettings& settings);
    int MarkerType(CGraphSettings& settings);
    int MarkerTrace(CGraphSettings& settings);

    void ArmRefreshTimer(const CGraphSettings& settings);
    void KillRefreshTimer();
    // Trace index of a trace id's value; -1 outside the kind's traces.
    static int TraceOf(const CGraphSettings& settings, unsigned value);
    static bool IsOn(const CGraphSettings& settings, int trace);
    static bool HasPoints(const CGraphSettings& settings, int trace);

    ChartWindowCore& m_core;
    ChartWindowPort& m_port;
    ChartTimer& m_timer;
};

}  // namespace chartwnd
