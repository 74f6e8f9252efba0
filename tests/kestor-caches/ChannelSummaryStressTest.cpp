#include "CacheFakes.h"
#include "RequestCacheFixture.h"

#include "caches/ChannelSummaryBufferImpl.h"
#include "caches/ChannelSummaryCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace cachestest;

namespace {

// A source whose delivery holds its own lock while it calls the cache, as the real requests
// do; closing it takes that lock too.
class LockingInterferers final : public InterfererBuffer {
public:
    void close() override {
        std::lock_guard guard(mutex);
        open = false;
    }
    kestor::StreamStatus status() override { return static_cast<kestor::StreamStatus>(2); }
    int size() override { return 1; }
    void disable() override {}
    int cpyInterferers(Interferer* out, int max) override {
        if (max > 0)
            out[0] = makeInterferer(MICROWAVE, 1, {1, 6});
        return max > 0 ? 1 : 0;
    }
    int getInterfererCount() override { return 1; }
    int cpyAllInterferers(Interferer* out, int max) override { return cpyInterferers(out, max); }
    int getAllInterfererCount() override { return 1; }
    void deliver(NotificationCallback* callback) {
        std::lock_guard guard(mutex);
        if (open)
            callback->notify();
    }
    std::recursive_mutex mutex;
    bool open = true;
};

class StressSession : public CacheSession {
public:
    InterfererBuffer* openInterfererBuffer(NotificationCallback* callback) override {
        interfererCallback = callback;
        return &locking;
    }
    LockingInterferers locking;
};

// Copies from two threads, disables the cache while they run, then raises stop (which may
// end the test's other threads too) and joins them.
void copyWhileDisabling(kestor::ChannelSummaryCache& cache, std::atomic<bool>& stop) {
    auto copier = [&] {
        ChannelSummary summaries[16];
        ChannelCatagorySummary rows[16];
        while (!stop) {
            cache.cpyChannelSummaries(summaries, 16);
            cache.cpyCategorySummaries(rows, 16);
        }
    };
    std::thread copyA(copier);
    std::thread copyB(copier);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    cache.disable();
    stop = true;
    copyA.join();
    copyB.join();
}

TEST(ChannelSummaryStress, DeliveriesCopiesAndDisableAtOnce) {
    for (int round = 0; round < 20; ++round) {
        StressSession session;
        kestor::ChannelSummaryCache::SmcBufferMap smc;
        auto* cache = new kestor::ChannelSummaryCache(&smc, &session);
        NotificationCallback* callback = session.interfererCallback;
        std::atomic<bool> stop{false};
        std::thread delivery([&] {
            while (!stop)
                session.locking.deliver(callback);
        });
        copyWhileDisabling(*cache, stop);
        delivery.join();
        EXPECT_FALSE(session.locking.open);
        cache->close();
    }
}

// The real 802.11 request feeding from its stream's thread: each event walks the active
// records under the request's lock, then the cache's, while two threads copy and the cache
// closes the request's buffer.
TEST(ChannelSummaryStress, RequestWalksWhileCopiesAndDisableRun) {
    eventstest::FakeLinks links;
    links.addWifiChannels();
    eventstest::FakeSarn sarn;
    sarn.feed = [](SarnStreamRequest* target, int index) -> StreamMsg* {
        auto* e = new Wifi802EventData(
            wifiEvent(static_cast<std::uint32_t>(index % 3 + 1), static_cast<std::uint8_t>(index / 3 % 30),
                      1 + index % 11, -60.0f, 1000 + index));
        e->request = target;
        return e;
    };
    for (int round = 0; round < 10; ++round) {
        auto* request = new kestor::Wifi802RequestImpl(links, &sarn, nullptr, ChannelMap{});
        RequestSession session(links.channels);
        session.request = request;
        kestor::ChannelSummaryCache::SmcBufferMap smc;
        auto* cache = new kestor::ChannelSummaryCache(&smc, &session);
        std::atomic<bool> stop{false};
        copyWhileDisabling(*cache, stop);
        cache->close();
        delete request;  // closes the stream: the feeder is joined
    }
    EXPECT_EQ(sarn.closes, sarn.opened);
}

}  // namespace
