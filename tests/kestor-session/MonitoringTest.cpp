// Monitoring start and stop against the stand-in, and every stream factory on the objects
// monitoring start made.
#include "MonitoringFixture.h"

#include "bands/BandList.h"
#include "caches/ChannelSummaryCache.h"
#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "sweeps/HardwareFftRequestImpl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kestortest {
namespace {

using testcommon::eventually;

// Copies at most 200 rows and shrinks the vector to what was delivered; a negative result counts
// as 0, so it gives an empty vector instead of a huge size. Rows whose template or instance id is
// 0 are dropped, so callers can use the ids of what is left.
std::vector<Interferer> currentInterferers(InterfererBuffer* buffer) {
    std::vector<Interferer> out(200);
    out.resize(static_cast<std::size_t>(std::max(0, buffer->cpyInterferers(out.data(), 200))));
    std::erase_if(out, [](const Interferer& r) { return r.templateId == 0 || r.instanceId == 0; });
    return out;
}

// Walks one session through its whole life: check what monitoring built, open one buffer of each
// kind, wait for data in them, then hand everything back and compare the buffer counts. The counts
// at the end depend on every buffer opened on the way, so a new open here needs its own close and
// a change to both sums.
TEST_F(MonitoringTest, StartOpensEveryObjectAndEveryFactoryHandsOutABufferThatGetsData) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    EXPECT_EQ(session->getStatus(), 5);

    // Three FFT requests per band (types 1, 0, 2 without high definition), both event
    // requests, both caches, each band's duty-cycle objects, a buffer per channel, the tasks.
    EXPECT_EQ(session->hardwareFftRequestCount(), 9u);
    for (const int band : {0, -1, -2})
        for (const int type : {0, 1, 2}) {
            // The pointer is asserted, not just expected, because the next two lines read through
            // it.
            kestor::HardwareFftRequestImpl* request = session->hardwareFftRequest(band, type);
            ASSERT_NE(request, nullptr) << band << " " << type;
            EXPECT_EQ(request->bandId(), band);
            EXPECT_EQ(request->fftType(), type);
        }
    ASSERT_NE(session->interfererRequest(), nullptr);
    EXPECT_EQ(session->interfererRequest()->state(), 0);
    ASSERT_NE(session->wifiRequest(), nullptr);
    EXPECT_FALSE(session->wifiRequest()->isClosed());
    EXPECT_NE(session->channelSummaryCache(), nullptr);
    EXPECT_NE(session->deviceStatsCache(), nullptr);
    for (const auto& [id, entry] : session->bandList()->entries()) {
        EXPECT_NE(entry->dutyCycleRequest, nullptr) << id;
        EXPECT_NE(entry->aggregates, nullptr) << id;
    }
    // The fixture registers 11 + 4 + 1 = 16 channels, and each lies inside one of the three bands,
    // so none is left out of the count.
    EXPECT_EQ(session->getMonitoredChannelCount(), 16);
    EXPECT_EQ(session->channelDutyCycleBuffers().size(), 16u);
    EXPECT_TRUE(session->hasTasks());
    EXPECT_TRUE(session->maintenanceRunning());

    // One callback per buffer, so that a count above zero proves that this very buffer was
    // notified.
    CountingCallback smcCallback, fftCallback, pvfCallback, pvtCallback, interfererCallback, summaryCallback,
        bssCallback, statsCallback, spreadCallback;
    SmcPlotBuffer* smc = session->openSmcPlotBuffer(1, 3600, 0, &smcCallback);
    RtFftPlotBuffer* fft = session->openRtFftPlotBuffer(0, 2400 * MHZ, 2400 * MHZ, 1, &fftCallback);
    const SwPvfStreamParams pvfParams = channel6Spectrum();
    SwPlotBuffer* pvf = session->openSwPlotBuffer(&pvfParams, &pvfCallback);
    const SwPvtStreamParams pvtParams = channel6Trace();
    SwPvtPlotBuffer* pvt = session->openSwPvtPlotBuffer(&pvtParams, &pvtCallback);
    InterfererBuffer* interferers = session->openInterfererBuffer(&interfererCallback);
    ChannelSummaryBuffer* summary = session->openChannelSummaryBuffer(&summaryCallback);
    BssBuffer* bss = session->openBssBuffer(&bssCallback);
    DeviceStatsBuffer* stats = session->openDeviceStatsBuffer(1, 0, 1, 60, 0, &statsCallback);
    DelaySpreadBuffer* spread = session->openDelaySpreadBuffer(7, &spreadCallback);
    // The buffers have different types; casting to const void* lets one loop check them. It must
    // come before the waits, whose lambdas dereference the pointers.
    for (const void* buffer : {static_cast<const void*>(smc), static_cast<const void*>(fft),
                               static_cast<const void*>(pvf), static_cast<const void*>(pvt),
                               static_cast<const void*>(interferers), static_cast<const void*>(summary),
                               static_cast<const void*>(bss), static_cast<const void*>(stats),
                               static_cast<const void*>(spread)})
        ASSERT_NE(buffer, nullptr);

