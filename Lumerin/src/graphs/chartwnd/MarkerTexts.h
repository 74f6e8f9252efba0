#pragma once
// The marker readouts of a chart-drawn window as its base formats them: frequencies with an
// automatic unit, levels in dBm and the difference of two levels in dB (strings 314-317).

#include <QString>

#include <cstdint>

namespace chartwnd {

namespace markerstring {
inline constexpr int kDeltaLevel = 314;
inline constexpr int kDeltaFrequency = 315;
inline constexpr int kMarkerFrequency = 316;
inline constexpr int kMarkerLevel = 317;
// What a hidden marker's frequency readout shows.
inline constexpr int kNoMarker = 304;
// The unit of a level difference.
inline constexpr int kDecibels = 804;
}  // namespace markerstring

QString MarkerFrequencyText(std::int64_t hertz);
QString MarkerLevelText(double level);
QString DeltaFrequencyText(std::int64_t hertz);
QString DeltaLevelText(double level);

}  // namespace chartwnd
