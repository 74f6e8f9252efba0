#pragma once
// String ids of the device texts that the views share (Lumerin/res/strings/views-texts.inc and,
// for the ids the traps also show, snmp-traps.inc).

namespace viewtext {

inline constexpr int kNotAvailable = 360;
inline constexpr int kNoChannels = 372;
inline constexpr int kDeviceBuffersRefused = 398;
inline constexpr int kFrequencyMHz = 400;      // "d"
inline constexpr int kDetailFrequencyMHz = 401;  // "d"
inline constexpr int kDetailBandwidthMHz = 402;  // "d"
inline constexpr int kPowerDbm = 403;            // "d"
inline constexpr int kChannelRun = 405;
inline constexpr int kChannelSeparator = 406;
inline constexpr int kUnknownDevice = 591;
inline constexpr int kUnknownCategory = 592;
inline constexpr int kTransmitterKind1 = 596;
inline constexpr int kTransmitterKind2 = 597;
inline constexpr int kTransmitterNumber = 598;  // "i"
inline constexpr int kAdHocDetail = 599;
inline constexpr int kInfoFlag1Detail = 600;
inline constexpr int kInfoFlag2Detail = 601;
inline constexpr int kInfoValueDetail = 602;    // "i"
inline constexpr int kRatesDetail = 603;
inline constexpr int kCentreDetail = 604;       // "d"
inline constexpr int kBandwidthDetail = 605;    // "d"
inline constexpr int kUpTimeSpan = 606;         // time-span codes, plain
inline constexpr int kDurationSpan = 607;       // time-span codes, plain
inline constexpr int kUnknownModulation = 623;
inline constexpr int kModulation0Name = 649;
inline constexpr int kMHz = 660;
inline constexpr int kBssChannelSuffix = 742;   // "s"
inline constexpr int kNoChannelDevices = 815;
inline constexpr int kMoreChannelDevices = 816;

}  // namespace viewtext