    // Data and notification are awaited together, so the test does not depend on which of them
    // shows first.
    ASSERT_TRUE(eventually([&] { return smc->size() > 0 && smcCallback.count() > 0; }));
    EXPECT_EQ(smc->status(), kestor::STREAM_DATA_AVAILABLE);
    ASSERT_TRUE(eventually([&] { return fft->getSweepCount() > 0 && fftCallback.count() > 0; }));
    // The sweep is sized from the buffer after the first sweep has arrived, when the point count
    // is known; the copy then returns that same number.
    FftSweep sweep(1, static_cast<unsigned>(fft->getNumPoints()));
    EXPECT_EQ(fft->cpyLastSweep(&sweep), fft->getNumPoints());
    SoftSweep spectrum, trace;
    ASSERT_TRUE(eventually([&] { return pvf->cpySweep(&spectrum) > 0 && pvfCallback.count() > 0; }));
    ASSERT_TRUE(eventually([&] { return pvt->cpySweep(&trace) > 0 && pvtCallback.count() > 0; }));
    ASSERT_TRUE(eventually([&] { return currentInterferers(interferers).size() >= 2; }));
    EXPECT_GT(interfererCallback.count(), 0);
    ASSERT_TRUE(eventually([&] { return bss->getBssCount() > 0 && bssCallback.count() > 0; }));
    // The summary hears of interferers and networks through its own buffers on the session,
    // and of duty cycle through the channels' buffers.
    ASSERT_TRUE(eventually([&] {
        // Forty rows leave room for the 16 channels. A negative count is clamped to 0, which makes
        // the range empty and the condition false, so the wait goes on.
        std::vector<ChannelSummary> rows(40);
        const int n = summary->cpyChannelSummaries(rows.data(), 40);
        return summaryCallback.count() > 0 &&
               std::any_of(rows.begin(), rows.begin() + std::max(n, 0),
                           [](const ChannelSummary& row) { return row.measuredDutyCycle > 0; });
    }));

    // The tally task writes every 15 s; a tally written into the session's cache is what the
    // statistics buffer reads.
    addDeviceTally(*session, static_cast<int>(session->getCurrentTime()) - 2, 1, 0, 4);
    // The tally is stamped two seconds before the session's clock, so it already lies in the past
    // when the statistics buffer looks for points.
    ASSERT_TRUE(eventually([&] { return stats->getPointCount() > 0 && statsCallback.count() > 0; }));

    // The device finder and the map manager find a scene interferer through the session.
    const Interferer target = currentInterferers(interferers).front();
    FinderCallback finder;
    DeviceFinderBuffer* found =
        session->openDeviceFinderBuffer(&finder, static_cast<kestor::DeviceType>(1), target.instanceId);
    ASSERT_NE(found, nullptr);
    // The finder's counter is atomic because the test reads it while notifications may still be
    // arriving.
    ASSERT_TRUE(eventually([&] { return found->getTxCount() > 0 && finder.notified > 0; }));
    MapCallback mapCallback;
    MapManagerParams mapParams;
    mapParams.width = 20.0;
    mapParams.height = 20.0;
    mapParams.units = 1;
    MapManagerObject* map = session->openMapManager(&mapParams, &mapCallback);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(mapParams.width, 20.0);  // the caller's parameters stay as they were
    // The list is read afresh, since transmitters come and go within seconds here and the earlier
    // target may have left. any_of offers the devices one by one and stops at the first that the
    // map accepts.
    const std::vector<Interferer> now2 = currentInterferers(interferers);
    EXPECT_TRUE(std::any_of(now2.begin(), now2.end(), [&](const Interferer& r) { return map->addDevice(r.uniqueId()); }));
    DelaySpread reading;
    EXPECT_TRUE(spread->getDelaySpread(&reading));
    EXPECT_TRUE(spread->isOpen());

