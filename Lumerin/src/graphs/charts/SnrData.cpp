/*
 * Turns interferers and Wi-Fi networks into the SNR chart's bars, axis, alert bands and texts.
 * BuildSnrPowers fills two rows by chart position, the strongest in-network signal and the
 * strongest interference, and Bar subtracts one from the other. Both rows start at the -93 dBm
 * floor, so a signal without interference is measured against that floor: -53 dBm gives a 40 dB
 * bar. SnrExportText asks Bar again for each channel's value.
 */
#include "charts/SnrData.h"

#include "charts/ChartTexts.h"
#include "charts/PowerChartTexts.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"
#include "chart/ChartTypes.h"
#include "format/CsvText.h"
#include "session/BSensorStateMachine.h"
#include "support/ColorRef.h"
#include "support/StringTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace channelcharts {

namespace {

constexpr int kDivisions = 10;
// Steps tried in turn; the last is taken when none reaches the lowest bar.
constexpr std::array<double, 5> kSteps{10.0, 15.0, 20.0, 25.0, 50.0};
constexpr double kBandBottom = -100.0;
constexpr std::uint32_t kBetweenThresholds = 0x9FFFFF;  // pale yellow (0x00BBGGRR)
constexpr std::uint32_t kUnderThreshold = 0xBCBCFC;     // pale red

// QString::number ignores the user's locale, so the decimal mark is a dot in hover and export
// alike.
QString Decimal(double value)
{
    return QString::number(value, 'f', 1);
}

}  // namespace

double SnrPowers::Bar(int position) const
{
    if (!signal || position < 0 || static_cast<std::size_t>(position) >= signal->size()
        || static_cast<std::size_t>(position) >= interference.size())
        return chart::kHidden;
    const auto p = static_cast<std::size_t>(position);
    // A signal still at the floor means no in-network access point was heard above it here; the
    // negated test hides a NaN as well.
    if (!((*signal)[p] > kSnrFloorDbm))
        return chart::kHidden;
    return static_cast<double>((*signal)[p]) - static_cast<double>(interference[p]);
}

SnrPowers BuildSnrPowers(std::span<const Interferer> interferers, std::span<const Bss> networks,
                         const ChannelPositions& positions)
{
    SnrPowers powers;
    const int count = positions.Count();
    powers.interference = MakePowerRow(count, kSnrFloorDbm);
    for (const Interferer& interferer : interferers) {
        if (interferer.active == 0)
            continue;
        const int transmitters = WeightOf(interferer);
        // Each transmitter's power counts on the interferer's whole channel list; WeightOf also
        // bounds the index into transmitters.
        for (int t = 0; t < transmitters; ++t)
            KeepHighest(powers.interference, ChannelsOf(interferer), interferer.transmitters[t].power, positions);
    }
    for (const Bss& network : networks) {
        if (network.active == 0)
            continue;
        if (network.category == kInNetworkApCategory) {
            float other = network.rssi;
            const int p = positions.PositionOf(network.channelId);
            if (p != ChannelPositions::kNone && p < count) {
                if (!powers.signal)
                    powers.signal = MakePowerRow(count, kSnrFloorDbm);
                // With -70 then -50 dBm on one channel, the first gives back the -93 floor and the
                // second gives back -70, which becomes interference. In the reverse order -70
                // comes back at once, with the same outcome.
                other = TakeStronger(*powers.signal, p, network.rssi).power;
            }
            if (other > kSnrFloorDbm)
                KeepHighest(powers.interference, PrimaryChannel(network), other, positions);
        } else {
            KeepHighest(powers.interference, PrimaryChannel(network), network.rssi, positions);
        }
        // In-network access points spill too, the strongest included, so the user's own network
        // can raise the interference on neighbouring channels.
        if (HasAdjacentChannels(network)) {
            ForEachAdjacentPower(network, positions, [&](int position, float power) {
                KeepHighestAt(powers.interference, position, power);
            });
        }
    }
    return powers;
}

// For bars from 20 to 60 dB, step 10 reaches 60 - 100 = -40, below 0, and is taken. Half the span,
// 50, does not hold 60, so the middle (0 + 100 + 60) / 2 = 80 becomes the top and the axis runs
// from -20 to 80.
SnrAxis ChooseSnrAxis(double highest, double lowest)
{
    const double top0 = std::max(highest, 0.0);
    const double bottom0 = std::min(lowest, 0.0);
    SnrAxis axis;
    axis.step = kSteps.back();
    for (const double step : kSteps) {
        // The test is strict: a highest bar of 95 with a lowest of 0 rejects step 10, as 100 - 100
        // is not below 0, and takes 15.
        if (std::ceil(top0 / step) * step - kDivisions * step < bottom0) {
            axis.step = step;
            break;
        }
    }
    const double top = std::ceil(top0 / axis.step) * axis.step;
    const double span = kDivisions * axis.step;
    if (span / 2 >= top && -span / 2 <= bottom0) {
        axis.top = span / 2;
        axis.bottom = -span / 2;
    } else {
        const double middle = (bottom0 + span + top) / 2;
        axis.top = std::ceil(middle / axis.step) * axis.step;
        axis.bottom = axis.top - span;
    }
    return axis;
}

std::vector<AlertBand> SnrAlertBands(const CAlertSettings& alerts, int sensorType)
{
    if (sensorType != BSensorStateMachine::kSensorTypeWifi || !alerts.IsSpectrumAlertEnabled())
        return {};
    const double high = alerts.GetValue(AlertValue::BssInterfererPowerRatioHigh);
    const double low = alerts.GetValue(AlertValue::BssInterfererPowerRatioLow);
    // Each band from its lower end to its higher one, whichever way the thresholds lie.
    return {{std::min(high, low), std::max(high, low), FromColorRef(kBetweenThresholds)},
            {kBandBottom, high, FromColorRef(kUnderThreshold)}};
}

QString SnrHoverText(const QString& channel, double snr, float signal, float interference)
{
    const StringTable& strings = StringTable::Instance();
    const QString dbm = strings.Text(charttext::kDbm);
    return strings.Text(charttext::kChannelCaption) + u' ' + channel + u'\n' + strings.Text(charttext::kSnrCaption)
        + u' ' + Decimal(snr) + u' ' + strings.Text(charttext::kDb) + u'\n' + strings.Text(charttext::kSignalCaption)
        + u' ' + Decimal(signal) + u' ' + dbm + u'\n' + strings.Text(charttext::kInterferenceCaption) + u' '
        + Decimal(interference) + u' ' + dbm;
}

QString SnrExportText(const SnrPowers& powers, const ChannelPositions& positions)
{
    const StringTable& strings = StringTable::Instance();
    QString text = format::CsvRow({strings.Text(charttext::kChannel), strings.Text(charttext::kSnrHeading)}) + u'\n';
    for (int p = 0; p < positions.Count(); ++p) {
        const BBCChannel* channel = positions.ChannelAt(p);
        if (channel == nullptr)
            continue;
        QStringList row{channel->GetName()};
        const double bar = powers.Bar(p);
        // A channel without a bar gets a row of its name alone, not a zero that would read as a
        // real ratio.
        if (chart::IsShownValue(bar))
            row << Decimal(bar);
        text += format::CsvRow(row) + u'\n';
    }
    return text + u'\n';
}

}  // namespace channelcharts
