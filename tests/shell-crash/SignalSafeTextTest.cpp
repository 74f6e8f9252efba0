// The handler's hand-made formatting, against the C library's.
#include "diagnostics/CrashMessage.h"
#include "diagnostics/CrashReport.h"
#include "diagnostics/SignalSafeText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The smallest 64-bit value is the hard case here: it has no positive counterpart, so making a
// negative number positive before taking its digits would overflow on it and on no other value.
TEST(SignalSafeText, NumbersMatchTheLibrary)
{
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-42}, std::int64_t{1234567890123},
                                     std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        SignalSafeText text;
        text.AppendDecimal(value);
        EXPECT_EQ(text.Data(), std::to_string(value));
    }
    SignalSafeText hex;
    // Zero still gets a digit, letters come out in lower case, and there is no padding to a fixed
    // width.
    hex.AppendHex(0).Append(" ").AppendHex(0xdeadBEEF).Append(" ").AppendHex(std::numeric_limits<std::uint64_t>::max());
    EXPECT_STREQ(hex.Data(), "0x0 0xdeadbeef 0xffffffffffffffff");
}

TEST(SignalSafeText, CutsWhatDoesNotFit)
{
    SignalSafeText text;
    // Two characters short of full, so "abcdef" is cut to "ab" and the size stops at exactly
    // kCapacity; the terminating null is not counted in it.
    const std::string block(SignalSafeText::kCapacity - 2, 'x');
    text.Append(block.c_str()).Append("abcdef");
    EXPECT_EQ(text.Size(), SignalSafeText::kCapacity);
    EXPECT_EQ(std::string(text.Data()), block + "ab");

    // Four bytes hold three letters and the terminator: the copy ends in a null even when it cuts.
    char small[4];
    SignalSafeCopy(small, sizeof small, "Lumerin");
    EXPECT_STREQ(small, "Lum");
}

TEST(SignalSafeText, UtcTimes)
{
    // The rows cover the epoch, a leap day in a year divisible by 400, the last second of a day,
    // and a time before 1970. For -1 the day must round down, to 1969-12-31, where plain integer
    // division would give day 0.
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00:00 UTC"},
        {951782400, "2000-02-29 00:00:00 UTC"},
        {1797465599, "2026-12-16 23:59:59 UTC"},
        {-1, "1969-12-31 23:59:59 UTC"},
    };
    for (const auto& c : cases) {
        SignalSafeText text;
        CrashReport::AppendUtcTime(text, c.seconds);
        EXPECT_STREQ(text.Data(), c.text) << c.seconds;
    }
}

TEST(SignalSafeText, TheThreeMessagesNameWhatEndedTheProgram)
{
    // One buffer serves the three calls without being cleared, so composing has to replace the
    // earlier text.
    SignalSafeText text;
    ComposeCrashMessage(text, CrashOutcome::FileNotCreated, "/x/logs/Lumerin.dmp", 2, SIGBUS, "");
    EXPECT_STREQ(text.Data(), "An unhandled exception occurred in the application.  Failed to create dump file "
                              "'/x/logs/Lumerin.dmp' (error 2)  Signal SIGBUS (bus error, 7).");
    ComposeCrashMessage(text, CrashOutcome::Saved, "/x/logs/Lumerin.dmp", 0, SIGSEGV, nullptr);
    EXPECT_STREQ(text.Data(), "An unhandled exception occurred in the application.  A diagnostic dump file was saved "
                              "to '/x/logs/Lumerin.dmp'.  Signal SIGSEGV (invalid memory access, 11).");
    // Given an exception's text, the message names that and leaves the signal out, although
    // SIGABRT is passed too.
    ComposeCrashMessage(text, CrashOutcome::NotSaved, "/x/logs/Lumerin.dmp", 28, SIGABRT, "std::runtime_error: boom");
    EXPECT_STREQ(text.Data(), "An unhandled exception occurred in the application.  Failed to save dump file to "
                              "'/x/logs/Lumerin.dmp' (error 28)  Uncaught exception: std::runtime_error: boom.");
}

}  // namespace
