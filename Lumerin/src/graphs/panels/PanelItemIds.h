#pragma once
// Ids of the rows of a graph control panel's standard categories. Trace rows run from their
// first id upward, one per trace.

namespace panelitem {

inline constexpr unsigned kFrequency = 202;
inline constexpr unsigned kBandOrChannel = 203;
inline constexpr unsigned kCentreOrStart = 204;
inline constexpr unsigned kSpanOrStop = 205;
inline constexpr unsigned kAmplitude = 208;
inline constexpr unsigned kReferenceLevel = 209;
inline constexpr unsigned kScale = 210;
inline constexpr unsigned kResolution = 213;
inline constexpr unsigned kResolutionBandwidth = 214;
inline constexpr unsigned kFirstTrace = 220;
inline constexpr unsigned kFirstTraceType = 230;
inline constexpr unsigned kChannelIdentifier = 250;
inline constexpr unsigned kChannelGroup = 251;
inline constexpr unsigned kChannelPowerTrace = 282;
inline constexpr unsigned kMarker = 290;
inline constexpr unsigned kMarkerValue = 291;
inline constexpr unsigned kMarkerTrace = 292;
inline constexpr unsigned kMarkerType = 293;
inline constexpr unsigned kHover = 311;

// Trace rows 220 + i take ids up to this trace count (the settings' largest capacity).
inline constexpr unsigned kTraceIdCount = 4;

inline constexpr bool IsTraceCategory(unsigned id)
{
    return id >= kFirstTrace && id < kFirstTrace + kTraceIdCount;
}

}  // namespace panelitem
