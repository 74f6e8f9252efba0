// Stream data end to end: the stand-in's radio scene, decoded by the library and delivered
// to the requests on the delivery thread.

#include "SessionFixture.h"
#include "TestRequests.h"

#include "common/SceneLevels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

namespace sessiontest {
namespace {


constexpr double AP_CHANNEL6_DBM = -45.0;
constexpr std::uint32_t CHANNEL6_KHZ = 2437000;

using testcommon::noiseFloorDbm;
using testcommon::plateauDbm;

// The median of a sweep is the noise floor; the level at a frequency is read from its bin.
double median(std::vector<float> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

class StreamDataTest : public SessionTest {
protected:
    void SetUp() override {
        installClassifierSet(install);
        brevind::Options options = testcommon::everyRadioOptions();
        options.seed = 7;
        // The phone landing on the access point of channel 6 at a sweep's instant would lift its
        // flat top by 3 dB; the piconet, whose events the streams check, lifts it by 2 at most.
        options.silenced = {"dectphone"};
        standIn = &startStandIn(options);
        install.writeSettings(settingsFor(*standIn));
        session = makeSession(callback);
        bool master = false;
        ASSERT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
        bandRequest.updateMs = 100;
        band = session->getRadioBands(false)[0]->beginMonitoring(&bandRequest);
        ASSERT_NE(band, nullptr);
    }
    void TearDown() override {
        for (SarnStream* s : streams)
            s->close();
        if (band)
            band->close();
        SessionTest::TearDown();
    }
    SarnStream* open(SarnStreamRequest& request, bool bandStream) {
        SarnStream* s = bandStream ? band->createStream(&request) : session->createEventStream(&request);
        EXPECT_NE(s, nullptr) << sarn::requestTypeName(request.requestType());
        if (s)
            streams.push_back(s);
        return s;
    }

    brevind::StandIn* standIn = nullptr;
    RecordingCallback& callback = newCallback();
    Sarn* session = nullptr;
    BandRequest bandRequest;
    MonitoredBand* band = nullptr;
    std::vector<SarnStream*> streams;
};

// Keeps a copy of the latest FFT sweep of a request, in dBm or percent as decoded.
struct SweepKeeper {
    explicit SweepKeeper(FftRequest& request, sarn::HwFftSubType subType) {
        request.subType = subType;
        request.onMessage = [this](StreamMsg& m) {
            auto& d = static_cast<HwFftData&>(m);
            std::lock_guard<std::mutex> lock(mutex);
            latest.clear();
            for (unsigned i = 0; i < d.pointCount(); ++i)
                latest.push_back(d.getRTFFTData(i));
        };
    }
    std::vector<float> sweep() {
        std::lock_guard<std::mutex> lock(mutex);
        return latest;
    }
    std::mutex mutex;
    std::vector<float> latest;
};

TEST_F(StreamDataTest, EveryStreamKindArrivesWithTheScenesLevels) {
    std::mutex mutex;
    std::vector<float> pvfSweep;
    PvfData pvfInfo;

    // Sub-type 0 carries each bin's duty cycle in percent, 1 the peak level, 3 the peak level
    // in the 12-bit form.
    FftRequest duty;
    SweepKeeper dutySweep(duty, sarn::HWFFT_SUBTYPE_0);
    FftRequest fft;
    SweepKeeper fftSweep(fft, sarn::HWFFT_SUBTYPE_1);
    FftRequest hd;
    SweepKeeper hdSweep(hd, sarn::HWFFT_HD_SUBTYPE_3);
    SweepRequest pvf;
    pvf.centerKHz = CHANNEL6_KHZ;
    pvf.spanKHz = 40000;
    pvf.nPoints = 401;
    pvf.onMessage = [&](StreamMsg& m) {
        auto& d = static_cast<PvfData&>(m);
        std::lock_guard<std::mutex> lock(mutex);
        pvfSweep = d.points;
        pvfInfo.centerKHz = d.centerKHz;
        pvfInfo.spanKHz = d.spanKHz;
    };
    TimeRequest pvt;
    pvt.centerKHz = CHANNEL6_KHZ;
    pvt.sweepUsecs = 1000;
    pvt.nPoints = 100;
    AqRequest aq;
    aq.measureMask = 0x7F;
    ChannelMap wifiChannels({{1, 2412000, 10000}, {6, 2437000, 10000}, {11, 2462000, 10000}});
    aq.channels = &wifiChannels;
    // The oven comes in the flag form, Bluetooth in the tag form: both name their template.
    constexpr std::uint32_t OVEN_TEMPLATE = 10;
    constexpr std::uint32_t BLUETOOTH_TEMPLATE = 20;
    std::set<std::uint32_t> templatesHeard;
    IntfRequest interferers;
    interferers.periodSecs = 1;
    interferers.onMessage = [&](StreamMsg& m) {
        auto& event = static_cast<InterfererEventData&>(m);
        std::lock_guard<std::mutex> lock(mutex);
        if (event.templateId.present && event.event == InterfererEventData::EVENT_UP)
            templatesHeard.insert(event.templateId.value);
    };
    WifiRequest wifi;
    PeriodicRequest periodic;
    CounterRequest counter;
    counter.targetId = 1;
    SnapRequest snapshot;
    snapshot.sweepUsecs = 1000;
    snapshot.snapParam = CHANNEL6_KHZ;

    // Streams end before the requests they deliver to.
    struct Closer {
        std::vector<SarnStream*>& streams;
        ~Closer() {
            for (SarnStream* s : streams)
                s->close();
            streams.clear();
        }
    } closer{streams};
    for (SarnStreamRequest* r : std::initializer_list<SarnStreamRequest*>{&duty, &fft, &hd, &pvf, &pvt, &aq})
        ASSERT_NE(open(*r, true), nullptr);
    for (SarnStreamRequest* r :
         std::initializer_list<SarnStreamRequest*>{&interferers, &wifi, &periodic, &counter, &snapshot})
        ASSERT_NE(open(*r, false), nullptr);

    auto allArrived = [&] {
        for (auto* r : std::initializer_list<std::atomic<unsigned>*>{&duty.messages, &fft.messages, &hd.messages, &pvf.messages,
                                                                      &pvt.messages, &aq.messages, &interferers.messages,
                                                                      &wifi.messages, &periodic.messages,
                                                                      &counter.messages, &snapshot.messages})
            if (r->load() == 0)
                return false;
        return true;
    };
    ASSERT_TRUE(eventually(allArrived, std::chrono::seconds(30)))
        << "fft " << fft.messages << " hd " << hd.messages << " pvf " << pvf.messages << " pvt " << pvt.messages
        << " aq " << aq.messages << " interferers " << interferers.messages << " wifi " << wifi.messages
        << " periodic " << periodic.messages << " counter " << counter.messages << " snapshot " << snapshot.messages;

    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return templatesHeard.count(OVEN_TEMPLATE) && templatesHeard.count(BLUETOOTH_TEMPLATE);
    }));

