// The sweep requests against the sensor stand-in, their streams opened on the monitored band
// as the session's monitoring start and factories open them.

#include "SweepFakes.h"

#include "kestor-session/KestorFixture.h"

#include "common/SceneLevels.h"

#include "bands/BandList.h"
#include "sweeps/HardwareFftRequestImpl.h"
#include "sweeps/RtFftPlotBufferImpl.h"
#include "sweeps/SwPlotBufferDecorator.h"
#include "sweeps/SwPlotBufferImpl.h"
#include "sweeps/SwPvtPlotBufferImpl.h"
#include "sweeps/SwStreamBufferCache.h"

#include <algorithm>
#include <map>

namespace sweeptest {
namespace {

using kestor::HardwareFftRequestImpl;

// The session's side of the software sweeps, on a real session's clock.
class SessionLinks : public kestor::SweepSessionLinks {
public:
    SessionLinks(Kestor& session, kestor::SwStreamBufferCache& cache) : session_(session), cache_(cache) {}
    kestor::time32 currentTime() override { return session_.getCurrentTime(); }
    int openSoftwareStreamCount() override { return (pvtOpen ? 1 : 0) + cache_.subscriptionCount(); }
    void bufferClosed(KestorStream*) override {}
    void pvtStreamClosed() override { pvtOpen = false; }

    std::atomic<bool> pvtOpen{false};

private:
    Kestor& session_;
    kestor::SwStreamBufferCache& cache_;
};

// The value below which that share of the points lie.
float percentile(const Sweep& sweep, double share) {
    std::vector<float> points;
    for (unsigned i = 0; i < sweep.getCount(); ++i)
        points.push_back(sweep.getPoint(i));
    const auto at = static_cast<std::ptrdiff_t>(static_cast<double>(points.size() - 1) * share);
    std::nth_element(points.begin(), points.begin() + at, points.end());
    return points[static_cast<std::size_t>(at)];
}

// The busy access point on channel 6 (-45 dBm) as the flat top of a 2.4 GHz band sweep's points.
double channel6Top(int bandPoints) { return testcommon::plateauDbm(-45, 83500.0 / bandPoints); }

float highest(const Sweep& sweep) {
    float top = -1000.0f;
    for (unsigned i = 0; i < sweep.getCount(); ++i)
        top = std::max(top, sweep.getPoint(i));
    return top;
}

class StandInSweeps : public kestortest::KestorTest {
protected:
    ::MonitoredBand* wifiBand(KestorImpl* session) {
        kestor::BandMapEntry* entry = session->bandList()->find(0);
        return entry != nullptr ? entry->protocolBand : nullptr;
    }
};

TEST_F(StandInSweeps, FftStreamsShowTheNoiseFloorAndTheAccessPoints) {
    // The peaks read are the access point's, with the oven's lower edge at most: a hopper landing
    // on it would add its power at whichever instants the sweeps read hold.
    brevind::Options options = testcommon::everyRadioOptions();
    options.silenced = testcommon::HOPPERS;
    startStandIn(options);
    kestortest::RecordingCallback callback;
    KestorImpl* session = monitoringWifi(callback);
    ::MonitoredBand* band = wifiBand(session);
    ASSERT_NE(band, nullptr);

    std::vector<std::unique_ptr<HardwareFftRequestImpl>> requests;
    for (int type : {1, 3, 4, 0, 2})
        requests.push_back(std::make_unique<HardwareFftRequestImpl>(0, band, &session->statusForwarder(), type));
    RecordingCallback listener;
    auto* buffer = new kestor::RtFftPlotBufferImpl(requests[2].get(), 2427000, 2447000, &listener);
    ASSERT_TRUE(testcommon::eventually([&] {
        return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->getSweepCount() >= 2; });
    }));
    std::map<int, float> medians;
    for (auto& request : requests) {
        ASSERT_EQ(request->status(), kestor::STREAM_DATA_AVAILABLE);
        const int points = request->getNumPoints();
        ASSERT_GT(points, 100);
        auto sweep = kestor::isHighDefinitionFftType(request->fftType())
                         ? std::unique_ptr<FftSweep>(std::make_unique<FftHDSweep>(request->fftType(), points))
                         : std::make_unique<FftSweep>(request->fftType(), points);
        ASSERT_EQ(request->cpyLastSweep(sweep.get(), 0, points - 1), points);
        switch (request->fftType()) {
        case 1:  // duty cycle, percent
            EXPECT_GE(percentile(*sweep, 0.0), 0.0f);
            EXPECT_LE(highest(*sweep), 100.0f);
            EXPECT_GT(highest(*sweep), 10.0f);
            break;
        default:  // dBm: the floor at -95 between the transmitters, the busy access point's flat top
            // Nothing below the floor; where the band is quietest, close above it.
            EXPECT_GE(percentile(*sweep, 0.0), -99.0f) << request->fftType();
            EXPECT_LE(percentile(*sweep, 0.0), -85.0f) << request->fftType();
            medians[request->fftType()] = percentile(*sweep, 0.5);
            EXPECT_LT(highest(*sweep), -30.0f) << request->fftType();
            if (request->fftType() == 2 || request->fftType() == 4) {
                EXPECT_NEAR(highest(*sweep), channel6Top(points), 4.0f) << request->fftType();
            }
        }
    }
    // High definition shows the same spectrum as the byte types, finer.
    EXPECT_NEAR(medians[3], medians[0], 3.0f);
    EXPECT_NEAR(medians[4], medians[2], 3.0f);
    // The window around channel 6 holds the access point's peak.
    EXPECT_GT(listener.count(), 0u);
    const int windowPoints = buffer->getNumPoints();
    EXPECT_GT(windowPoints, 10);
    FftHDSweep window(4, static_cast<unsigned>(windowPoints));
    EXPECT_EQ(buffer->cpyLastSweep(&window), windowPoints);
    EXPECT_NEAR(highest(window), channel6Top(requests[2]->getNumPoints()), 4.0f);

