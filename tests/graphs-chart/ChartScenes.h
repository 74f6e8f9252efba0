#pragma once
// Charts as the graph windows will show them, with repeatable synthetic data: the pictures of
// the tests and the drawing benchmark share them.

#include "chart/ChartModel.h"
#include "support/ColorRef.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace chart_scenes {

// A repeatable noise source.
class Noise
{
public:
    explicit Noise(std::uint64_t seed = 12345) : m_state(seed) {}
    double Next()  // 0 to 1
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t m_state;
};

inline constexpr double kStartMhz = 2400.0;
inline constexpr double kSpanMhz = 84.0;
// Trace colours as the settings write them (0x00BBGGRR).
inline constexpr std::array<std::uint32_t, 3> kTraceColours = {0x00FFFF, 0xFF8000, 0x80FF80};
inline constexpr std::array<std::uint32_t, 8> kCategoryColours = {0xFF8000, 0x4080FF, 0x80FF80, 0xA000A0,
                                                                  0x0080FF, 0x00C0C0, 0x808080, 0x4040C0};

// A 2.4 GHz sweep of `points` levels in dBm: noise near -95 dBm and three access points'
// humps; `frame` moves the middle one, `trace` lowers everything by 12 dB a trace.
inline std::vector<double> SpectrumSweep(int points, int frame, int trace, Noise& noise)
{
    std::vector<double> levels(static_cast<std::size_t>(points));
    const std::array<std::pair<double, double>, 3> humps = {{{2412, -48}, {2437 + frame % 20 - 10.0, -62}, {2462, -40}}};
    for (int point = 0; point < points; ++point) {
        const double mhz = kStartMhz + kSpanMhz * (point + 0.5) / points;
        double level = -95.0 + 4.0 * noise.Next();
        for (const auto& [centre, peak] : humps) {
            const double offset = (mhz - centre) / 7.0;
            level = std::max(level, peak - offset * offset * 6.0 + 3.0 * noise.Next());
        }
        levels[static_cast<std::size_t>(point)] = std::clamp(level - 12.0 * trace, -100.0, 0.0);
    }
    return levels;
}

// Three traces of `points` points on a black plot, amplitude -100..0 dBm, 2400-2484 MHz, with
// the alert line at -60 dBm. The caller sets the values.
inline void SetUpTraces(chart::ChartModel& model, int points)
{
    using chart::AxisId;
    model.begin();
    model.setOuterBackground(FromColorRef(0xBBC1C6));
    model.setPlotBackground(0xFF000000);
    model.setMargins({64, 10, 8, 24});
    model.setAxisScale(AxisId::Amplitude, {-100, 0, 10, 5});
    model.setAxisScale(AxisId::X, {kStartMhz, kStartMhz + kSpanMhz, kSpanMhz / 10, kSpanMhz / 20});
    model.setTickLabel(AxisId::Amplitude, 0, QStringLiteral("-100 dBm"));
    model.setTickLabel(AxisId::Amplitude, 5, QStringLiteral("-50 dBm"));
    model.setTickLabel(AxisId::Amplitude, 10, QStringLiteral("0 dBm"));
    model.setTickLabel(AxisId::X, 0, QStringLiteral("2400 MHz"));
    model.setTickLabel(AxisId::X, 5, QStringLiteral("2442 MHz"));
    model.setTickLabel(AxisId::X, 10, QStringLiteral("2484 MHz"));
    model.setConstantLineCount(1);
    model.setConstantLine(0, {-60.0, FromColorRef(0x0000FF), 1, true, QStringLiteral("alert -60 dBm")});
    model.setSeriesCount(static_cast<int>(kTraceColours.size()));
    model.setPointCount(points);
    for (int trace = 0; trace < model.seriesCount(); ++trace) {
        model.setSeriesColour(trace, FromColorRef(kTraceColours[static_cast<std::size_t>(trace)]));
        for (int point = 0; point < points; ++point)
            model.setXValue(trace, point, kStartMhz + kSpanMhz * (point + 0.5) / points);
    }
    model.commit();
}

// Stacked duty-cycle bars of `categories` per channel on a white plot, 0..100 %, over the
// alert bands 40-70 % and 70-100 %. The caller sets the values.
inline void SetUpStackedBars(chart::ChartModel& model, int channels, int categories)
{
    using chart::AxisId;
    model.begin();
    model.setOuterBackground(FromColorRef(0xBBC1C6));
    model.setPlotBackground(0xFFFFFFFF);
    model.setKind(chart::ChartKind::StackedBars);
    model.setMargins({40, 20, 6, 22});
    model.setBarWidthPercent(60);
    model.setAxisScale(AxisId::Amplitude, {0, 100, 10, 10});
    for (int tick = 0; tick <= 10; ++tick)
        model.setTickLabel(AxisId::Amplitude, tick, QString::number(tick * 10));
    model.setAxisScale(AxisId::X, {0, static_cast<double>(channels), 1, 1});
    const int every = channels > 40 ? 5 : 2;  // labels thinned as the windows thin them
    for (int channel = 0; channel < channels; channel += every)
        model.setTickLabel(AxisId::X, channel, QString::number(channel + 1));
    model.setColourBandCount(2);
    model.setColourBand(0, {70, 100, FromColorRef(0xBCBCFC)});
    model.setColourBand(1, {40, 70, FromColorRef(0x9FFFFF)});
    model.setSeriesCount(categories);
    model.setPointCount(channels);
    for (int category = 0; category < categories; ++category)
        model.setSeriesColour(category, FromColorRef(kCategoryColours[static_cast<std::size_t>(category) % kCategoryColours.size()]));
    model.commit();
}

// One category's share of a channel in per cent: hidden on every seventh channel, else up to
// a fair share of the whole.
inline double CategoryShare(int channel, int categories, Noise& noise)
{
    return channel % 7 == 3 ? chart::kHidden : std::floor(100.0 / categories * noise.Next());
}

// A waterfall sweep of 8-bit power codes (signed dBm): a signal drifting across the bins over
// noise, and every 50th sweep bright from end to end so that the ring's seam would show.
inline std::vector<std::uint8_t> WaterfallSweep(int sweep, int bins, Noise& noise)
{
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(bins));
    const double centre = std::fmod(sweep * 1.7, bins);
    for (int bin = 0; bin < bins; ++bin) {
        const double offset = (bin - centre) / 6.0;
        double dbm = std::max(-95.0 + 8.0 * noise.Next(), -35.0 - offset * offset * 10.0);
        if (sweep % 50 == 0)
            dbm = -20.0;
        codes[static_cast<std::size_t>(bin)] = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(dbm)));
    }
    return codes;
}

}  // namespace chart_scenes
