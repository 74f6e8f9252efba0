#include "SweepLoad.h"

#include <gtest/gtest.h>

namespace sweeptest {
namespace {

// Deliveries and copies side by side on shared sweeps: no copy sees a half-written sweep, and
// the thread checkers see no race (this program runs under ThreadSanitizer too).
TEST(SweepLoad, DeliveriesAndCopiesShareSweepsSafely) {
    SweepLoad load;
    load.points = 1024;
    load.prefill = 200;
    load.sweepsPerSecond = 100;
    load.duration = std::chrono::milliseconds(300);
    load.readerSweeps = 50;
    const SweepLoadResult result = runSweepLoad(load);
    EXPECT_GT(result.fed, 0u);
    EXPECT_GT(result.copies, 0u);
    EXPECT_EQ(result.torn, 0u);
    EXPECT_LE(result.dropped, result.fed);
}

}  // namespace
}  // namespace sweeptest
