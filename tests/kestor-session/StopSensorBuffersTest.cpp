// Buffers of every kind left open while the sensor stops and the session ends: each is
// disabled first, then answers "not open" and nothing, and closes cleanly later (ASan reports
// any use of what the session freed, LeakSanitizer anything left behind).
#include "MonitoringFixture.h"

#include "session/ModuleState.h"

#include <vector>

namespace kestortest {
namespace {

using testcommon::eventually;

// One of each kind, opened on a monitoring session.
struct OpenBuffers {
    // One each: a notifier writes into its callback's fields, and the buffers notify on
    // different threads.
    CountingCallback smcCallback, aggregatesCallback, fftCallback, pvfCallback, pvtCallback, interfererCallback,
        summaryCallback, bssCallback, statsCallback, spreadCallback;
    FinderCallback finder;
    MapCallback mapCallback;
    SmcPlotBuffer* smc = nullptr;
    SmcPlotBuffer* aggregates = nullptr;
    RtFftPlotBuffer* fft = nullptr;
    SwPlotBuffer* pvf = nullptr;
    SwPvtPlotBuffer* pvt = nullptr;
    InterfererBuffer* interferers = nullptr;
    ChannelSummaryBuffer* summary = nullptr;
    // Not set by open(): the finder needs the instance id of an interferer already seen, so
    // openAll fills it in later.
    DeviceFinderBuffer* found = nullptr;
    BssBuffer* bss = nullptr;
    DeviceStatsBuffer* stats = nullptr;
    DelaySpreadBuffer* spread = nullptr;
    MapManagerObject* map = nullptr;

    // Opens every kind but the device finder. The callbacks are members of this struct, so it has
    // to outlive the buffers that notify them.
    void open(Kestor& session) {
        smc = session.openSmcPlotBuffer(1, 600, 0, &smcCallback);
        aggregates = session.openSmcPlotBuffer(0, 86400, 0, &aggregatesCallback);
        fft = session.openRtFftPlotBuffer(0, 0, 0, 1, &fftCallback);
        const SwPvfStreamParams pvfParams = channel6Spectrum();
        pvf = session.openSwPlotBuffer(&pvfParams, &pvfCallback);
        const SwPvtStreamParams pvtParams = channel6Trace();
        pvt = session.openSwPvtPlotBuffer(&pvtParams, &pvtCallback);
        interferers = session.openInterfererBuffer(&interfererCallback);
        summary = session.openChannelSummaryBuffer(&summaryCallback);
        bss = session.openBssBuffer(&bssCallback);
        stats = session.openDeviceStatsBuffer(0, 0, 1, 60, 0, &statsCallback);
        spread = session.openDelaySpreadBuffer(1, &spreadCallback);
        MapManagerParams params;
        params.width = 20.0;
        params.height = 20.0;
        params.units = 1;
        map = session.openMapManager(&params, &mapCallback);
    }

    // The ten buffers that share the KestorStream base. The channel summary and the delay spread
    // do not appear here, so each of the other methods handles them by name.
    std::vector<KestorStream*> streams() const {
        return {smc, aggregates, fft, pvf, pvt, interferers, found, bss, stats, map};
    }
    // Converting a null pointer to its base class gives null again, so a buffer that failed to
    // open is still seen through streams(). As the finder is in the list, this is false until
    // openAll has opened it.
    bool allOpen() const {
        for (KestorStream* stream : streams())
            if (stream == nullptr)
                return false;
        return summary != nullptr && spread != nullptr;
    }

    // What a disabled buffer answers.
    void expectDisabled() {
        // Runs after the stop and again after the session has ended, so the buffer objects must
        // stay usable without their session until closeAll.
        for (KestorStream* stream : streams()) {
            EXPECT_EQ(stream->status(), kestor::STREAM_NOT_OPEN);
            EXPECT_EQ(stream->size(), 0);
        }
        // Each copy below offers room for eight records, so a result of 0 means that the buffer
        // had nothing to give, not that nothing would fit.
        SmcAqStats points[8];
        EXPECT_EQ(smc->cpyRange(points, 8), 0);
        FftSweep sweep(1);
        EXPECT_EQ(fft->cpyLastSweep(&sweep), 0);
        SoftSweep soft;
        EXPECT_EQ(pvf->cpySweep(&soft), 0);
        EXPECT_EQ(pvt->cpySweep(&soft), 0);
        Interferer records[8];
        EXPECT_EQ(interferers->cpyAllInterferers(records, 8), 0);
        ChannelSummary rows[8];
        EXPECT_EQ(summary->cpyChannelSummaries(rows, 8), 0);
        EXPECT_EQ(summary->getCategorySummaryCount(), 0);
        DeviceTxValue values[8];
        EXPECT_EQ(found->cpyDeviceTxValues(values, 8), 0);
        EXPECT_FALSE(found->resetDeviceTxValues());
        Bss networks[8];
        EXPECT_EQ(bss->cpyBss(networks, 8), 0);
        DeviceStats counts[8];
        EXPECT_EQ(stats->cpyDeviceStats(counts, 8), 0);
        DelaySpread reading;
        EXPECT_FALSE(spread->getDelaySpread(&reading));
        // The delay spread buffer is outside the streams() loop, so its own isOpen() takes the
        // place of the status check.
        EXPECT_FALSE(spread->isOpen());
        EXPECT_FALSE(map->addDevice(1));
        int across = 1, down = 1;
        float spacing = 0.0f;
        EXPECT_FALSE(map->getGrid(&across, &down, &spacing));
    }

