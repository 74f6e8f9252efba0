#pragma once
// The points the duty-cycle windows keep by value: one statistics record per source point, and
// the average, minimum and maximum of an aggregation (which share one time).

#include "streams/StatKinds.h"

#include <Kestor/KestorDataSets.h>

#include <cstdio>
#include <optional>

namespace kestor {

// The file format version the windows are written in.
constexpr unsigned SMC_SAVE_MAJOR = 1;
constexpr unsigned SMC_SAVE_MINOR = 18;

class AqPointStats {
public:
    AqPointStats() = default;
    explicit AqPointStats(const SmcAqStats& stats) : stats_(stats) {}

    int time() const { return stats_.time; }
    void setTime(int t) { stats_.time = t; }
    // The one record, whatever the kind.
    std::optional<SmcAqStats> record(int) const { return stats_; }

    static constexpr int RECORDS_ON_FILE = 1;
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

private:
    SmcAqStats stats_;
};

class AggStats {
public:
    AggStats() = default;
    // All three records start as the first point, with the aggregation's time.
    AggStats(const SmcAqStats& first, int time);

    int time() const { return time_; }
    void setTime(int t) { time_ = t; }
    // 0 or 3 the average, 1 the maximum, 2 the minimum; other kinds have none.
    std::optional<SmcAqStats> record(int kind) const;

    // Folds in a further point: sums into the average, keeps the extremes of each value.
    void fold(const SmcAqStats& point);
    // Turns the sums into the average of count points (the integer truncated).
    void finish(int count);

    // On file: the average, the maximum and the minimum, in that order.
    static constexpr int RECORDS_ON_FILE = 3;
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

private:
    // One time for all three records: setTime sets them together. Kept apart from SmcAqStats
    // so a day of aggregates costs 28 bytes a point rather than 36.
    int time_ = 0;
    int intAverage_ = 0;
    int intMinimum_ = 0;
    int intMaximum_ = 0;
    float floatAverage_ = 0.0f;
    float floatMinimum_ = 0.0f;
    float floatMaximum_ = 0.0f;
};

}  // namespace kestor