    buffer->close();
    // The band goes first for one half, the streams first for the other: nothing leaks.
    requests[0]->closeStream();
    requests[1]->closeStream();
    session->ceaseMonitoring(0);
    for (auto& request : requests)
        request->closeStream();
    requests.clear();
}

TEST_F(StandInSweeps, SoftwareSweepBuffersReceiveSweeps) {
    startStandIn();
    kestortest::RecordingCallback callback;
    KestorImpl* session = monitoringWifi(callback);
    ::MonitoredBand* band = wifiBand(session);
    ASSERT_NE(band, nullptr);
    for (bool bandFirst : {false, true}) {
        auto cache = std::make_unique<kestor::SwStreamBufferCache>();
        SessionLinks links(*session, *cache);

        SwPvfStreamParams pvf;
        pvf.centerKHz = 2437000;
        pvf.spanKHz = 40000;
        pvf.numPoints = 128;
        pvf.levelSelector = 1;
        auto* impl = new kestor::SwPlotBufferImpl(&session->statusForwarder(), band, pvf, &links);
        ASSERT_NE(impl->status(), kestor::STREAM_NOT_OPEN);
        cache->add(impl);
        RecordingCallback first;
        RecordingCallback second;
        SwPlotBuffer* a = new kestor::SwPlotBufferDecorator(impl, cache.get(), &first, &links);
        SwPlotBuffer* b = new kestor::SwPlotBufferDecorator(cache->find(pvf), cache.get(), &second, &links);

        SwPvtStreamParams pvt;
        pvt.centerKHz = 2437000;
        pvt.sweepUsecs = 2000;
        pvt.numPoints = 50;
        pvt.resolutionHz = 100000;
        RecordingCallback timeCallback;
        links.pvtOpen = true;
        auto* time = new kestor::SwPvtPlotBufferImpl(pvt, band, &session->statusForwarder(), &timeCallback, &links);
        ASSERT_NE(time->status(), kestor::STREAM_NOT_OPEN);

        SoftSweep spectrum;
        SoftSweep trace;
        ASSERT_TRUE(testcommon::eventually([&] { return a->cpySweep(&spectrum) > 0 && time->cpySweep(&trace) > 0; }));
        EXPECT_GT(second.count(), 0u);
        EXPECT_EQ(a->getStreamParams()->centerKHz, 2437000);
        EXPECT_EQ(spectrum.getCount(), a->getStreamParams()->numPoints);
        EXPECT_NEAR(highest(spectrum), testcommon::plateauDbm(-45, 40000.0 / spectrum.getCount()), 6.0f);
        EXPECT_EQ(trace.getCount(), 50u);
        EXPECT_EQ(a->status(), kestor::STREAM_DATA_AVAILABLE);

        if (bandFirst)
            session->ceaseMonitoring(0);
        b->close();
        time->close();
        EXPECT_FALSE(links.pvtOpen);
        a->close();
        cache.reset();
        if (bandFirst)
            break;
    }
}

}  // namespace
}  // namespace sweeptest
