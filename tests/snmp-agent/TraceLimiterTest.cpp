// The agent's trace lines that senders cause: the first of a kind at once, then a count of
// those held back.

#include "AgentTestSupport.h"

#include "agent/SnmpTraceLimiter.h"

#include <gtest/gtest.h>

namespace {

using namespace agent_test;
using namespace std::chrono_literals;

class SnmpTraceLimiterTest : public TraceLogFixture {};

TEST_F(SnmpTraceLimiterTest, EachKindTracesItsFirstLineAndThenHowManyWereHeldBack)
{
    {
        SnmpTraceLimiter limiter(1h);
        for (int n = 0; n < 1000; ++n)
            limiter.Trace("Authentication failure.\n");
        limiter.Trace("Non-request PDU 0x%02X received and discarded.\n", 0xA2);
        limiter.Trace("Non-request PDU 0x%02X received and discarded.\n", 0xA7);
        limiter.Trace("Request not answered: %s\n", "first");
        limiter.Trace("Request not answered: %s\n", "second");
        limiter.Trace("Request not answered: %s\n", "third");
        limiter.Flush();  // the interval has not passed: nothing yet
        limiter.Flush(SnmpTraceLimiter::Clock::now() + 2h);
        limiter.Trace("Authentication failure.\n");  // within the interval after the count
    }
    const std::string log = CloseLog();
    EXPECT_EQ(Count(log, "): Authentication failure."), 1);
    EXPECT_EQ(Count(log, "): 999 more of \"Authentication failure.\" not traced."), 1);
    EXPECT_EQ(Count(log, "): Non-request PDU 0xA2 received and discarded."), 1);
    // The count names its lines: their text when alike, their format with values left out when not.
    EXPECT_EQ(Count(log, "): 1 more of \"Non-request PDU 0xA7 received and discarded.\" not traced."), 1);
    EXPECT_EQ(Count(log, "): 2 more of \"Request not answered: ...\" not traced."), 1);
    EXPECT_EQ(Count(log, "%"), 0);
    // The last one, held after the count, is told when the limiter goes.
    EXPECT_EQ(Count(log, "): 1 more of \"Authentication failure.\" not traced."), 1);
    EXPECT_EQ(Count(log, "not traced."), 4);
}

}  // namespace
