// What the sensor reports of a transmitter and what its spectrum shows of it agree: the power of
// the channel a transmitter has to itself, summed over the points of a power-vs-frequency sweep
// as the console sums them, is the level the transmitter's own report gives, whatever the span
// and the point count of the sweep.
#include "MonitoringFixture.h"

#include "common/SceneLevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kestortest {
namespace {

using testcommon::eventually;

constexpr double AGREE_DB = 2.0;
constexpr std::int64_t KHZ = 1000;

// The power in [lowKHz, highKHz) of a sweep whose point i lies at the middle of its share of
// the span: 10 log10 of the sum of the points' powers; nothing when no point lies there.
std::optional<double> channelPowerDbm(const SoftSweep& sweep, const SwPvfStreamParams& params, double lowKHz,
                                       double highKHz) {
    const double step = static_cast<double>(params.spanKHz) / sweep.getCount();
    const double start = static_cast<double>(params.centerKHz) - static_cast<double>(params.spanKHz) / 2;
    double milliwatts = 0;
    bool any = false;
    for (unsigned i = 0; i < sweep.getCount(); ++i) {
        const double x = start + (i + 0.5) * step;
        if (x >= lowKHz && x < highKHz) {
            milliwatts += std::pow(10.0, sweep.getPoint(i) / 10.0);
            any = true;
        }
    }
    return any ? std::optional<double>(10 * std::log10(milliwatts)) : std::nullopt;
}

struct SweepCase {
    int bandId;
    std::int64_t centreKHz;
    std::int64_t spanKHz;
    std::uint32_t points;
};

std::string describe(const SweepCase& c) {
    return std::to_string(c.spanKHz) + " kHz in " + std::to_string(c.points) + " points";
}

// The highest channel power over `sweeps` sweeps of each case: a transmitter that comes and goes
// or hops is on its channel in one of them.
class SweepReader {
public:
    SweepReader(KestorImpl& session, const SweepCase& c) {
        params_.bandId = c.bandId;
        params_.centerKHz = c.centreKHz;
        params_.spanKHz = c.spanKHz;
        params_.numPoints = c.points;
        params_.levelSelector = 1;
        buffer_ = session.openSwPlotBuffer(&params_, &callback_);
    }
    ~SweepReader() {
        if (buffer_ != nullptr)
            buffer_->close();
    }
    SwPlotBuffer* buffer() const { return buffer_; }