    void closeAll() {
        // The casts give the braced list one element type; with pointers to different classes the
        // loop would not compile. streams() cannot be used here, because it includes the map,
        // which ends with shutdown() and not with close().
        for (KestorStream* stream : {static_cast<KestorStream*>(smc), static_cast<KestorStream*>(aggregates),
                                     static_cast<KestorStream*>(fft), static_cast<KestorStream*>(pvf),
                                     static_cast<KestorStream*>(pvt), static_cast<KestorStream*>(interferers),
                                     static_cast<KestorStream*>(found), static_cast<KestorStream*>(bss),
                                     static_cast<KestorStream*>(stats)})
            stream->close();
        summary->close();
        // The delay spread buffer is deleted outright and its pointer is not reset, so closeAll
        // may run only once for a set of buffers.
        delete spread;
        map->shutdown();
    }
};

class StopSensorBuffersTest : public MonitoringTest {
protected:
    // Every kind open, the device finder on a scene interferer; with waitForData, until
    // messages flow into the sweep, network and duty-cycle buffers.
    void openAll(Kestor& session, OpenBuffers& buffers, bool waitForData = true) {
        // The interferer buffer has to be open before the finder, since the finder's target is
        // picked from its records.
        buffers.open(session);
        ASSERT_NE(buffers.interferers, nullptr);
        std::vector<Interferer> records;
        // Each attempt makes room for 50 records, cuts the vector to the number copied and drops
        // those with instance id 0, which cannot name a target. With 3 copied and one of them 0,
        // two remain and the wait ends; with none left it tries again.
        ASSERT_TRUE(eventually([&] {
            records.resize(50);
            records.resize(static_cast<std::size_t>(buffers.interferers->cpyInterferers(records.data(), 50)));
            std::erase_if(records, [](const Interferer& r) { return r.instanceId == 0; });
            return !records.empty();
        }));
        buffers.found = session.openDeviceFinderBuffer(&buffers.finder, static_cast<kestor::DeviceType>(1),
                                                       records.front().instanceId);
        // Checked only now, because the finder counts among the open buffers.
        ASSERT_TRUE(buffers.allOpen());
        if (!waitForData)
            return;
        SoftSweep soft;
        // All four buffers must have data in the same attempt. Otherwise the later check for empty
        // answers could pass on buffers that had never received anything.
        ASSERT_TRUE(eventually([&] {
            return buffers.pvf->cpySweep(&soft) > 0 && buffers.fft->getSweepCount() > 0 &&
                   buffers.bss->getBssCount() > 0 && buffers.smc->size() > 0;
        }));
    }
};

// Closes in the hardest order: the sensor stops, the session ends, and only then are the buffers
// closed. The answers are checked at both stages, as ending the session must not change them.
TEST_F(StopSensorBuffersTest, EveryBufferIsDisabledByStopSensorAndClosesAfterTheSessionEnded) {
    RecordingCallback callback;
    KestorImpl* session = monitoringAll(callback);
    OpenBuffers buffers;
    openAll(*session, buffers);

    session->stopSensor();
    // Nothing has been closed yet, so the count falls to 0 only because the stop makes the session
    // let go of its buffers.
    EXPECT_EQ(session->openBufferCount(), 0u);
    buffers.expectDisabled();

    shutdownKestor(session);
    buffers.expectDisabled();
    buffers.closeAll();
}

// Three rounds with different orders: round 0 waits for data and closes after the session's end,
// round 1 also closes and reopens two buffers while the sensor runs, and round 2 closes before the
// session ends.
TEST_F(StopSensorBuffersTest, SessionRoundsLeaveNothingOpen) {
    RecordingCallback callback;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        KestorImpl* session = nullptr;
        if (round == 0) {
            session = monitoringAll(callback);
        } else {
            // Later rounds go through the steps singly: start the session, add the channels,
            // monitor the three ranges.
            session = startedSession(callback);
            addChannels(*session);
            const kestor::RfRange ranges[] = {WIFI_24, WIFI_5, RFID_900};
            ASSERT_TRUE(session->monitorBands(ranges, 3));
        }
        EXPECT_EQ(session->getStatus(), 5);
        // A new set for each round, so every buffer has fresh callbacks; they go at the end of the
        // round, after closeAll in either branch.
        OpenBuffers buffers;
        openAll(*session, buffers, round == 0);
        // Some closed while the sensor runs, the rest after it stopped.
        if (round == 1) {
            buffers.smc->close();
            buffers.summary->close();
            // The new buffers take over the pointers of the closed ones, so closeAll does not
            // close the old ones twice. Their callbacks can be used again because the buffers that
            // notified them are closed.
            buffers.smc = session->openSmcPlotBuffer(2, 60, 0, &buffers.smcCallback);
            buffers.summary = session->openChannelSummaryBuffer(&buffers.summaryCallback);
        }
        session->stopSensor();
        EXPECT_EQ(session->openBufferCount(), 0u);
        EXPECT_EQ(session->getStatus(), 2);
        // Both orders must work: closing buffers of a stopped session that still exists, and
        // closing them after it has ended.
        if (round == 2) {
            buffers.closeAll();
            shutdownKestor(session);
        } else {
            shutdownKestor(session);
            buffers.closeAll();
        }
    }
}

}  // namespace
}  // namespace kestortest
