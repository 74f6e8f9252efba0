/*
 * Lets an aggregation through only when enough time has passed since the last accepted run, then
 * walks the shared band map, passing over bands without aggregates.
 */
#include "dutycycle/AggregationTask.h"

#include "dutycycle/SmcAqAggregates.h"
#include "support/KestorLog.h"

namespace kestor {

void AggregationTask::run(std::time_t now) {
    if (now - lastRun_ <= AGGREGATION_MIN_GAP)
        return;
    lastRun_ = now;
    kestorLog(LOG_LEVEL_INFO, "Aggregate SMC at time %ld", static_cast<long>(now));
    for (const auto& [id, entry] : bands_)
        if (entry != nullptr && entry->aggregates != nullptr)
            entry->aggregates->appendAggregates();
}

}  // namespace kestor
