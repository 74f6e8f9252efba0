#pragma once
// What a graph window is told to change: the control panel sends these ids with a value (a trace
// index for the trace ids, else 0), and the view and window send the pause and streaming ones.
// `ApplySettingChange` (id, value) answers nonzero when the window handled the id. The ids are
// also the panel's command numbers (0x8066 is command 32870).

namespace settingchange {

enum Id : unsigned {
    StartTrace = 0x8066,
    StopTrace = 0x8067,
    TogglePause = 0x8068,
    StopStreaming = 0x8069,
    StartStreaming = 0x806A,
    // Band, frequency or bandwidth changed: every trace restarts.
    RestartAll = 0x806B,
    RestartTrace = 0x806C,
    AutoScale = 0x806D,
    DropTraceData = 0x806E,
    AmplitudeWithStatus = 0x806F,
    Amplitude = 0x8071,
    MarkerOn = 0x8075,
    MarkerOff = 0x8076,
    MarkerValue = 0x8077,
    MarkerType = 0x8078,
    MarkerTrace = 0x8079,
    ChannelIdentifier = 0x807D,
    ChannelIdentifierOn = 0x807E,
    ChannelIdentifierOff = 0x807F,
    MarkerToHighestPeak = 0x8081,
    MarkerToNextHigherPeak = 0x8082,
    MarkerToNextLowerPeak = 0x8083,
    MarkerToPreviousPeak = 0x8084,
    MarkerToNextPeak = 0x8085,
    HoverTipOn = 0x8086,
    HoverTipOff = 0x8087,
};

}  // namespace settingchange
