/*
 * Answers from the last query less the bytes written since, and queries again when that answer is
 * too old or too small.
 */
#include "recording/FreeSpaceWatch.h"

namespace kestor::recording {

std::optional<std::uint64_t> FreeSpaceWatch::available(std::uint64_t written, std::uint64_t needed) {
    writtenSince_ += written;
    const std::chrono::steady_clock::time_point now = clock_();
    const bool due = !lastAnswer_ || writtenSince_ >= FREE_SPACE_QUERY_BYTES ||
                     now - answeredAt_ >= FREE_SPACE_QUERY_INTERVAL;
    if (!due) {
        // Held at 0, since the unsigned difference would wrap. With 100000 free and 40000 written,
        // 60000 is returned, unless more is needed.
        const std::uint64_t estimate = *lastAnswer_ > writtenSince_ ? *lastAnswer_ - writtenSince_ : 0;
        if (estimate >= needed)
            return estimate;
    }
    // A failed query leaves no answer, so the next call queries again.
    lastAnswer_ = query_();
    answeredAt_ = now;
    writtenSince_ = 0;
    return lastAnswer_;
}

}  // namespace kestor::recording
