#pragma once
// Texts of the three FFT plots: titles, trace names by trace type, the duty-cycle axis texts
// and the hover text of a channel (its short name and the data time, then the devices heard on
// it; or that it is not monitored).

#include <QString>

#include <cstdint>

class BBCChannel;
class BBCManager;

namespace fft {

namespace text {
inline constexpr int kCurrent = 176;
inline constexpr int kAverage = 174;
inline constexpr int kMaximumHold = 175;
inline constexpr int kMaximumOfFive = 469;
inline constexpr int kDutyCycle = 334;
inline constexpr int kRealTimeTitle = 207;
inline constexpr int kDutyCycleTitle = 177;
inline constexpr int kSpectrogramTitle = 477;
inline constexpr int kDutyCycleAxis = 736;
inline constexpr int kPercent = 238;
inline constexpr int kDbm = 221;
inline constexpr int kPercentPerDivision = 239;
inline constexpr int kMarkerValue = 818;
inline constexpr int kMarkerLevel = 317;
inline constexpr int kDeltaLevel = 314;
inline constexpr int kChannelAtTime = 814;
inline constexpr int kNotMonitored = 722;
inline constexpr int kSeconds = 453;
inline constexpr int kUpdateCaption = 478;
inline constexpr int kUpdateInterval = 687;
}  // namespace text

// Devices-view sort kinds of the hover text.
inline constexpr int kByDutyCycle = 0;
inline constexpr int kByPower = 1;

// The names by trace type: the real-time FFT's 0-2, the duty cycle's 3-5; empty for others.
QString RealTimeTraceName(std::int16_t traceType);
QString DutyCycleTraceName(std::int16_t traceType);
// The spectrogram's 0-2.
QString SpectrogramTraceName(std::int16_t traceType);

// A whole per cent as string 238 shows it.
QString PercentText(std::int64_t percent);

// The hover text of a channel: for a monitored one string 814 with its short name and the time
// (seconds since 1970, shown in the display zone), then, on lines below, the devices heard on it
// at `devicesTime` (0: now) in the sort kind's order; otherwise string 722 with its name.
QString ChannelHoverText(const BBCChannel& channel, const BBCManager& manager, std::int64_t time,
                         std::int64_t devicesTime, int sortKind);

}  // namespace fft
