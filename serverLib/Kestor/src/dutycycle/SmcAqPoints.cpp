/*
 * Holds the arithmetic and the file form of the points kept in the duty-cycle windows. An
 * aggregate starts from its first source point, takes in the others through fold and becomes an
 * average only with finish; until then record hands out the running sum for the average kinds.
 */
#include "dutycycle/SmcAqPoints.h"

#include <algorithm>

namespace kestor {

bool AqPointStats::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    return stats_.diskIO(io, file, major, minor);
}

AggStats::AggStats(const SmcAqStats& first, int time)
    : time_(time), intAverage_(first.intValue), intMinimum_(first.intValue), intMaximum_(first.intValue),
      floatAverage_(first.floatValue), floatMinimum_(first.floatValue), floatMaximum_(first.floatValue) {}

std::optional<SmcAqStats> AggStats::record(int kind) const {
    SmcAqStats out;
    out.time = time_;
    switch (kind) {
    case STAT_AVERAGE:
    case STAT_AVERAGE_ALT:
        out.intValue = intAverage_;
        out.floatValue = floatAverage_;
        return out;
    case STAT_MAXIMUM:
        out.intValue = intMaximum_;
        out.floatValue = floatMaximum_;
        return out;
    case STAT_MINIMUM:
        out.intValue = intMinimum_;
        out.floatValue = floatMinimum_;
        return out;
    default:
        return std::nullopt;
    }
}

void AggStats::fold(const SmcAqStats& point) {
    // The sum wraps like the 32-bit sum it stands for rather than overflowing undefined.
    intAverage_ = static_cast<int>(static_cast<unsigned>(intAverage_) + static_cast<unsigned>(point.intValue));
    floatAverage_ += point.floatValue;
    intMinimum_ = std::min(intMinimum_, point.intValue);
    intMaximum_ = std::max(intMaximum_, point.intValue);
    floatMinimum_ = std::min(floatMinimum_, point.floatValue);
    floatMaximum_ = std::max(floatMaximum_, point.floatValue);
}

// Call it once, after the last fold, with a count that includes the constructor's point; a second
// call would divide again. Integer values 10, 20 and 31 sum to 61, and 61 / 3 gives 20. A count of
// zero or less leaves the sums as they are.
void AggStats::finish(int count) {
    if (count <= 0)
        return;
    intAverage_ /= count;
    floatAverage_ /= static_cast<float>(count);
}

// Both directions go through local copies, and the members are set only when all three records
// were read, so a read that fails partway leaves the aggregate unchanged.
bool AggStats::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    // The three records in kind order 0, 1, 2: average, maximum, minimum.
    SmcAqStats average = *record(STAT_AVERAGE);
    SmcAqStats maximum = *record(STAT_MAXIMUM);
    SmcAqStats minimum = *record(STAT_MINIMUM);
    const bool ok = average.diskIO(io, file, major, minor) && maximum.diskIO(io, file, major, minor) &&
                    minimum.diskIO(io, file, major, minor);
    if (ok && sarn::isReading(io)) {
        // The times read with the maximum and minimum are dropped, since the aggregate keeps one
        // time.
        time_ = average.time;
        intAverage_ = average.intValue;
        floatAverage_ = average.floatValue;
        intMaximum_ = maximum.intValue;
        floatMaximum_ = maximum.floatValue;
        intMinimum_ = minimum.intValue;
        floatMinimum_ = minimum.floatValue;
    }
    return ok;
}

}  // namespace kestor
