#pragma once
// The states a graph window's trace goes through and the legend text of each: "Trace 2"
// followed by the state's text with the trace's name in it. A stream that starts shows state
// 1, one that stops 0, one that failed 3; the kinds set the others from their data.

#include <QString>

namespace tracestate {

inline constexpr int kOff = 0;
inline constexpr int kShowingData = 1;
inline constexpr int kRefusedInPlayback = 2;
inline constexpr int kFailed = 3;
inline constexpr int kLast = 10;

inline constexpr int kTraceNumberText = 750;
inline constexpr int kOffText = 171;
inline constexpr int kNoTraceText = 304;
inline constexpr int kNotRecordedToolTip = 278;

// The string of a state; states outside 0 to 10 read as off.
int TextId(int state);

// The state text of trace n: string 304 beyond the kind's traces, "off" for a trace switched
// off, else the state's string (those above "off" but "not recorded" with the trace's name). A trace whose stream
// failed is switched off with it and keeps saying so, until its stream starts again.
QString StateText(int n, int capacity, bool on, int state, const QString& traceName);

// String 750 with n + 1: "Trace 1" for trace 0.
QString TraceNumberText(int n);

// The legend entry: the trace number, a blank and the state text.
QString LegendText(int n, int capacity, bool on, int state, const QString& traceName);
// What the entry's tool tip adds to it: for a trace refused in play-back, the windows whose
// data a recording keeps, by name; else empty.
QString LegendToolTip(int n, int capacity, bool on, int state, const QString& traceName);

}  // namespace tracestate
