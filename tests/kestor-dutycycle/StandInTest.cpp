// The duty-cycle request on a band the session monitors at the stand-in, opened directly as
// monitoring start would.

#include "DutyCycleFixture.h"
#include "kestor-session/KestorFixture.h"

#include "bands/BandList.h"
#include "dutycycle/SmcPlotBufferImpl.h"
#include "support/StatusCallback.h"

#include <fstream>
#include <numeric>

namespace kestortest {
namespace {

using kestor::SmcAqRequestImpl;
using kestor::SmcPlotBufferImpl;

class DutyCycleStandInTest : public KestorTest {
protected:
    // Wi-Fi channels 1-11 (22 MHz wide), ids 1-11.
    static void addWifiChannels(KestorImpl& session) {
        for (int number = 1; number <= 11; ++number) {
            const std::int64_t centre = 2407000000LL + 5000000LL * number;
            session.addChannel(number, centre - 11000000, centre + 11000000, u"");
        }
    }

    static double averageOf(SmcAqRequestImpl& request, int channel) {
        std::vector<SmcAqStats> points(100);
        const int n = request.cpyRange(points.data(), channel, 0, 0, INT32_MAX, 100);
        if (n == 0)
            return -1;
        return std::accumulate(points.begin(), points.begin() + n, 0.0,
                               [](double sum, const SmcAqStats& p) { return sum + p.floatValue; }) /
               n;
    }
};

TEST_F(DutyCycleStandInTest, AqStreamFillsBandAndChannelWindowsAtTheBandsInterval) {
    writeShortAqInterval();
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    addWifiChannels(*session);
    const kestor::RfRange wifi(2400000000, 2483500000, nullptr);
    ASSERT_TRUE(session->monitorBands(&wifi, 1));
    kestor::BandMapEntry* entry = session->bandList()->find(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->channels.size(), 11u);
    const int interval = SmcAqRequestImpl::sampleIntervalOf(*entry->protocolBand);
    EXPECT_EQ(interval, 2);

    auto request = std::make_unique<SmcAqRequestImpl>(session, 0, entry->protocolBand, entry->channels, interval,
                                                      &session->statusForwarder());
    ASSERT_NE(request->channelStatus(0), kestor::STREAM_NOT_OPEN);
    ASSERT_TRUE(testcommon::eventually([&] { return request->channelPointCount(0) >= 4; }));
    std::vector<SmcAqStats> band(16);
    const int n = request->cpyRange(band.data(), 0, 0, 0, INT32_MAX, 16);
    ASSERT_GE(n, 4);
    // Points are stamped in whole seconds as their messages arrive: one delivered late under load
    // moves its stamp by a second, but the points keep the band's pace.
    for (int i = 1; i < n; ++i) {
        const int step = band[static_cast<std::size_t>(i)].time - band[static_cast<std::size_t>(i) - 1].time;
        EXPECT_GE(step, interval - 1) << i;
        EXPECT_LE(step, interval + 1) << i;
    }
    EXPECT_NEAR(band[static_cast<std::size_t>(n) - 1].time - band[0].time, (n - 1) * interval, 1);
    for (int channel = 1; channel <= 11; ++channel)
        EXPECT_GE(request->channelPointCount(channel), n - 1) << channel;

    // The oven (2447-2453 MHz, on half the time) keeps channel 9 busier than channel 4 and 1.
    const double oven = averageOf(*request, 9);
    EXPECT_GT(oven, averageOf(*request, 4)) << "oven channel " << oven;
    EXPECT_GT(oven, averageOf(*request, 1)) << "oven channel " << oven;

    // The console's plot buffer of the last hour sees every point.
    std::unique_ptr<SmcPlotBufferImpl, void (*)(SmcPlotBufferImpl*)> buffer(
        new SmcPlotBufferImpl(request.get(), 0, 0, 3600, 0, nullptr), [](SmcPlotBufferImpl* b) { b->close(); });
    std::vector<SmcAqStats> hour(1800);
    const int copied = buffer->cpyRange(hour.data(), 1800);
    EXPECT_GE(copied, n);
    EXPECT_EQ(copied, buffer->size());
    EXPECT_EQ(buffer->getInterval(), 2);
    EXPECT_EQ(buffer->getChannel(), 0);

    buffer->disable();
    request->closeStream();
    EXPECT_EQ(request->channelStatus(0), kestor::STREAM_NOT_OPEN);
}

}  // namespace
}  // namespace kestortest
