/*
 * Keeps windows of duty-cycle points by channel id and answers range, latest-point, status and
 * count queries from them. Derived classes fill the windows through windowOf and addTrimmed,
 * readers copy records out by kind, and both rely on the one recursive lock. save and readWindows
 * must agree on the file layout, as nothing in it names its parts. restoreWindows replaces the
 * whole window map and then supplies an empty window wherever the band or a listed channel got
 * none.
 */
#include "dutycycle/SmcAqWindows.h"

#include "events/StateReader.h"
#include "support/KestorLog.h"

#include <Sarn/DiskIOTransfer.h>

#include <limits>

namespace kestor {

template <typename Point>
SmcAqWindows<Point>::SmcAqWindows(Kestor* session, std::vector<int> channelIds, int sampleInterval,
                                  int windowSeconds, StatusCallback* forwarder)
    : session_(session), channelIds_(std::move(channelIds)), windowSeconds_(windowSeconds), forwarder_(forwarder),
      sampleInterval_(sampleInterval) {
    std::vector<int> ids{0};
    ids.insert(ids.end(), channelIds_.begin(), channelIds_.end());
    makeWindows(ids);
}

// An id that already has a window gets a new empty one and loses its points, which is why
// restoreWindows checks windowOf before calling this.
template <typename Point>
void SmcAqWindows<Point>::makeWindows(const std::vector<int>& ids) {
    for (int id : ids)
        windows_[id] = std::make_unique<Window>(session_, windowSeconds_);
}

// The pointer refers to a window owned by the map and dies when a restore clears or replaces it,
// so it must not be kept after the lock is released.
template <typename Point>
typename SmcAqWindows<Point>::Window* SmcAqWindows<Point>::windowOf(int channel) {
    auto found = windows_.find(channel);
    return found == windows_.end() ? nullptr : found->second.get();
}

template <typename Point>
void SmcAqWindows<Point>::addTrimmed(Window& window, const Point& point, time32 now) {
    // Trimming first means the new point is not subject to this trim: one stamped well behind the
    // clock still goes in.
    window.trim(now);
    window.add(point, true);
}

template <typename Point>
void SmcAqWindows<Point>::addListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.addBack(listener);
}

// The request and the aggregates notify under this same lock, so a removal from another thread
// waits for a running round of notifications to end.
template <typename Point>
void SmcAqWindows<Point>::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.remove(listener);
}

template <typename Point>
int SmcAqWindows<Point>::cpyRange(SmcAqStats* out, int channel, int kind, time32 from, time32 to, int max) {
    std::lock_guard guard(lock_);
    const Window* window = windowOf(channel);
    if (window == nullptr) {
        kestorLog(LOG_LEVEL_ERROR, "SmcAqCache::cpyRange: channel %d not found in band map", channel);
        return 0;
    }
    int copied = 0;
    // The range excludes from and includes to, so back-to-back ranges share no point: with times
    // 100, 115 and 130, the range 100 to 120 gives 115 and the range 120 to 130 gives 130.
    // Stopping at the first time past the end relies on the points being in time order.
    for (const Point& point : window->points()) {
        if (copied >= max)
            break;
        if (point.time() <= from)
            continue;
        if (point.time() > to)
            break;
        // A kind the point has no record for takes no slot in out, so the result can be 0 even
        // when points lie in the range.
        if (std::optional<SmcAqStats> record = point.record(kind))
            out[copied++] = *record;
    }
    return copied;
}

// At time 1000 a span of 300 gives a start of 700, which is excluded, so times 701 to 1000 are
// copied. The nested cpyRange call takes the lock a second time, which the recursive mutex allows.
template <typename Point>
int SmcAqWindows<Point>::cpyRangeToNow(SmcAqStats* out, int channel, int kind, int span, int max) {
    std::lock_guard guard(lock_);
    const time32 to = session_ != nullptr ? session_->getCurrentTime() : 0;
    // Wide arithmetic: a span near the int range must not wrap the start past the end.
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{to} - span, std::numeric_limits<time32>::min());
    return cpyRange(out, channel, kind, static_cast<time32>(from), to, max);
}

template <typename Point>
void SmcAqWindows<Point>::cpyLast(SmcAqStats* out, int channel, int kind) {
    std::lock_guard guard(lock_);
    const Window* window = windowOf(channel);
    if (window == nullptr) {
        kestorLog(LOG_LEVEL_ERROR, "SmcAqCache::cpyLast: channel %d not found in band map", channel);
        return;
    }
    if (window->empty()) {
        kestorLog(LOG_LEVEL_WARNING, "SmcAqCache::cpyLast: no data to copy.");
        return;
    }
    // A kind without a record, or a null out, also ends without a copy, but with no log line.
    if (std::optional<SmcAqStats> record = window->points().back().record(kind); record && out != nullptr)
        *out = *record;
}

