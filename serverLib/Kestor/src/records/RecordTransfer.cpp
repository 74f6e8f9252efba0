/*
 * Brings counts read from a recording into the range their users allow, logging each correction.
 */
#include "records/RecordTransfer.h"

#include "support/KestorLog.h"

namespace kestor::records {

void clampCount(sarn::DiskIOTransfer& t, int& count, int low, int high, const char* what) {
    // Counts being written, or left by a failed transfer, are not touched.
    if (!t.reading() || !t.ok() || (count >= low && count <= high))
        return;
    kestorLog(LOG_LEVEL_WARNING, "Recorded %s %d out of range %d to %d, clamped", what, count, low, high);
    // With limits 0 and 20, -3 becomes 0 and 25 becomes 20.
    count = count < low ? low : high;
}

void clampCount(sarn::DiskIOTransfer& t, std::uint32_t& count, std::uint32_t high, const char* what) {
    if (!t.reading() || !t.ok() || count <= high)
        return;
    kestorLog(LOG_LEVEL_WARNING, "Recorded %s %u out of range 0 to %u, clamped", what, count, high);
    count = high;
}

}  // namespace kestor::records
