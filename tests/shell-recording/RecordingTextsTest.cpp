// The stop-criterion rules and the duration, size and limit texts of the recording dialogs.
#include "recording/RecordingTexts.h"

#include "support/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingTexts, StopParameterLimits)
{
    struct Case {
        int criterion;
        int parameter;
        int stringId;  // 0: accepted
        int limit;
        const char* message;
    };
    // Both bounds are inclusive: criterion 2 accepts 1 and 500 and refuses 0 and 700. The limit
    // expected back is the bound that was crossed, so 700 gives 500 and 0 gives 1. Criterion 0 has
    // no bound, so even 9999 passes.
    const Case cases[] = {
        {2, 700, 560, 500, "A recording can hold at most 500 MB. Record with that size?"},
        {2, 0, 696, 1, "A recording must hold at least 1 MB. Record with 1 MB?"},
        {2, 500, 0, 0, ""},
        {2, 1, 0, 0, ""},
        {1, 1001, 680, 1000, "A recording can last at most 1000 minutes. Record for that long?"},
        {1, 0, 689, 1, "A recording must last at least 1 minute. Record for 1 minute?"},
        {1, 1000, 0, 0, ""},
        {0, 500, 0, 0, ""},
        {0, 9999, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const auto problem = recording::CheckStopParameter(c.criterion, c.parameter);
        if (c.stringId == 0) {
            EXPECT_FALSE(problem) << c.criterion << " " << c.parameter;
            continue;
        }
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(problem) << c.criterion << " " << c.parameter;
        EXPECT_EQ(problem->stringId, c.stringId);
        EXPECT_EQ(problem->limit, c.limit);
        EXPECT_EQ(problem->message.toStdString(), c.message);
    }
    EXPECT_EQ(recording::StopLimitText(1), QStringLiteral("1 to 1000 minutes"));
    EXPECT_EQ(recording::StopLimitText(2), QStringLiteral("1 to 500 MB"));
}

TEST(RecordingTexts, SizesAndDurationsUseTheConsolesPatterns)
{
    // Sizes are in KB, and the unit changes only above 1024 of the smaller one: 1024 stays in KB,
    // while 1025 / 1024 rounds to 1.0 MB. Likewise 1048576 is still 1024.0 MB, and one more gives
    // GB with two decimals.
    const std::pair<std::int32_t, const char*> sizes[] = {
        {1024, "1024 KB"}, {1025, "1.0 MB"}, {1048576, "1024.0 MB"}, {1048577, "1.00 GB"}, {0, "0 KB"}};
    for (const auto& [kib, text] : sizes)
        EXPECT_EQ(recording::SizeText(kib).toStdString(), text) << kib;
    // Seconds are padded to two digits, hence "00 s" for zero. 25 hours split into one day and
    // 01:00:00.
    const std::pair<std::int64_t, const char*> spans[] = {
        {59, "59 s"}, {61, "01:01 min"}, {3 * 3600, "03:00:00"}, {25 * 3600, "1 d 01:00:00"}, {0, "00 s"}};
    for (const auto& [seconds, text] : spans)
        EXPECT_EQ(recording::DurationText(seconds).toStdString(), text) << seconds;
}

}  // namespace
