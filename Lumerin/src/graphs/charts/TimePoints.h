#pragma once
// The point lists of the time charts: each sample of a session buffer becomes a flat step one
// sample spacing wide ending at the sample's time, a break longer than the kind allows leaves a
// gap, samples from before the session's start keep their place but are hidden, and the list
// keeps twice the shown range. A data notice adds every sample newer than the last one added,
// so a burst of samples behind one notice is added once each.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace timecharts {

// A hidden point: the line breaks there.
inline constexpr double kNoValue = 1e308;

struct PlotData {
    double time = 0.0;  // seconds since 1970 (the session's time base)
    double value = kNoValue;
    bool operator==(const PlotData&) const = default;
};

using PointList = std::deque<PlotData>;

// How a kind steps its samples.
struct StepRule {
    int spacing = 1;       // seconds between samples, at least 1
    double gapAfter = 2;   // a break longer than this (seconds) leaves a gap
    std::size_t maxPoints = 0;
    // A sample is new when it lies at least this far after the last one added.
    int newAfter = 1;
};

// The duty cycle vs time chart: gaps after two spacings; new samples are any later one.
StepRule DutyCycleRule(int spacing, std::int32_t range);
// The devices vs time chart: gaps after one and a half intervals (integer halving); the
// session cuts its buckets back from its own now, so a bucket is new one interval after the last.
StepRule DeviceCountRule(int interval, std::int32_t range);

// The value shown for a sample at `time`: hidden before the session's start.
constexpr double ShownValue(std::int64_t time, std::int64_t sessionStart, double value)
{
    return time < sessionStart ? kNoValue : value;
}

// Adds the sample (time t, shown value y): a first step, a gap after a break, the trim.
void AddPoint(PointList& list, const StepRule& rule, double t, double y);

// The time after which a sample counts as new for the list.
double NewSampleFrom(const PointList& list, const StepRule& rule);

// Adds each record (oldest first) newer than the last one added; time and value read the
// record. Answers the records added.
template <class Record, class TimeOf, class ValueOf>
int AddNewRecords(PointList& list, const StepRule& rule, const Record* records, int count, std::int64_t sessionStart,
                  TimeOf timeOf, ValueOf valueOf)
{
    int added = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t time = timeOf(records[i]);
        if (static_cast<double>(time) < NewSampleFrom(list, rule))
            continue;
        AddPoint(list, rule, static_cast<double>(time), ShownValue(time, sessionStart, valueOf(records[i])));
        ++added;
    }
    return added;
}

}  // namespace timecharts