    // The 11 are the nine buffers opened together, the device finder and the map manager. With the
    // 20 that monitoring holds for itself the total is 31.
    EXPECT_EQ(session->openBufferCount(), 11u + 16u + 2u + 2u);  // + channel, summary and tally buffers
    // The ways of handing back differ: streams and the summary are closed, the delay spread buffer
    // is deleted and the map manager is shut down. Together they take the 11 off the count,
    // leaving 20.
    for (KestorStream* stream : std::initializer_list<KestorStream*>{smc, fft, pvf, pvt, interferers, bss, stats, found})
        stream->close();
    summary->close();
    delete spread;
    map->shutdown();
    EXPECT_EQ(session->openBufferCount(), 16u + 2u + 2u);
}

// Replaces three bands by one while a client still holds a buffer on the old set, then stops the
// sensor. It checks that the old requests go, that the client's buffer stays callable but yields
// nothing, and that stopping leaves no request, cache, task or buffer behind.
TEST_F(MonitoringTest, SecondMonitorBandsReplacesTheSetAndStopFreesEverything) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    CountingCallback fftCallback;
    // Opened on band -1, the 5 GHz one, which the next set does not contain.
    RtFftPlotBuffer* old = session->openRtFftPlotBuffer(-1, 0, 0, 1, &fftCallback);
    ASSERT_NE(old, nullptr);

    // Band ids follow the position in the array passed in: RFID was third and had id -2, and now,
    // being alone, it has id 0. An id kept from the earlier set would therefore name another band
    // or none.
    ASSERT_TRUE(session->monitorBands(&RFID_900, 1));
    EXPECT_EQ(session->getStatus(), 5);
    EXPECT_EQ(session->hardwareFftRequestCount(), 3u);
    EXPECT_NE(session->hardwareFftRequest(0, 2), nullptr);
    EXPECT_EQ(session->hardwareFftRequest(-1, 1), nullptr);
    EXPECT_EQ(session->wifiRequest(), nullptr);  // no Wi-Fi band any more
    // Of the 16 registered channels just id 16, 914 to 916 MHz, lies inside 902 to 928 MHz.
    EXPECT_EQ(session->channelDutyCycleBuffers().size(), 1u);
    EXPECT_EQ(session->openBssBuffer(nullptr), nullptr);
    EXPECT_TRUE(logHas("No Wi-Fi band monitored, request to create Bss stream denied."));
    // The buffer on the old set was disabled before its request went.
    EXPECT_EQ(old->status(), kestor::STREAM_NOT_OPEN);
    FftSweep sweep(1);
    EXPECT_EQ(old->cpyLastSweep(&sweep), 0);
    // Disabling the buffer did not end the client's duty to close it; it has to go before the
    // count of 0 is checked below.
    old->close();

    // Stopping takes the status from 5 back to 2 and ends the maintenance thread as well, which
    // the log line at the end confirms.
    session->stopSensor();
    EXPECT_EQ(session->getStatus(), 2);
    EXPECT_EQ(session->hardwareFftRequestCount(), 0u);
    EXPECT_EQ(session->interfererRequest(), nullptr);
    EXPECT_EQ(session->channelSummaryCache(), nullptr);
    EXPECT_EQ(session->deviceStatsCache(), nullptr);
    EXPECT_FALSE(session->hasTasks());
    EXPECT_FALSE(session->maintenanceRunning());
    EXPECT_EQ(session->openBufferCount(), 0u);
    EXPECT_TRUE(logHas("KESTOR maintenance thread exits."));
}