template <typename Point>
int SmcAqWindows<Point>::channelStatus(int channel) {
    std::lock_guard guard(lock_);
    const Window* window = windowOf(channel);
    // The state is tested before the points, so a closed cache reports not open even while its
    // windows still hold points that can be copied.
    if (state_ == SMC_STATE_CLOSED || window == nullptr)
        return STREAM_NOT_OPEN;
    return window->empty() ? STREAM_OPEN_NO_DATA : STREAM_DATA_AVAILABLE;
}

template <typename Point>
int SmcAqWindows<Point>::channelPointCount(int channel) {
    std::lock_guard guard(lock_);
    const Window* window = windowOf(channel);
    return window == nullptr ? 0 : static_cast<int>(window->size());
}

// For channels 1 and 6 the file holds the span, the count 2, the ids 1 and 6, then three blocks
// for the band, 1 and 6, each a point count followed by its points. The lock is held throughout so
// that the counts match the points written.
template <typename Point>
void SmcAqWindows<Point>::save(std::FILE* file) {
    std::lock_guard guard(lock_);
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "SmcAqCache");
    auto seconds = static_cast<std::uint32_t>(windowSeconds_);
    auto count = static_cast<std::uint32_t>(channelIds_.size());
    t.u32(seconds);
    t.u32(count);
    for (int id : channelIds_) {
        auto value = static_cast<std::uint32_t>(id);
        t.u32(value);
    }
    std::vector<int> order{0};
    order.insert(order.end(), channelIds_.begin(), channelIds_.end());
    for (int id : order) {
        // A channel of the list without a window (restored from a recording with other
        // channels) is written as an empty window, keeping the layout.
        const Window* window = windowOf(id);
        auto points = static_cast<std::uint32_t>(window == nullptr ? 0 : window->size());
        t.u32(points);
        if (window == nullptr)
            continue;
        for (const Point& point : window->points()) {
            // diskIO also serves reading and so is not const; the copy keeps the window's own
            // point out of its reach.
            Point copy = point;
            if (!t.ok() || !copy.diskIO(sarn::fileWrite, file, SMC_SAVE_MAJOR, SMC_SAVE_MINOR))
                return;
        }
    }
}

template <typename Point>
void SmcAqWindows<Point>::restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    restoreWindows(file, major, minor);
}

template <typename Point>
bool SmcAqWindows<Point>::restoreWindows(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    std::lock_guard guard(lock_);
    // Cleared before reading, so the old points are gone even when the restore fails.
    windows_.clear();
    const bool restored = readWindows(file, major, minor);
    // Whatever the file held, the band and its channels keep a window each, so later points
    // are not dropped.
    if (windowOf(0) == nullptr)
        makeWindows({0});
    // The file does not change channelIds_. A recorded channel outside the list keeps its window
    // and can be queried by id, but a later save does not write it.
    for (int id : channelIds_)
        if (windowOf(id) == nullptr)
            makeWindows({id});
    return restored;
}

template <typename Point>
bool SmcAqWindows<Point>::readWindows(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    StateReader reader(file, major, minor, "SmcAqCache");
    std::uint32_t seconds = 0;
    std::uint32_t count = 0;
    if (!reader.u32(seconds, "window seconds") || !reader.count(count, 4, "channel ids"))
        return false;
    // Set before any window is built, so the windows read here and the empty ones restoreWindows
    // adds use the recorded span instead of the constructor's.
    windowSeconds_ = static_cast<int>(seconds);
    std::vector<int> ids{0};
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        if (!reader.u32(id, "channel id"))
            return false;
        ids.push_back(static_cast<int>(id));
    }
    // RECORDS_ON_FILE has to match what the point's diskIO transfers: one record for a request's
    // point, three for an aggregate.
    const std::uint64_t pointBytes = reader.recordBytes<SmcAqStats>() * Point::RECORDS_ON_FILE;
    for (int id : ids) {
        auto window = std::make_unique<Window>(session_, windowSeconds_);
        Window& filled = *window;
        // The window enters the map before its points are read, so a failure partway keeps the
        // points added until then.
        windows_[id] = std::move(window);
        std::uint32_t points = 0;
        if (!reader.count(points, pointBytes, "points"))
            return false;
        for (std::uint32_t i = 0; i < points; ++i) {
            Point point;
            if (!reader.record(point, "point"))
                return false;
            filled.add(point, true);
        }
    }
    return true;
}

// The member templates are defined in this source file, so a further point type needs its own
// instantiation here or its users will not link.
template class SmcAqWindows<AqPointStats>;
template class SmcAqWindows<AggStats>;

}  // namespace kestor