    // The next sweep after the one read last.
    bool next(SoftSweep& sweep) {
        const int seen = callback_.count();
        if (!eventually([&] { return callback_.count() > seen && buffer_->cpySweep(&sweep) > 0; }))
            return false;
        granted_ = *buffer_->getStreamParams();
        return true;
    }
    const SwPvfStreamParams& granted() const { return granted_; }

private:
    SwPvfStreamParams params_;
    SwPvfStreamParams granted_;
    CountingCallback callback_;
    SwPlotBuffer* buffer_ = nullptr;
};

std::optional<Bss> bssNamed(BssBuffer& buffer, const std::string& ssid) {
    std::vector<Bss> rows(64);
    const int n = buffer.cpyBss(rows.data(), static_cast<int>(rows.size()));
    for (int i = 0; i < n; ++i) {
        const Bss& bss = rows[static_cast<std::size_t>(i)];
        if (std::string(reinterpret_cast<const char*>(bss.ssid), std::min<std::uint32_t>(bss.ssidLength, 32)) == ssid)
            return bss;
    }
    return std::nullopt;
}

// The interferers centred in [lowKHz, highKHz].
std::vector<Interferer> reportsIn(InterfererBuffer& buffer, std::uint64_t lowKHz, std::uint64_t highKHz) {
    std::vector<Interferer> rows(200);
    rows.resize(static_cast<std::size_t>(std::max(0, buffer.cpyAllInterferers(rows.data(), static_cast<int>(rows.size())))));
    std::erase_if(rows, [&](const Interferer& r) {
        return !r.hasValueA || r.valueA < lowKHz || r.valueA > highKHz;  // value A: the centre in kHz
    });
    return rows;
}

// The strongest level they report for a transmitter.
std::optional<float> strongestReport(const std::vector<Interferer>& reports) {
    std::optional<float> strongest;
    for (const Interferer& r : reports) {
        for (int t = 0; t < std::min(r.transmitterCount, Interferer::MAX_TRNSMIT_CNT); ++t)
            strongest = std::max(strongest.value_or(-1000.0f), r.transmitters[t].power);
    }
    return strongest;
}

TEST_F(MonitoringTest, AChannelsPowerIsTheLevelItsAccessPointReports) {
    // Channel 6 to the access point and its stations: the hoppers land on it now and then and the
    // oven's lower edge reaches into it, adding their power to whichever sweep is read.
    standInOptions.silenced = testcommon::HOPPERS;
    standInOptions.silenced.insert("microwave");
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    CountingCallback bssCallback;
    BssBuffer* bss = session->openBssBuffer(&bssCallback);
    ASSERT_NE(bss, nullptr);
    std::optional<Bss> office;
    ASSERT_TRUE(eventually([&] { return (office = bssNamed(*bss, "Brevind-Office")).has_value(); }));
    bss->close();
    ASSERT_EQ(office->channelMHz, 2437u);
    const double reported = office->rssi;

    // Channel 6 as the console defines it, 2426-2448 MHz; spans from a little more than the
    // channel to the whole band, points from the fewest the window asks for to the most.
    const SweepCase cases[] = {{0, 2437000, 30000, 16},   {0, 2437000, 30000, 151},   {0, 2437000, 30000, 1024},
                               {0, 2441750, 83500, 16},   {0, 2441750, 83500, 151},   {0, 2441750, 83500, 1024},
                               {0, 2437000, 22000, 1024}, {0, 2440000, 40000, 333}};
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(describe(c));
        SweepReader reader(*session, c);
        ASSERT_NE(reader.buffer(), nullptr);
        SoftSweep sweep;
        ASSERT_TRUE(reader.next(sweep));
        const std::optional<double> power = channelPowerDbm(sweep, reader.granted(), 2426000, 2448000);
        ASSERT_TRUE(power.has_value());
        EXPECT_NEAR(*power, reported, AGREE_DB);
    }
}

TEST_F(MonitoringTest, AChannelsPowerIsTheLevelItsRfidReaderReports) {
    // Both readers stay on the air, and both are reported before the strongest is taken: the
    // sweeps read afterwards show the stronger one whichever instants they hold.
    standInOptions.churnSecs = 3600;
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    CountingCallback interfererCallback;
    InterfererBuffer* interferers = session->openInterfererBuffer(&interfererCallback);
    ASSERT_NE(interferers, nullptr);
    std::vector<Interferer> readers;
    ASSERT_TRUE(eventually([&] { return (readers = reportsIn(*interferers, 902000, 928000)).size() >= 2; }));
    interferers->close();
    const std::optional<float> reported = strongestReport(readers);
    ASSERT_TRUE(reported.has_value());

    // The readers hop over 50 channels of 500 kHz from 902.75 MHz; each channel a reader visits
    // during a sweep shows its whole power there. Points at most a fifth of a channel wide, or
    // wider than the reader and its channel together, so that a point holding the reader lies in
    // the channel it sums into.
    const SweepCase cases[] = {{-2, 915000, 26000, 1024}, {-2, 915000, 26000, 256}, {-2, 915000, 26000, 20},
                               {-2, 910000, 5000, 151},   {-2, 910000, 5000, 1024}};
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(describe(c));
        SweepReader reader(*session, c);
        ASSERT_NE(reader.buffer(), nullptr);
        double strongest = -1000;
        for (int n = 0; n < 6; ++n) {
            SoftSweep sweep;
            ASSERT_TRUE(reader.next(sweep));
            for (int channel = 0; channel < 50; ++channel) {
                const double low = 902500 + 500.0 * channel;
                if (const auto power = channelPowerDbm(sweep, reader.granted(), low, low + 500))
                    strongest = std::max(strongest, *power);
            }
        }
        EXPECT_NEAR(strongest, *reported, AGREE_DB);
    }
}

}  // namespace
}  // namespace kestortest