// Shows that a running recording blocks a change of bands, and that the refusal has no side
// effect.
TEST_F(MonitoringTest, NewBandSetRefusedWhileRecording) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    const std::u16string path = (install.path() / "monitor.qrd").u16string();
    const std::filesystem::path settingsFile = install.path() / "LocalSettings.xml";
    // startRecording is given the path of a settings file, so a minimal one is written beforehand.
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the call.
    std::ofstream(settingsFile) << "<Settings/>\n";
    ASSERT_EQ(session->startRecording(path.c_str(), settingsFile.u16string().c_str(), 0, 0, 0, nullptr), 0);
    // A new set would delete the streams the recorder writes from.
    EXPECT_FALSE(session->monitorBands(&RFID_900, 1));
    EXPECT_TRUE(logHas("Recording in progress, request to monitor bands denied."));
    // Still 3 bands x 3 types = 9 requests: the refusal comes before anything of the old set is
    // torn down.
    EXPECT_EQ(session->hardwareFftRequestCount(), 9u);
    session->stopRecording();
    // The same arguments succeed once recording has stopped, so it was the recording that caused
    // the refusal.
    EXPECT_TRUE(session->monitorBands(&RFID_900, 1));
}

// The session is started but monitorBands is not called, so the stream factories have no band to
// work on. Each must return null and log its own line.
TEST_F(MonitoringTest, FactoriesRefuseBelowStatusFour) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    CountingCallback client;
    FinderCallback finder;
    SwPvfStreamParams pvf;
    SwPvtStreamParams pvt;
    // Pairs the log line a factory must write with a call that gives true when the factory
    // returned null.
    struct Case {
        const char* line;
        std::function<bool()> refused;
    };
    // The lambdas capture by reference, so the parameters, callbacks and session pointer above
    // must outlive the loop that calls them.
    const Case cases[] = {
        {"No bands monitored, request to create SMC stream denied.",
         [&] { return session->openSmcPlotBuffer(1, 60, 0, &client) == nullptr; }},
        {"No bands monitored, request to create HW FFT stream denied.",
         [&] { return session->openRtFftPlotBuffer(0, 0, 0, 1, &client) == nullptr; }},
        {"No bands monitored, request to create PVF plot denied.",
         [&] { return session->openSwPlotBuffer(&pvf, &client) == nullptr; }},
        {"No bands monitored, request to create PVT plot denied.",
         [&] { return session->openSwPvtPlotBuffer(&pvt, &client) == nullptr; }},
        {"No bands monitored, request to create interferer stream denied.",
         [&] { return session->openInterfererBuffer(&client) == nullptr; }},
        {"No bands monitored, request to create channel summary buffer denied.",
         [&] { return session->openChannelSummaryBuffer(&client) == nullptr; }},
        {"No bands monitored, request to create device finder stream denied.",
         [&] { return session->openDeviceFinderBuffer(&finder, static_cast<kestor::DeviceType>(1), 5) == nullptr; }},
        {"No bands monitored, request to create Bss stream denied.",
         [&] { return session->openBssBuffer(&client) == nullptr; }},
        {"No bands monitored, request to create delay spread buffer denied.",
         [&] { return session->openDelaySpreadBuffer(3, &client) == nullptr; }},
        {"No device statistics, request to create device statistics buffer denied.",
         [&] { return session->openDeviceStatsBuffer(1, 0, 1, 60, 0, &client) == nullptr; }},
    };
    // logHas searches the whole log, not just the latest line. That works because the ten texts
    // differ, so an earlier case cannot satisfy a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(c.refused());
        EXPECT_TRUE(logHas(c.line));
    }
    // A map manager needs only a sensor, and refuses what the location engine cannot model.
    MapCallback mapCallback;
    MapManagerParams params;
    params.width = 30.0;
    params.height = 10.0;
    MapManagerObject* map = session->openMapManager(&params, &mapCallback);
    ASSERT_NE(map, nullptr);
    map->shutdown();
    params.width = 0.5;
    EXPECT_EQ(session->openMapManager(&params, &mapCallback), nullptr);
    EXPECT_EQ(session->openMapManager(&params, nullptr), nullptr);
    // These refusals show in the return value and the log but do not reach the client's callback,
    // unlike the stream limit in OnePvtStreamAtATime.
    EXPECT_EQ(client.count(), 0);
}

