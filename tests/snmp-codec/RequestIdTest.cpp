// Request ids: where they start, how they wrap, and that threads never share one.

#include "engine/SnmpRequestId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Fixes the sequence of request ids: a new counter gives 1001 first, ids rise by one, and
// 0x7FFFFFFE is followed by 1000. A second test draws from one counter in several threads at once
// and checks that their ids together form one unbroken run.
TEST(SnmpRequestId, StartsAt1001AndSkips0x7FFFFFFF) {
    SnmpRequestIdCounter fresh;
    EXPECT_EQ(fresh.Next(), 1001);
    EXPECT_EQ(fresh.Next(), 1002);

    // The argument is the id before the first one given out, so this counter starts two short of
    // 0x7FFFFFFF.
    SnmpRequestIdCounter nearEnd(0x7FFFFFFD);
    EXPECT_EQ(nearEnd.Next(), 0x7FFFFFFE);
    EXPECT_EQ(nearEnd.Next(), 1000);
    EXPECT_EQ(nearEnd.Next(), 1001);

    // This counter is shared by the process and may have been used before, so only a lower bound
    // is sure.
    const std::int32_t a = SnmpNextRequestId();
    const std::int32_t b = SnmpNextRequestId();
    EXPECT_GE(a, 1000);
    EXPECT_EQ(b, a + 1);
}

TEST(SnmpRequestId, NoRepeatsAcrossThreads) {
    constexpr int THREADS = 4;
    constexpr int EACH = 10000;
    SnmpRequestIdCounter counter;
    std::vector<std::vector<std::int32_t>> taken(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // t is captured by value, and each thread writes only its own vector, so the counter is
        // all they share.
        threads.emplace_back([&, t] {
            taken[t].reserve(EACH);
            for (int i = 0; i < EACH; ++i)
                taken[t].push_back(counter.Next());
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<std::int32_t> all;
    for (const auto& ids : taken)
        all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), 1001);
    // 40000 different ids between 1001 and 41000 leave no gap.
    EXPECT_EQ(all.back(), 1000 + THREADS * EACH);
}

}  // namespace
