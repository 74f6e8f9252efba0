#pragma once
// The duty-cycle cache with its windows of points: one window for the whole band (id 0) and
// one per channel of the band, each keeping its points by value for the cache's span. The
// request and the aggregates differ only in their points and in how they fill them.

#include "dutycycle/SmcAqCache.h"
#include "dutycycle/SmcAqPoints.h"
#include "streams/CacheStatsWindow.h"
#include "streams/ListenerList.h"

#include <Kestor/Kestor.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kestor {

class StatusCallback;

// Stream states of the cache.
constexpr int SMC_STATE_OPEN = 0;
constexpr int SMC_STATE_CLOSED = 1;

template <typename Point>
class SmcAqWindows : public SmcAqCache {
public:
    using Window = CacheStatsWindow<Point>;

    ~SmcAqWindows() override = default;
    SmcAqWindows(const SmcAqWindows&) = delete;
    SmcAqWindows& operator=(const SmcAqWindows&) = delete;

    // ServerStream
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;

    // SmcAqCache
    int cpyRange(SmcAqStats* out, int channel, int kind, time32 from, time32 to, int max) override;
    int cpyRangeToNow(SmcAqStats* out, int channel, int kind, int span, int max) override;
    void cpyLast(SmcAqStats* out, int channel, int kind) override;
    int channelStatus(int channel) override;
    int channelPointCount(int channel) override;
    int sampleInterval() const override { return sampleInterval_; }

    // The band's channel ids, in the order of its channel list.
    const std::vector<int>& channelIds() const { return channelIds_; }
    Kestor* session() const { return session_; }
    StatusCallback* forwarder() const { return forwarder_; }
    // Restores fill windows without trimming; a restore that fails leaves what it read so far.
    bool restoreWindows(std::FILE* file, std::uint16_t major, std::uint16_t minor);

protected:
    // session: the current time. channelIds: the band's channels. forwarder may be null.
    SmcAqWindows(Kestor* session, std::vector<int> channelIds, int sampleInterval, int windowSeconds,
                 StatusCallback* forwarder);

    // Under the lock: the channel's window, or null.
    Window* windowOf(int channel);
    // Under the lock: adds after trimming the window to now.
    void addTrimmed(Window& window, const Point& point, time32 now);

    // Recursive: a listener told under the lock may copy out, and the request's close path
    // re-enters from its notify.
    mutable std::recursive_mutex lock_;
    ListenerList listeners_;
    int state_ = SMC_STATE_OPEN;

private:
    void makeWindows(const std::vector<int>& ids);
    bool readWindows(std::FILE* file, std::uint16_t major, std::uint16_t minor);

    Kestor* session_;
    std::vector<int> channelIds_;
    int windowSeconds_;
    std::map<int, std::unique_ptr<Window>> windows_;
    StatusCallback* forwarder_;
    int sampleInterval_;
};

}  // namespace kestor
