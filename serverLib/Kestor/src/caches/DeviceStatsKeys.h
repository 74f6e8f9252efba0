#pragma once
// Device statistics are kept per key: a signed 32-bit id (a channel number, or a monitored
// band's id below 1) in the high half and a signed 32-bit device category in the low half.
// Keys order as signed 64-bit values.
#include <Kestor/KestorDataSets.h>

#include <cstdint>
#include <map>

namespace kestor {

// The category that totals all categories of an id.
constexpr int ALL_CATEGORIES = -100;

constexpr std::int64_t deviceStatsKey(int id, int category) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32) |
                                     static_cast<std::uint32_t>(category));
}

// One count point; by value in the windows (eight bytes, no vtable: a day of them is large).
class DeviceStatsImpl {
public:
    DeviceStatsImpl() = default;
    DeviceStatsImpl(int value, int time) {
        stats.value = value;
        stats.time = time;
    }
    int time() const { return stats.time; }
    void setTime(int t) { stats.time = t; }
    DeviceStats& record(int) { return stats; }
    DeviceStats stats;
};

// Counts of one tally by key.
class TallyMap {
public:
    void add(int time, int id, int category, int n) {
        auto [it, created] = points_.try_emplace(deviceStatsKey(id, category), 0, time);
        it->second.stats.value += n;
    }
    // Adds the other map's counts into this one's points, creating missing ones at time.
    void merge(const TallyMap& other, int time) {
        for (const auto& [key, point] : other.points_) {
            auto [it, created] = points_.try_emplace(key, 0, time);
            it->second.stats.value += point.stats.value;
        }
    }
    void clear() { points_.clear(); }
    bool empty() const { return points_.empty(); }
    const std::map<std::int64_t, DeviceStatsImpl>& points() const { return points_; }

private:
    std::map<std::int64_t, DeviceStatsImpl> points_;
};

}  // namespace kestor
