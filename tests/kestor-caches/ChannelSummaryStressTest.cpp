#include "CacheFakes.h"

#include "caches/ChannelSummaryBufferImpl.h"
#include "caches/ChannelSummaryCache.h"

#include <gtest/gtest.h>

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
        auto copier = [&] {
            ChannelSummary summaries[8];
            ChannelCatagorySummary rows[8];
            while (!stop) {
                cache->cpyChannelSummaries(summaries, 8);
                cache->cpyCategorySummaries(rows, 8);
            }
        };
        std::thread copyA(copier);
        std::thread copyB(copier);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cache->disable();
        stop = true;
        delivery.join();
        copyA.join();
        copyB.join();
        EXPECT_FALSE(session.locking.open);
        cache->close();
    }
}

}  // namespace
