#pragma once
// What the SNR chart shows: per selected channel the signal of the strongest in-network access
// point and the strongest interference (interferers, other access points, weaker in-network
// ones and the power access points spill onto neighbouring channels), both floored at -93 dBm;
// one bar of signal - interference where there is a signal; the amplitude axis fitted to the
// bars in ten divisions; the alert bands of the signal-to-interference ratio; and the texts of
// hover and export.

#include "charts/DutyCycleData.h"
#include "charts/PowerPerChannel.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

class CAlertSettings;

namespace channelcharts {

inline constexpr float kSnrFloorDbm = -93.0f;

struct SnrPowers {
    PowerRow interference;
    // Made by the first in-network access point on a selected channel.
    std::optional<PowerRow> signal;

    // The bar at a position: signal - interference in dB, or kHidden without a signal there.
    double Bar(int position) const;
};

SnrPowers BuildSnrPowers(std::span<const Interferer> interferers, std::span<const Bss> networks,
                         const ChannelPositions& positions);

// The amplitude axis: ten divisions of `step` dB from bottom to top.
struct SnrAxis {
    double top = 50.0;
    double bottom = -50.0;
    double step = 10.0;
    bool operator==(const SnrAxis&) const = default;
};
// The axis for bars from `lowest` to `highest` dB: the first step of 10, 15, 20 (then 25 and 50)
// whose ten divisions under the rounded top reach below the lowest bar (and 0), else 50; centred
// on 0 when half the span holds both ends, else centred on the bars.
SnrAxis ChooseSnrAxis(double highest, double lowest);

// On a Wi-Fi sensor with spectrum alerts on: the band between the two ratio thresholds (pale
// yellow) and the band from -100 dB up to the high one (pale red); none otherwise.
std::vector<AlertBand> SnrAlertBands(const CAlertSettings& alerts, int sensorType);

// "Channel: name\nSNR: 20.0 dB\nSignal: -40.0 dBm\nInterference: -60.0 dBm".
QString SnrHoverText(const QString& channel, double snr, float signal, float interference);

// "Channel,SNR (dB)", then per known channel its name and, with a signal, the SNR.
QString SnrExportText(const SnrPowers& powers, const ChannelPositions& positions);

}  // namespace channelcharts