// Checks which source feeds a duty-cycle buffer. The interval the buffer reports gives the source
// away, as the requests and the aggregates are compared by their own intervals.
TEST_F(MonitoringTest, SmcBufferSourceFollowsTheSpanAndTheChannelsBand) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    // Read from the live request instead of being written as a number, so the table below follows
    // whatever interval the request has.
    const int requestInterval = session->bandList()->find(0)->dutyCycleRequest->sampleInterval();
    struct Case {
        int channel;
        std::int64_t span;
        int interval;
        int reportedChannel;
    };
    const Case cases[] = {
        {1, 14400, requestInterval, 1},             // the request up to 14400 s
        {1, 14401, kestor::SMC_AGGREGATES_INTERVAL, 1},  // the aggregates beyond
        {0, 600, requestInterval, 0},               // a band id as channel: the whole band
        {-2, 600, session->bandList()->find(-2)->dutyCycleRequest->sampleInterval(), -2},
        {16, 600, session->bandList()->find(-2)->dutyCycleRequest->sampleInterval(), 16},  // the RFID channel
    };
    // The first two cases differ by one second of span: 14400 s still reports the request's
    // interval, 14401 s the aggregates'. The reported channel must be the number asked for, even
    // when that is a band id such as -2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.span);
        CountingCallback listener;
        SmcPlotBuffer* buffer = session->openSmcPlotBuffer(c.channel, c.span, 0, &listener);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getInterval(), c.interval);
        EXPECT_EQ(buffer->getChannel(), c.reportedChannel);
        EXPECT_EQ(buffer->getSpan(), c.span);
        buffer->close();
    }

    // A channel no band holds: a line and the application is told.
    session->addChannel(17, 3000 * MHZ, 3010 * MHZ, u"Nowhere");
    // Channel 17 covers 3000 to 3010 MHz, between the 2.4 and 5 GHz bands. -3 is neither a
    // registered channel nor one of the band ids 0, -1 and -2.
    EXPECT_EQ(session->openSmcPlotBuffer(17, 60, 0, nullptr), nullptr);
    EXPECT_EQ(session->openSmcPlotBuffer(-3, 60, 0, nullptr), nullptr);
    EXPECT_TRUE(logHas("requested channel 17 not contained in band."));
    // Both opens passed a null callback, so the warnings are looked for at the session's own
    // callback; at least two are needed, one per refused open.
    EXPECT_TRUE(eventually([&] {
        const auto types = callback.types();
        return std::count(types.begin(), types.end(), kestor::NOTIFY_WARNING) >= 2;
    }));
}

// Compares a buffer over a whole band with one over its lower half, then tries keys and parameters
// that no request matches.
TEST_F(MonitoringTest, FftWindowsAndUnknownKeys) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    kestor::HardwareFftRequestImpl* request = session->hardwareFftRequest(-1, 0);
    ASSERT_NE(request, nullptr);
    // Widened to 64 bits before multiplying: an edge of 5150000 kHz is 5150000000 Hz, more than 32
    // bits can hold.
    const std::int64_t leftHz = std::int64_t{request->leftEdgeKHz()} * 1000;
    CountingCallback whole, half;
    // A stop equal to the start opens up to the band's right edge.
    RtFftPlotBuffer* toEdge = session->openRtFftPlotBuffer(-1, leftHz, leftHz, 0, &whole);
    // The middle of the band in Hz; edges of 5150 and 5850 MHz would give 5500 MHz.
    const std::int64_t middleHz = (leftHz + std::int64_t{request->rightEdgeKHz()} * 1000) / 2;
    RtFftPlotBuffer* lower = session->openRtFftPlotBuffer(-1, leftHz, middleHz, 0, &half);
    ASSERT_NE(toEdge, nullptr);
    ASSERT_NE(lower, nullptr);
    // Waiting for a point count above 0 matters, because the comparisons below would also hold if
    // both sides were still 0.
    ASSERT_TRUE(eventually([&] { return request->getNumPoints() > 0 && toEdge->getSweepCount() > 0; }));
    EXPECT_EQ(toEdge->getNumPoints(), request->getNumPoints());
    // Half the span should carry about half the points; the tolerance of 2 allows for rounding at
    // the window's ends.
    EXPECT_NEAR(lower->getNumPoints(), request->getNumPoints() / 2, 2);
    EXPECT_EQ(toEdge->getFftType(), 0);
    toEdge->close();
    lower->close();

    // Each pair has one valid half, so a lookup that checked the band alone or the type alone
    // would let some through: -3 and 1 are not monitored bands, while 3, 5 and -65535 are not
    // among the types 0, 1 and 2.
    for (const auto& [band, type] : {std::pair{-3, 1}, std::pair{0, 3}, std::pair{0, 5}, std::pair{1, 0}, std::pair{0, -65535}})
        EXPECT_EQ(session->openRtFftPlotBuffer(band, 0, 0, type, nullptr), nullptr) << band << " " << type;
    EXPECT_TRUE(logHas("Invalide bandId or type, request to create HW FFT stream denied."));

    SwPvfStreamParams pvf;
    pvf.bandId = -5;
    EXPECT_EQ(session->openSwPlotBuffer(&pvf, nullptr), nullptr);
    EXPECT_TRUE(logHas("Invalid bandId -5, request to create PVF plot denied."));
    SwPvtStreamParams pvt;
    pvt.bandId = 3;
    EXPECT_EQ(session->openSwPvtPlotBuffer(&pvt, nullptr), nullptr);
    EXPECT_TRUE(logHas("Invalid bandId 3, request to create PVT plot denied."));
    // Null parameters are refused with a null result as well.
    EXPECT_EQ(session->openSwPlotBuffer(nullptr, nullptr), nullptr);
}

