#include "CacheFakes.h"

#include "common/ProcessThreads.h"
#include "common/StandInRunner.h"

#include "caches/DeviceStatsBufferImpl.h"
#include "caches/DeviceStatsCache.h"
#include "caches/DeviceTallyTask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>

using namespace cachestest;
using kestor::deviceStatsKey;
using kestor::DeviceStatsBufferImpl;
using kestor::DeviceStatsCache;
using kestor::DeviceTallyTask;
using kestor::TallyMap;

namespace {

constexpr int T0 = 1700000000;

// Values of a cache's points per key, as lastStats sums them over all time.
int total(DeviceStatsCache& cache, int id, int category) {
    DeviceStats out;
    cache.lastStats(0, id, category, 0, T0 + 100000, &out);
    return out.value;
}

void post(DeviceStatsCache& cache, int id, int category, std::vector<std::pair<int, int>> timesAndValues) {
    for (auto [time, value] : timesAndValues) {
        TallyMap m;
        m.add(time, id, category, value);
        cache.addTally(m);
    }
}

TEST(DeviceStatsCacheTest, BucketsAndAggregates) {
    CacheSession session;
    session.now = T0;
    DeviceStatsCache cache(&session, DeviceStatsCache::DAY_SECONDS);
    // Bucket (T0-1000, T0-700]: 1, 2 and 2 with the last on the bucket's end; then nothing.
    post(cache, 6, -6, {{T0 - 1000, 1}, {T0 - 800, 2}, {T0 - 700, 2}, {T0 - 50, 9}});
    struct Case {
        int kind;
        std::vector<int> values;
    } cases[] = {
        {0, {2, 0, 0, 9}},  // rounded mean (5 + 1) / 3
        {1, {2, 0, 0, 9}},  // maximum: an empty bucket gives 0, not -1
        {2, {1, 0, 0, 9}},  // minimum
    };
    for (const Case& c : cases) {
        DeviceStats out[8];
        ASSERT_EQ(cache.cpyDeviceStats(out, c.kind, 6, -6, T0 - 1000, T0, 300, 8), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i].value, c.values[static_cast<std::size_t>(i)]) << "kind " << c.kind << " bucket " << i;
        EXPECT_EQ(out[3].time, T0);  // the last bucket is 100 s long and ends now
        EXPECT_EQ(out[0].time, T0 - 700);
    }
    DeviceStats out[2];
    EXPECT_EQ(cache.cpyDeviceStats(out, 1, 7, -6, T0 - 1000, T0, 300, 2), 2);  // unknown key, capped at max
    EXPECT_EQ(out[0].value, 0);
    EXPECT_EQ(cache.cpyDeviceStats(out, 1, 6, -6, T0 - 1000, T0, 0, 2), 0);
}

// A week-long live session keeps a day of points per key and no more: the tally every 15 s
// fills the day once, then each new point pushes the oldest out.
TEST(DeviceStatsCacheTest, KeepsADayOfTalliesAndNoMore) {
    CacheSession session;
    DeviceStatsCache cache(&session, DeviceStatsCache::DAY_SECONDS);
    constexpr int kTallySeconds = 15;
    constexpr std::size_t kDayOfPoints = DeviceStatsCache::DAY_SECONDS / kTallySeconds + 1;
    std::size_t fullAt = 0;
    for (int t = T0; t <= T0 + DeviceStatsCache::DAY_SECONDS + 7200; t += kTallySeconds) {
        session.now = t;
        post(cache, 6, -100, {{t, 1}});
        if (fullAt == 0 && cache.pointCount() == kDayOfPoints)
            fullAt = static_cast<std::size_t>(t - T0);
        ASSERT_LE(cache.pointCount(), kDayOfPoints) << t - T0;
    }
    EXPECT_EQ(fullAt, static_cast<std::size_t>(DeviceStatsCache::DAY_SECONDS));
    EXPECT_EQ(cache.pointCount(), kDayOfPoints);
}

