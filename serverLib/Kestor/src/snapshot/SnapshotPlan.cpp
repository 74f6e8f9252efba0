/*
 * Computes each snapshot's centre frequency and the capture's file names from the arguments alone,
 * apart from the local time zone, keeping no state between calls.
 */
#include "snapshot/SnapshotPlan.h"

#include <cstdio>

namespace kestor {

std::uint32_t snapshotFrequencyKHz(const SnapshotBufferParams& params, std::uint32_t index) {
    const std::uint64_t start = params.startCenterKHz;
    const std::uint64_t step = params.stepKHz;
    if (step == 0 || params.stopCenterKHz <= start)
        return params.startCenterKHz;
    // In 64 bits: a step past the top of 32 bits ends the cycle instead of wrapping below stop.
    const std::uint64_t cycle = (params.stopCenterKHz - start) / step + 1;
    // % and * bind equally and group from the left: start 100, stop 250, step 60 give a cycle of
    // 3, so index 4 becomes 1 and yields 160.
    return static_cast<std::uint32_t>(start + index % cycle * step);
}

std::string snapshotFileName(std::uint32_t centreKHz, int sequence) {
    char name[64];
    std::snprintf(name, sizeof name, "buffer_%u_%d.sbc", centreKHz, sequence);
    return name;
}

std::string archiveFileName(std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char date[32] = {};
    char time[32] = {};
    std::strftime(date, sizeof date, "_%Y_%m_%d_", &local);
    std::strftime(time, sizeof time, "_%I_%M_%S", &local);
    std::string name = std::string("SensorBuffers") + date + time;
    // The first attempt keeps the bare name.
    if (attempt > 1)
        name += "_" + std::to_string(attempt);
    return name + ".zip";
}

}  // namespace kestor
