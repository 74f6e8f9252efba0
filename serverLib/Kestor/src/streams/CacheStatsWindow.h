#pragma once
// Timed statistics points kept for a span of seconds, oldest first. The window keeps its
// points by value in a deque: the day-long caches hold about a million of them, which a heap
// object and a list node each would multiply. No lock of its own: its owner's lock covers it.

#include <Kestor/Kestor.h>

#include <concepts>
#include <cstdint>
#include <deque>

namespace kestor {

// One timed statistics point: its time in seconds since 1970, and the record of a statistic
// kind inside it (a point with one record ignores the kind).
template <typename Point>
concept CacheStats = requires(Point point, const Point constPoint, int value) {
    { constPoint.time() } -> std::convertible_to<int>;
    point.setTime(value);
    point.record(value);
};

template <CacheStats Point>
class CacheStatsWindow {
public:
    // session: asked for the current time (wall clock live, recorded clock in play-back).
    CacheStatsWindow(Kestor* session, int windowSeconds) : session_(session), windowSeconds_(windowSeconds) {}

    void clear() { points_.clear(); }

    // Drops points older than the window from the front. Points arrive in time order, so the
    // front is where old ones are.
    void trim(int now) {
        while (!points_.empty() &&
               static_cast<std::int64_t>(now) - points_.front().time() > static_cast<std::int64_t>(windowSeconds_))
            points_.pop_front();
    }

    void trimToNow() {
        if (session_ != nullptr)
            trim(session_->getCurrentTime());
    }

    void add(const Point& point, bool skipTrim = false) {
        if (!skipTrim)
            trimToNow();
        points_.push_back(point);
        newestTime_ = point.time();
    }

    const std::deque<Point>& points() const { return points_; }
    std::deque<Point>& points() { return points_; }
    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    int newestTime() const { return newestTime_; }  // 0 until the first add
    int windowSeconds() const { return windowSeconds_; }

private:
    std::deque<Point> points_;
    Kestor* session_;
    int newestTime_ = 0;
    int windowSeconds_;
};

}  // namespace kestor
