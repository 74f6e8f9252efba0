#pragma once
// One key's device statistics for the console: buckets of an interval over a span, and a
// poller thread that computes the last interval's value and says "data available" each
// interval.
#include <Kestor/Kestor.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kestor {

class DeviceStatsCache;

class DeviceStatsBufferImpl : public DeviceStatsBuffer {
public:
    DeviceStatsBufferImpl(Kestor* session, DeviceStatsCache* cache, int channel, int category, int intervalSecs,
                          int spanSecs, int statKind, NotificationCallback* callback);
    ~DeviceStatsBufferImpl() override;
    DeviceStatsBufferImpl(const DeviceStatsBufferImpl&) = delete;
    DeviceStatsBufferImpl& operator=(const DeviceStatsBufferImpl&) = delete;

    int cpyDeviceStats(DeviceStats* out, int max) override;
    DeviceStats* getLastDeviceStats(DeviceStats* out) override;
    int getPointCount() override;
    int getChannel() override { return channel_; }
    int getCategory() override { return category_; }
    int getInterval() override { return intervalSecs_; }
    int lastTime();

    void close() override { delete this; }
    StreamStatus status() override;
    int size() override { return getPointCount(); }
    // Stops and joins the poller and forgets the cache: the buffer may outlive it.
    void disable() override;

private:
    void poll();
    void stopPoller();

    std::mutex lock_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread poller_;
    int state_ = 0;
    NotificationCallback* callback_;
    DeviceStats last_;
    int statKind_;
    DeviceStatsCache* cache_;
    Kestor* session_;
    int channel_;
    int category_;
    int intervalSecs_;
    int spanSecs_;
};

}  // namespace kestor
