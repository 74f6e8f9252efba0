/*
 * Numbers the texts that the panel builders pass as captions and as button and switch labels. They
 * are a separate set from the row ids in panelitem, although several names occur in both:
 * kFrequency is text 213 here but row 202 there, where 213 is kResolution. Keep the namespace in
 * front of the name, because a mix-up still compiles.
 */
#pragma once
// Texts of the graph control panels, by string id.

namespace panelstring {

inline constexpr int kOn = 170;
inline constexpr int kOff = 171;
inline constexpr int kColour = 178;
inline constexpr int kAutoScale = 179;
inline constexpr int kTraceType = 180;
inline constexpr int kAmplitude = 181;
inline constexpr int kCentre = 182;
inline constexpr int kSpan = 183;
inline constexpr int kReferenceLevel = 185;
inline constexpr int kBand = 187;
inline constexpr int kCentreAndSpan = 188;
inline constexpr int kStartAndStop = 189;
inline constexpr int kStart = 190;
inline constexpr int kStop = 191;
inline constexpr int kScale = 193;
inline constexpr int kResolution = 200;
inline constexpr int kResolutionBandwidth = 201;
inline constexpr int kFrequency = 213;
inline constexpr int kAutoCouple = 276;
inline constexpr int kMarker = 308;
inline constexpr int kDeltaMarkerValue = 310;
inline constexpr int kMarkerTrace = 311;
inline constexpr int kMarkerType = 322;
inline constexpr int kMarkerTypeMain = 323;
inline constexpr int kMarkerTypeDelta = 324;
inline constexpr int kMarkerValue = 325;
inline constexpr int kChannel = 332;
inline constexpr int kChannelIdentifier = 343;
inline constexpr int kChannelGroup = 344;
// Stands for a negative channel power trace index. It is found among no trace captions, so
// choosing it stores -1.
inline constexpr int kNoTrace = 372;
inline constexpr int kChannelMode = 458;
inline constexpr int kWholeBand = 532;
inline constexpr int kBandLeftOut = 533;
inline constexpr int kChannelRange = 537;
inline constexpr int kFirstChannel = 538;
// The notes after a centre or span that moved the other row to keep the range in the band.
inline constexpr int kSpanNowNote = 61452;
inline constexpr int kCentreNowNote = 61453;
inline constexpr int kLastChannel = 539;
inline constexpr int kMarkerTools = 748;
inline constexpr int kChannelPowerTrace = 812;
inline constexpr int kHoverTip = 817;

}  // namespace panelstring