// Holds one PvT stream open, expects a second to be refused, and expects the place to be free
// again after close().
TEST_F(MonitoringTest, OnePvtStreamAtATime) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    const SwPvtStreamParams params = channel6Trace();
    CountingCallback first, second;
    SwPvtPlotBuffer* open = session->openSwPvtPlotBuffer(&params, &first);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(session->openSoftwareStreamCount(), 1);
    // The second caller hears why before it gets null.
    EXPECT_EQ(session->openSwPvtPlotBuffer(&params, &second), nullptr);
    // Exactly one notification, so the refused caller gets the error once and no sweep data.
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(second.lastType(), kestor::NOTIFY_ERROR);
    EXPECT_EQ(second.lastText(), u"Max Stream Limit Reached of 1 PvT stream");
    // Closing takes the stream count from 1 to 0, and that is what lets the next open succeed.
    open->close();
    EXPECT_EQ(session->openSoftwareStreamCount(), 0);
    SwPvtPlotBuffer* again = session->openSwPvtPlotBuffer(&params, &second);
    ASSERT_NE(again, nullptr);
    again->close();
}

// A category added after a network was seen must show on that network in the next copy.
TEST_F(MonitoringTest, NetworkCategoriesReclassifyTheNetworksSeen) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    CountingCallback listener;
    BssBuffer* bss = session->openBssBuffer(&listener);
    ASSERT_NE(bss, nullptr);
    std::vector<Bss> seen(64);
    ASSERT_TRUE(eventually([&] {
        // Back to 64 rows before every copy: the previous round shrank the vector to the rows it
        // got, and cpyBss is told there is room for 64.
        seen.resize(64);
        seen.resize(static_cast<std::size_t>(bss->cpyBss(seen.data(), 64)));
        return std::any_of(seen.begin(), seen.end(), [](const Bss& b) { return b.active == 1 && b.flagA == 0; });
    }));
    // The search cannot come up empty, because the wait ended on this same condition over this
    // same vector.
    const Bss target = *std::find_if(seen.begin(), seen.end(), [](const Bss& b) { return b.active == 1 && b.flagA == 0; });
    const NetworkCategory known(target.geigerId(), -7);
    session->addNetworkCategories(&known, 1);
    std::vector<Bss> after(64);
    // Copied straight after the call without waiting, so the new category has to be in force when
    // addNetworkCategories returns.
    after.resize(static_cast<std::size_t>(bss->cpyBss(after.data(), 64)));
    // Matched by unique id, because the network need not be at the same row in the second copy.
    const auto same = std::find_if(after.begin(), after.end(), [&](const Bss& b) { return b.uniqueId() == target.uniqueId(); });
    ASSERT_NE(same, after.end());
    EXPECT_EQ(same->category, -7);
    bss->close();
}

}  // namespace
}  // namespace kestortest
