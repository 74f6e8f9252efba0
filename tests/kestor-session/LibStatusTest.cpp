/*
 * Tries each from/to pair of the status on a fresh object against a table of permitted changes,
 * then shows a value outside the table being reported on stderr and replaced by RESET.
 */
#include "session/LibStatus.h"

#include <gtest/gtest.h>

namespace {

using kestor::LibStatus;

TEST(LibStatus, FollowsTheTransitionTableOnly) {
    // allowed[from][to]
    const bool allowed[6][6] = {
        {false, true, true, false, false, false},  {false, false, false, false, false, false},
        {true, true, false, true, false, false},   {true, true, true, false, true, false},
        {true, true, true, true, false, true},     {true, true, true, false, true, false},
    };
    // Targets run from -1 to 6, one past either end, and both extremes must be refused. From 0 to
    // 3 is refused too, so get() still gives 0.
    for (int from = 0; from < 6; ++from)
        for (int to = -1; to <= 6; ++to) {
            LibStatus status;
            status.forceForTest(from);
            const bool expected = to >= 0 && to < 6 && allowed[from][to];
            EXPECT_EQ(status.canChangeTo(to), expected) << from << " -> " << to;
            status.changeTo(to);
            EXPECT_EQ(status.get(), expected ? to : from) << from << " -> " << to;
        }
}

TEST(LibStatus, UnknownValueBecomesResetAndRefuses) {
    LibStatus status;
    EXPECT_EQ(status.get(), LibStatus::IDLE);
    status.forceForTest(9);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(status.canChangeTo(LibStatus::IDLE));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nUnrecognized current lib status: 9");
    EXPECT_EQ(status.get(), LibStatus::RESET);
    // The query alone has already stored RESET, which does accept IDLE.
    status.changeTo(LibStatus::IDLE);
    EXPECT_EQ(status.get(), LibStatus::IDLE);
}

}  // namespace
