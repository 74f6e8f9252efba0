#pragma once
// The periodic task that has every band's aggregates condense their request's points, at most
// once every 899 s however often it runs.

#include "bands/BandList.h"
#include "session/tasks/KestorTask.h"

namespace kestor {

// A run this many seconds after the last one or fewer does nothing.
constexpr std::time_t AGGREGATION_MIN_GAP = 898;

class AggregationTask : public KestorTask {
public:
    // bands: the session's bands (borrowed; unchanged while the task lives).
    AggregationTask(std::time_t lastRun, const BandList::Entries& bands) : bands_(bands), lastRun_(lastRun) {}

    void run(std::time_t now) override;
    void reset(std::time_t start) override { lastRun_ = start; }
    void release() override { delete this; }

    std::time_t lastRun() const { return lastRun_; }

private:
    const BandList::Entries& bands_;
    std::time_t lastRun_;
};

}  // namespace kestor
