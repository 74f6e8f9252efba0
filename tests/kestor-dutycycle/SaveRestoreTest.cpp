#include "DutyCycleFixture.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace kestortest {
namespace {

using kestor::SmcAqAggregates;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::vector<unsigned char> bytesOf(std::FILE* file) {
    std::vector<unsigned char> bytes;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

File fileWith(const std::vector<unsigned char>& bytes) {
    File file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

TEST_F(DutyCycleTest, SavedRequestRestoresItsChannelsAndOldPointsUntrimmed) {
    auto request = makeRequest(0, 2);
    for (int t = 0; t < 5; ++t)
        feed(*request, session, aqMessage(START + t * 20, 10.0f + t, 20.0f + t, {{2, 30.0f + t, 40.0f + t}}));
    File saved(std::tmpfile());
    request->save(saved.get());
    const std::vector<unsigned char> bytes = bytesOf(saved.get());
    // u32 seconds, u32 n, n ids, then per window a u32 count and 6 bytes a point.
    EXPECT_EQ(bytes.size(), 4u + 4 + 2 * 4 + 3 * 4 + 10 * 6);

    // Restored a day later: nothing is trimmed on restore.
    session.now = START + 86400;
    auto other = makeRequest(0, 2);
    File input = fileWith(bytes);
    EXPECT_TRUE(other->restoreWindows(input.get(), 1, 18));
    EXPECT_EQ(other->channelPointCount(0), 5);
    EXPECT_EQ(other->channelPointCount(1), 0);
    EXPECT_EQ(other->channelPointCount(2), 5);
    SmcAqStats out[8];
    ASSERT_EQ(other->cpyRange(out, 2, 0, START - 1, START + 100, 8), 5);
    EXPECT_EQ(out[4].intValue, 34);
    EXPECT_EQ(out[4].floatValue, 44.0f);
    EXPECT_EQ(out[4].time, START + 80);
    File again(std::tmpfile());
    other->save(again.get());
    EXPECT_EQ(bytesOf(again.get()), bytes);
}

TEST_F(DutyCycleTest, SaveWritesAnEmptyWindowForAListedChannelTheFileLacked) {
    // Saved with channels 1 and 2, restored into a band listing 1, 2 and 3.
    auto request = makeRequest(0, 2);
    feed(*request, session, aqMessage(START, 1, 1, {{1, 2, 2}}));
    File saved(std::tmpfile());
    request->save(saved.get());
    auto wider = makeRequest(0, 3);
    File input = fileWith(bytesOf(saved.get()));
    ASSERT_TRUE(wider->restoreWindows(input.get(), 1, 18));
    // The restored file had no window 3: the list still gets one, written empty.
    File out(std::tmpfile());
    wider->save(out.get());
    EXPECT_EQ(bytesOf(out.get()).size(), 4u + 4 + 3 * 4 + 4 * 4 + 2 * 6);
}

TEST_F(DutyCycleTest, AggregatesSaveAverageMaximumMinimumAndRestoreThem) {
    auto request = makeRequest(0, 1);
    SmcAqAggregates aggregates(&session, 0, request.get());
    feed(*request, session, aqMessage(START + 1, 1, 1));
    feed(*request, session, aqMessage(START + 2, 5, 9));
    aggregates.appendAggregates();
    File saved(std::tmpfile());
    aggregates.save(saved.get());
    const std::vector<unsigned char> bytes = bytesOf(saved.get());
    // seconds, n = 1, id 1, window 0 with one aggregate of three records, window 1 empty.
    ASSERT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 18 + 4);
    const std::size_t first = 16;
    EXPECT_EQ(bytes[first], 3);       // average integer
    EXPECT_EQ(bytes[first + 6], 5);   // maximum
    EXPECT_EQ(bytes[first + 12], 1);  // minimum
    SmcAqAggregates other(&session, 0, request.get());
    File input = fileWith(bytes);
    ASSERT_TRUE(other.restoreWindows(input.get(), 1, 18));
    SmcAqStats minimum;
    other.cpyLast(&minimum, 0, kestor::STAT_MINIMUM);
    EXPECT_EQ(minimum.intValue, 1);
    EXPECT_EQ(minimum.floatValue, 1.0f);
}

TEST_F(DutyCycleTest, RestoreRefusesCountsLargerThanTheSectionAndShortFiles) {
    auto request = makeRequest(0, 1);
    feed(*request, session, aqMessage(START, 1, 1, {{1, 2, 2}}));
    File saved(std::tmpfile());
    request->save(saved.get());
    const std::vector<unsigned char> good = bytesOf(saved.get());

    std::vector<unsigned char> hugeCount = good;
    hugeCount[12] = 0xFF;  // window 0's point count
    hugeCount[13] = 0xFF;
    hugeCount[14] = 0xFF;
    std::vector<unsigned char> hugeIds = good;
    hugeIds[7] = 0x7F;  // the channel id count
    const std::vector<unsigned char> cut(good.begin(), good.end() - 3);
    for (const auto& bytes : {hugeCount, hugeIds, cut}) {
        auto other = makeRequest(0, 1);
        File input = fileWith(bytes);
        EXPECT_FALSE(other->restoreWindows(input.get(), 1, 18));
        // The band and its channels keep a window each, so later points still arrive.
        feed(*other, session, aqMessage(START + 1, 1, 1, {{1, 2, 2}}));
        EXPECT_GE(other->channelPointCount(1), 1);
        EXPECT_GE(other->channelPointCount(0), 1);
    }
}

}  // namespace
}  // namespace kestortest
