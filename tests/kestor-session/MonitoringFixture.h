#pragma once
// Sessions that monitor the stand-in's three bands with the console's channels defined, and
// the callbacks the buffers are given.

#include "KestorFixture.h"

#include "caches/DeviceStatsCache.h"

#include <Kestor/KestorSweeps.h>

#include <atomic>
#include <chrono>
#include <string>

namespace kestortest {

constexpr std::int64_t MHZ = 1000000;
inline const kestor::RfRange WIFI_24(2400 * MHZ, 2483500000, nullptr);
inline const kestor::RfRange WIFI_5(5150 * MHZ, 5850 * MHZ, nullptr);
inline const kestor::RfRange RFID_900(902 * MHZ, 928 * MHZ, nullptr);

// Counts its notifications and keeps the last text.
class CountingCallback : public NotificationCallback {
public:
    void notify() override {
        std::lock_guard guard(mutex_);
        ++count_;
        lastType_ = type;
        lastText_ = msg;
    }
    int count() {
        std::lock_guard guard(mutex_);
        return count_;
    }
    int lastType() {
        std::lock_guard guard(mutex_);
        return lastType_;
    }
    std::u16string lastText() {
        std::lock_guard guard(mutex_);
        return lastText_;
    }

private:
    std::mutex mutex_;
    int count_ = 0;
    int lastType_ = 0;
    std::u16string lastText_;
};

class FinderCallback final : public DeviceFinderCallback {
public:
    void notify() override { ++notified; }
    void streamClosed() override {}
    std::atomic<int> notified{0};
};

class MapCallback final : public MapManagerCallback {
public:
    void notify() override {}
    void readingProgress(int) override {}
    void readingDone(int, bool) override {}
};

// A PvF and a PvT stream around channel 6 of the 2.4 GHz band.
inline SwPvfStreamParams channel6Spectrum() {
    SwPvfStreamParams params;
    params.bandId = 0;
    params.centerKHz = 2437000;
    params.spanKHz = 40000;
    params.numPoints = 128;
    params.levelSelector = 1;
    return params;
}
inline SwPvtStreamParams channel6Trace() {
    SwPvtStreamParams params;
    params.bandId = 0;
    params.centerKHz = 2437000;
    params.sweepUsecs = 2000;
    params.numPoints = 50;
    params.resolutionHz = 100000;
    return params;
}

// Writes one count into the session's device statistics cache.
inline void addDeviceTally(KestorImpl& session, int time, int id, int category, int count) {
    kestor::TallyMap tally;
    tally.add(time, id, category, count);
    session.deviceStatsCache()->addTally(tally);
}

class MonitoringTest : public KestorTest {
protected:
    // Wi-Fi channels 1-11 (ids 1-11), 36-48 (ids 12-15) and one RFID channel at 915 MHz (id
    // 16), each registered with a number equal to its id, as the console does.
    static void addChannels(Kestor& session) {
        int id = 0;
        const auto add = [&](std::int64_t centreMHz, std::int64_t halfMHz) {
            ++id;
            session.addChannel(id, (centreMHz - halfMHz) * MHZ, (centreMHz + halfMHz) * MHZ, u"");
        };
        for (int n = 1; n <= 11; ++n)
            add(2407 + 5 * n, 11);
        for (int n = 36; n <= 48; n += 4)
            add(5000 + 5 * n, 10);
        add(915, 1);
    }

    // A live session (freed by the fixture) monitoring all three bands: 0 is 2.4 GHz, -1 is
    // 5 GHz, -2 is 900 MHz, at a stand-in run with standInOptions. taskPeriod: how often the
    // maintenance thread runs the tasks.
    KestorImpl* monitoringAll(RecordingCallback& callback,
                              std::chrono::milliseconds taskPeriod = std::chrono::milliseconds(15000)) {
        writeShortAqInterval();
        startStandIn(standInOptions);
        KestorImpl* session = startedSession(callback);
        session->setMaintenancePeriod(taskPeriod);
        addChannels(*session);
        const kestor::RfRange ranges[] = {WIFI_24, WIFI_5, RFID_900};
        EXPECT_TRUE(session->monitorBands(ranges, 3));
        return session;
    }

    bool logHas(const std::string& line) { return install.readLogs().find(line) != std::string::npos; }

    // Every radio, with transmitters that come and go within seconds; a test that measures one
    // of them alone silences the rest or keeps them put.
    brevind::Options standInOptions = [] {
        brevind::Options options = testcommon::everyRadioOptions();
        options.churnSecs = 3;
        return options;
    }();
};

}  // namespace kestortest
