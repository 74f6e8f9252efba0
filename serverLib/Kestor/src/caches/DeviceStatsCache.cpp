/*
 * Keeps time-stamped counts in one window per key and reduces them to a maximum, minimum or mean
 * for each time bucket asked for. Tallies come in through addTally, which appends to the key's
 * window; queries look the key up and hand its points to aggregate. One mutex covers the map, the
 * windows and the unavailable flag, and is taken by the public methods, so the private helpers
 * expect it to be held. Saving writes the windows in key order, and restoring replaces whatever
 * was held before.
 */
#include "caches/DeviceStatsCache.h"

#include "events/StateReader.h"

#include <climits>

namespace kestor {

DeviceStatsCache::DeviceStatsCache(Kestor* session, int windowSeconds)
    : session_(session), windowSeconds_(windowSeconds) {}

// Creates the window on first use. The length counts only then: an existing window keeps the one
// it was made with. The caller holds the lock.
DeviceStatsCache::Window& DeviceStatsCache::windowFor(std::int64_t key, int windowSeconds) {
    auto& slot = windows_[key];
    if (!slot)
        slot = std::make_unique<Window>(session_, windowSeconds);
    return *slot;
}

void DeviceStatsCache::addTally(const TallyMap& tally) {
    std::lock_guard guard(lock_);
    for (const auto& [key, point] : tally.points())
        windowFor(key, DAY_SECONDS).add(point);
}

// Relies on the points being in time order, since the walk stops at the first one later than to.
// The cursor is left after the last point used, so consecutive buckets share one pass over the
// window and a point on a common border counts only in the earlier bucket.
int DeviceStatsCache::aggregate(int statKind, const Window* window, std::size_t& cursor, int from, int to,
                                DeviceStats* out) {
    // Start values that the first point replaces: -1 lies below any count, INT_MAX at or above any
    // int. The sum is 64-bit so that a long window cannot overflow it.
    std::int64_t value = statKind == STAT_MAXIMUM ? -1 : statKind == STAT_MINIMUM ? INT_MAX : 0;
    int count = 0;
    if (window != nullptr) {
        const auto& points = window->points();
        while (cursor < points.size() && points[cursor].time() < from)
            ++cursor;
        for (; cursor < points.size() && points[cursor].time() <= to; ++cursor) {
            const int v = points[cursor].stats.value;
            ++count;
            if (statKind == STAT_MAXIMUM)
                value = std::max<std::int64_t>(value, v);
            else if (statKind == STAT_MINIMUM)
                value = std::min<std::int64_t>(value, v);
            else
                value += v;
        }
    }
    // Without points the start value must not leak out as -1 or INT_MAX.
    if (count == 0)
        value = 0;
    else if (statKind != STAT_MAXIMUM && statKind != STAT_MINIMUM)
        value = (value + count / 2) / count;
    // Adding half the count before dividing rounds the mean: 3 and 4 sum to 7, and (7 + 1) / 2
    // gives 4.
    out->value = static_cast<int>(value);
    out->time = to;
    return count;
}

int DeviceStatsCache::cpyDeviceStats(DeviceStats* out, int statKind, int id, int category, int from, int to,
                                     int interval, int max) {
    if (interval <= 0)
        return 0;
    std::lock_guard guard(lock_);
    auto found = windows_.find(deviceStatsKey(id, category));
    const Window* window = found == windows_.end() ? nullptr : found->second.get();
    std::size_t cursor = 0;
    int n = 0;
    // From 0 to 25 with interval 10, the buckets are stamped 10, 20 and 25, the last cut short at
    // to. The 64-bit t keeps t + interval from overflowing near the end of the int range.
    for (std::int64_t t = from; t < to && n < max; t += interval, ++n)
        aggregate(statKind, window, cursor, static_cast<int>(t),
                  static_cast<int>(std::min<std::int64_t>(to, t + interval)), &out[n]);
    return n;
}

int DeviceStatsCache::lastStats(int statKind, int id, int category, int from, int to, DeviceStats* out) {
    std::lock_guard guard(lock_);
    auto found = windows_.find(deviceStatsKey(id, category));
    std::size_t cursor = 0;
    return aggregate(statKind, found == windows_.end() ? nullptr : found->second.get(), cursor, from, to, out);
}

void DeviceStatsCache::setTallyUnavailable(bool flag) {
    std::lock_guard guard(lock_);
    tallyUnavailable_ = flag;
}

bool DeviceStatsCache::isTallyUnavailable() {
    std::lock_guard guard(lock_);
    return tallyUnavailable_;
}

std::size_t DeviceStatsCache::pointCount() {
    std::lock_guard guard(lock_);
    std::size_t n = 0;
    for (const auto& [key, window] : windows_)
        n += window->size();
    return n;
}

// Layout: window seconds and window count, 4 bytes each, then per window an 8-byte key, a 4-byte
// point count and 8 bytes per point. One window of 3 points takes 8 + 12 + 24 = 44 bytes. The lock
// is held throughout so that the counts written match the points that follow. restore must read
// the same order and sizes.
void DeviceStatsCache::save(std::FILE* file) {
    std::lock_guard guard(lock_);
    const std::uint32_t seconds = static_cast<std::uint32_t>(windowSeconds_);
    const std::uint32_t count = static_cast<std::uint32_t>(windows_.size());
    std::fwrite(&seconds, 4, 1, file);
    std::fwrite(&count, 4, 1, file);
    for (const auto& [key, window] : windows_) {
        const std::uint32_t points = static_cast<std::uint32_t>(window->size());
        std::fwrite(&key, 8, 1, file);
        std::fwrite(&points, 4, 1, file);
        for (const DeviceStatsImpl& point : window->points()) {
            const std::int32_t pair[2] = {point.stats.value, point.stats.time};
            std::fwrite(pair, 4, 2, file);
        }
    }
}

void DeviceStatsCache::restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    std::lock_guard guard(lock_);
    // Cleared before anything is read: a failure further on leaves the windows and points read up
    // to there, not the old contents.
    windows_.clear();
    StateReader reader(file, major, minor, "device statistics cache");
    std::uint32_t seconds = 0;
    std::uint32_t count = 0;
    // 12 is the size of a window record without points: 8 bytes of key and 4 of point count. The 8
    // passed below is one value and time pair.
    if (!reader.u32(seconds, "window seconds") || !reader.count(count, 12, "window count"))
        return;
    windowSeconds_ = static_cast<int>(seconds);
    for (std::uint32_t w = 0; w < count; ++w) {
        std::int64_t key = 0;
        std::uint32_t points = 0;
        if (std::fread(&key, 8, 1, file) != 1) {
            reader.fail("window key");
            return;
        }
        if (!reader.count(points, 8, "point count"))
            return;
        // A repeated key replaces the earlier window.
        windows_.erase(key);
        Window& window = windowFor(key, windowSeconds_);
        for (std::uint32_t p = 0; p < points; ++p) {
            std::int32_t pair[2];
            if (std::fread(pair, 4, 2, file) != 2) {
                reader.fail("point");
                return;
            }
            // Value first, then time, as save wrote them.
            window.add(DeviceStatsImpl(pair[0], pair[1]));
        }
    }
}

}  // namespace kestor
