#pragma once
// Every device count point of the last day, one window per key, for the console's device
// charts; saved into recordings and restored in play-back.
#include "caches/DeviceStatsKeys.h"
#include "streams/CacheStatsWindow.h"
#include "streams/ServerStream.h"
#include "streams/StatKinds.h"

#include <Kestor/RecordedStreams.h>

#include <map>
#include <memory>
#include <mutex>

namespace kestor {

class DeviceStatsCache : public ServerStream {
public:
    static constexpr std::uint32_t STREAM_KEY = DEVICE_STATS_STREAM_KEY;
    static constexpr int DAY_SECONDS = 86400;
    using Window = CacheStatsWindow<DeviceStatsImpl>;

    DeviceStatsCache(Kestor* session, int windowSeconds);

    int requestType() override { return CACHE_REQUEST_TYPE; }
    std::uint32_t streamKey() override { return STREAM_KEY; }
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;

    void addTally(const TallyMap& tally);
    // Buckets of interval seconds from from to to; a key without data gives zero values. A
    // kind other than STAT_MAXIMUM or STAT_MINIMUM gives the rounded mean.
    int cpyDeviceStats(DeviceStats* out, int statKind, int id, int category, int from, int to, int interval,
                       int max);
    int lastStats(int statKind, int id, int category, int from, int to, DeviceStats* out);
    void setTallyUnavailable(bool flag);
    bool isTallyUnavailable();
    std::size_t pointCount();

private:
    Window& windowFor(std::int64_t key, int windowSeconds);
    // Walks the window from cursor: skips points before from, uses those up to to.
    static int aggregate(int statKind, const Window* window, std::size_t& cursor, int from, int to, DeviceStats* out);

    std::map<std::int64_t, std::unique_ptr<Window>> windows_;
    Kestor* session_;
    std::mutex lock_;
    int windowSeconds_;
    bool tallyUnavailable_ = false;
};

}  // namespace kestor