    // The access point on channel 6 peaks in the middle of the PVF sweep around its centre;
    // 20 MHz away its skirt lies far below. A hopper may sit on a few of the edge's points at
    // the sweep's instants, never on the four megahertz of them.
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(pvfSweep.size(), 401u);
        EXPECT_EQ(pvfInfo.centerKHz, CHANNEL6_KHZ);
        const double plateau = plateauDbm(AP_CHANNEL6_DBM, double(pvfInfo.spanKHz) / pvfSweep.size());
        EXPECT_NEAR(pvfSweep[200], plateau, 3.0);
        EXPECT_LT(*std::min_element(pvfSweep.begin(), pvfSweep.begin() + 40), plateau - 15.0);
    }
    // The FFT bins at channel 6 hold the same flat top at their own width, in both forms.
    const double binKHz = double(band->getRightBandEdgeKHz() - band->getLeftBandEdgeKHz()) / band->getNumPoints();
    const auto channel6Bin = static_cast<std::size_t>((CHANNEL6_KHZ - band->getLeftBandEdgeKHz()) / binKHz);
    for (SweepKeeper* keeper : {&fftSweep, &hdSweep}) {
        std::vector<float> sweep = keeper->sweep();
        ASSERT_EQ(sweep.size(), band->getNumPoints());
        float peak = *std::max_element(sweep.begin() + channel6Bin - 3, sweep.begin() + channel6Bin + 4);
        EXPECT_NEAR(peak, plateauDbm(AP_CHANNEL6_DBM, binKHz), 3.0);
    }
    for (float percent : dutySweep.sweep()) {
        EXPECT_GE(percent, 0.0f);
        EXPECT_LE(percent, 100.0f);
    }
}

TEST_F(StreamDataTest, QuietBandSitsAtTheNoiseFloor) {
    // The 900 MHz band is silent between its readers' hops.
    BandRequest rfidRequest;
    rfidRequest.updateMs = 100;
    MonitoredBand* rfid = session->getRadioBands(false)[2]->beginMonitoring(&rfidRequest);
    ASSERT_NE(rfid, nullptr);
    const double binKHz = double(rfid->getRightBandEdgeKHz() - rfid->getLeftBandEdgeKHz()) / rfid->getNumPoints();
    FftRequest fft;
    SweepKeeper keeper(fft, sarn::HWFFT_SUBTYPE_1);
    SarnStream* stream = rfid->createStream(&fft);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(eventually([&] { return !keeper.sweep().empty(); }));
    stream->close();
    rfid->close();
    std::vector<float> sweep = keeper.sweep();
    ASSERT_FALSE(sweep.empty());
    EXPECT_NEAR(median(sweep), noiseFloorDbm(binKHz), 3.0) << "the floor in the band's narrower points";
}

}  // namespace
}  // namespace sessiontest