TEST(DeviceStatsCacheTest, SaveRestoreKeepsSignedKeyOrderAndRefusesBadCounts) {
    CacheSession session;
    session.now = T0;
    DeviceStatsCache cache(&session, DeviceStatsCache::DAY_SECONDS);
    post(cache, -1, -100, {{T0 - 10, 4}});
    post(cache, 6, -6, {{T0 - 20, 1}, {T0 - 10, 3}});
    std::FILE* f = std::tmpfile();
    cache.save(f);
    std::rewind(f);
    std::uint32_t header[2];
    std::int64_t firstKey = 0;
    ASSERT_EQ(std::fread(header, 4, 2, f), 2u);
    ASSERT_EQ(std::fread(&firstKey, 8, 1, f), 1u);
    EXPECT_EQ(header[0], 86400u);
    EXPECT_EQ(header[1], 2u);
    EXPECT_EQ(firstKey, deviceStatsKey(-1, -100));  // the band's key is negative: first
    std::rewind(f);
    DeviceStatsCache restored(&session, DeviceStatsCache::DAY_SECONDS);
    restored.restore(f, 1, 18);
    EXPECT_EQ(restored.pointCount(), 3u);
    EXPECT_EQ(total(restored, 6, -6), 2);
    EXPECT_EQ(total(restored, -1, -100), 4);
    std::fclose(f);

    f = std::tmpfile();
    const std::uint32_t bad[2] = {86400, 0x7FFFFFFF};
    std::fwrite(bad, 4, 2, f);
    std::rewind(f);
    restored.restore(f, 1, 18);
    EXPECT_EQ(restored.pointCount(), 0u);
    std::fclose(f);
}

class TallyTest : public ::testing::Test {
protected:
    TallyTest() : cache(&session, DeviceStatsCache::DAY_SECONDS) { session.now = T0; }
    // Channels 1, 2 and 6 lie in band -1.
    static int band(int channel) { return channel <= 14 ? -1 : -1000; }
    CacheSession session;
    DeviceStatsCache cache;
};

TEST_F(TallyTest, CountsBssAndInterferersPerChannelAndBand) {
    Bss retired = makeBss(6, -6, -40.0f);
    retired.active = 2;
    session.bss.records = {makeBss(6, -6, -50.0f), retired};
    Interferer three = makeInterferer(MICROWAVE, 1, {1, 2});
    three.transmitterCount = 3;
    session.interferers.records = {three};
    auto* task = new DeviceTallyTask(&session, &cache, &TallyTest::band);
    task->run(T0);  // the first run after construction is skipped
    EXPECT_EQ(cache.pointCount(), 0u);
    task->run(T0);
    struct Case {
        int id, category, value;
    } cases[] = {
        {6, -6, 1}, {6, -100, 1}, {-1, -6, 1},
        {1, 1, 3}, {2, 1, 3}, {1, -100, 3}, {2, -100, 3},
        {-1, 1, 3},  // the band once per interferer
    };
    for (const Case& c : cases)
        EXPECT_EQ(total(cache, c.id, c.category), c.value) << c.id << "/" << c.category;
    // The band total: BSSs, then interferers plus the BSSs of the same run, as two points.
    DeviceStats points[2];
    ASSERT_EQ(cache.cpyDeviceStats(points, 1, -1, -100, T0 - 1, T0, 1, 2), 1);
    EXPECT_EQ(points[0].value, 4);  // max of 1 (BSS) and 3 + 1 (interferers plus BSS)
    task->release();
    EXPECT_TRUE(session.bss.closed);
    EXPECT_TRUE(session.interferers.closed);
    EXPECT_TRUE(cache.isTallyUnavailable());
}

TEST_F(TallyTest, RetriesWhenTheInterfererBufferCannotBeOpened) {
    class NoInterferers : public CacheSession {
    public:
        InterfererBuffer* openInterfererBuffer(NotificationCallback*) override { return opened ? &interferers : nullptr; }
        bool opened = false;
    } noInterferers;
    DeviceStatsCache local(&noInterferers, DeviceStatsCache::DAY_SECONDS);
    auto* task = new DeviceTallyTask(&noInterferers, &local, &TallyTest::band);
    EXPECT_TRUE(local.isTallyUnavailable());
    task->reset(T0);
    noInterferers.opened = true;
    task->run(T0);
    EXPECT_FALSE(local.isTallyUnavailable());
    task->release();
}

