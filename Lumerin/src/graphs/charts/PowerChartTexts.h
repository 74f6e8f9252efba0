#pragma once
// String ids and help topics of the power charts (interference power, SNR).

namespace charttext {

inline constexpr int kDbmLevel = 221;          // "%d dBm"
inline constexpr int kDbm = 413;               // "dBm"
inline constexpr int kOtherAccessPoints = 593; // legend of the -7 ticks
inline constexpr int kNoiseFloorLine = 740;    // legend of the -93 dBm line
inline constexpr int kInNetworkAccessPoint = 741;
inline constexpr int kInterferencePowerTitle = 743;
inline constexpr int kInterferenceCaption = 745;
inline constexpr int kPowerSeparator = 746;    // after a name, before its power
inline constexpr int kInterferenceHeading = 747;
inline constexpr int kAdjacentChannelPower = 767;
inline constexpr int kDbLevel = 778;           // "%d dB"
inline constexpr int kDbPerDivision = 779;     // "%d dB/div"
inline constexpr int kSnrCaption = 803;
inline constexpr int kDb = 804;                // "dB": a ratio's unit
inline constexpr int kSnrTitle = 805;
inline constexpr int kSnrHeading = 806;
inline constexpr int kSignalCaption = 807;

inline constexpr int kInterferencePowerHelp = 41;
inline constexpr int kSnrHelp = 60;

}  // namespace charttext