// A session monitoring only 900 MHz has no Wi-Fi request, so no BSS buffer: its readers are
// still counted, with no networks.
TEST_F(TallyTest, WithoutABssBufferInterferersAreStillCounted) {
    constexpr int RFID_READER = 60;
    constexpr int RFID_CHANNEL = 16;
    constexpr int RFID_BAND = -2;
    class RfidOnly : public CacheSession {
    public:
        BssBuffer* openBssBuffer(NotificationCallback*) override {
            ++bssRequests;
            return nullptr;
        }
        int bssRequests = 0;
    } rfidOnly;
    rfidOnly.now = T0;
    Interferer readers = makeInterferer(RFID_READER, 60, {RFID_CHANNEL});
    readers.transmitterCount = 2;
    rfidOnly.interferers.records = {readers};
    DeviceStatsCache local(&rfidOnly, DeviceStatsCache::DAY_SECONDS);
    auto* task = new DeviceTallyTask(&rfidOnly, &local, [](int channel) { return channel == RFID_CHANNEL ? RFID_BAND : -1000; });
    task->reset(T0);
    task->run(T0);
    task->run(T0 + 15);
    EXPECT_FALSE(local.isTallyUnavailable());
    struct Case {
        int id, category, value;
    } cases[] = {
        {RFID_CHANNEL, 60, 2}, {RFID_CHANNEL, -100, 2}, {RFID_BAND, 60, 2}, {RFID_BAND, -100, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(total(local, c.id, c.category), c.value) << c.id << "/" << c.category;
    // Four keys, one point each per run: the missing networks post nothing.
    EXPECT_EQ(local.pointCount(), 8u);
    EXPECT_GE(rfidOnly.bssRequests, 2);  // asked again each run, in case Wi-Fi appears
    task->release();
    EXPECT_TRUE(rfidOnly.interferers.closed);
    EXPECT_TRUE(local.isTallyUnavailable());
}

class WaitingListener final : public NotificationCallback {
public:
    void notify() override {
        std::lock_guard guard(mutex);
        seen = *reinterpret_cast<const DeviceStats*>(word1);
        ++count;
        changed.notify_all();
    }
    bool waitFor(int n, std::chrono::milliseconds limit) {
        std::unique_lock guard(mutex);
        return changed.wait_for(guard, limit, [&] { return count >= n; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    DeviceStats seen;
};

TEST_F(TallyTest, BufferNotifiesEveryIntervalButNotWhenTheClockStands) {
    post(cache, 6, -100, {{T0 - 1, 2}, {T0, 5}});
    WaitingListener listener;
    auto* buffer = new DeviceStatsBufferImpl(&session, &cache, 6, -100, 1, 3600, 1, &listener);
    EXPECT_EQ(buffer->getPointCount(), 3600);
    ASSERT_TRUE(listener.waitFor(1, std::chrono::seconds(5)));
    EXPECT_EQ(listener.seen.value, 5);
    EXPECT_EQ(listener.seen.time, T0);
    EXPECT_EQ(buffer->status(), 2);
    EXPECT_EQ(buffer->lastTime(), T0);
    // The clock stands still (a paused play-back): no new notification.
    EXPECT_FALSE(listener.waitFor(2, std::chrono::milliseconds(1300)));
    session.now = T0 + 1;
    ASSERT_TRUE(listener.waitFor(2, std::chrono::seconds(5)));
    DeviceStats out[4000];
    EXPECT_GE(buffer->cpyDeviceStats(out, 4000), 3600);
    buffer->disable();
    EXPECT_EQ(buffer->status(), 1);
    EXPECT_EQ(buffer->cpyDeviceStats(out, 4000), 0);
    buffer->close();
}

TEST_F(TallyTest, BuffersThatCannotPoll) {
    struct Case {
        DeviceStatsCache* cache;
        int interval, span, points;
    } cases[] = {
        {nullptr, 900, 3600, 4},
        {&cache, 0, 3600, 0},
        {&cache, 900, 3600, 4},  // a valid one, stopped by close at once
        {&cache, 300, 1000, 3},
    };
    for (const Case& c : cases) {
        auto* buffer = new DeviceStatsBufferImpl(&session, c.cache, 6, -100, c.interval, c.span, 0, nullptr);
        EXPECT_EQ(buffer->getPointCount(), c.points) << c.interval << "/" << c.span;
        EXPECT_EQ(buffer->status(), c.cache == nullptr || c.interval < 1 ? 1 : 0);
        buffer->close();
    }
}

TEST_F(TallyTest, BuffersOpenedAndClosedInALoop) {
    // Each buffer runs its poller while it lives, and neither a disable nor a close leaves one
    // behind.
    const std::size_t threadsBefore = testcommon::processThreadCount();
    for (int i = 0; i < 200; ++i) {
        auto* buffer = new DeviceStatsBufferImpl(&session, &cache, i, -100, 1, 60, 0, nullptr);
        ASSERT_EQ(buffer->status(), 0) << i;
        ASSERT_EQ(buffer->getPointCount(), 60) << i;
        ASSERT_EQ(testcommon::processThreadCount(), threadsBefore + 1) << i;
        if (i % 2 == 0) {
            buffer->disable();
            EXPECT_EQ(buffer->getPointCount(), 60) << i;
        }
        buffer->close();
        // A joined thread may linger in /proc for a moment.
        ASSERT_TRUE(testcommon::eventually([&] { return testcommon::processThreadCount() == threadsBefore; }, std::chrono::seconds(5)))
            << i;
    }
}

}  // namespace
