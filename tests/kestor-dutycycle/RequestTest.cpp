/*
 * Checks the request that opens a duty-cycle stream on a band and stores its messages as points,
 * in one window for the band under channel 0 and one per channel. Construction opens the stream,
 * writeStreamMsg fills the windows and tells the listeners, and the copy calls read the points
 * back. An end code, closeStream or the destructor closes the stream, and closing happens once
 * even when these follow each other. With no stream open, messages are accepted but dropped.
 */
#include "DutyCycleFixture.h"

#include <cmath>
#include <limits>

namespace kestortest {
namespace {

using kestor::SmcAqRequestImpl;

TEST_F(DutyCycleTest, RequestAsksForEveryMeasurementOfItsChannels) {
    auto request = makeRequest(-2, 3);
    EXPECT_EQ(band.lastRequest, request.get());
    EXPECT_EQ(request->measureMask, 0x7Fu);
    EXPECT_EQ(request->limitToChannels, 0);
    ASSERT_NE(request->channels, nullptr);
    ASSERT_EQ(request->channels->count(), 3u);
    // Hz become kHz, and the two edges become centre and half width: channel 1 spans 2402 to 2422
    // MHz, hence 2412000 and 10000.
    EXPECT_EQ(request->channels->entries[0], (ChannelEntry{1, 2412000, 10000}));
    EXPECT_EQ(request->requestType(), 5);
    // The low byte is the request type, the next one the negated band id, 2 for band -2.
    EXPECT_EQ(request->streamKey(), 5u | (2u << 8));
    EXPECT_EQ(request->channelStatus(0), kestor::STREAM_OPEN_NO_DATA);
}

TEST_F(DutyCycleTest, SampleIntervalComesFromTheBandsUpdateAndBandByte) {
    struct Case {
        std::uint32_t updateMs;
        std::uint32_t bandByte;
        int seconds;
    };
    // The product of the two, in milliseconds, is rounded to whole seconds: 499 x 1 gives 0, 500 x
    // 1 gives 1 and 2000 x 10 gives 20.
    for (const Case& c : {Case{1000, 20, 20}, Case{2000, 10, 20}, Case{1000, 2, 2}, Case{499, 1, 0}, Case{500, 1, 1}}) {
        ::MonitoredBand b;
        b.updateMs = c.updateMs;
        b.bandByte = c.bandByte;
        EXPECT_EQ(SmcAqRequestImpl::sampleIntervalOf(b), c.seconds) << c.updateMs << " x " << c.bandByte;
    }
}

TEST_F(DutyCycleTest, StreamThatDoesNotOpenLeavesTheRequestClosed) {
    // Set before the request is made, because its constructor already asks for the stream.
    band.refuse = true;
    auto request = makeRequest();
    EXPECT_EQ(request->channelStatus(0), kestor::STREAM_NOT_OPEN);
    SmcAqData message = aqMessage(START, 50, 50);
    EXPECT_TRUE(request->writeStreamMsg(&message));
    EXPECT_EQ(request->channelPointCount(0), 0);
}

TEST_F(DutyCycleTest, MessageFillsBandAndChannelWindowsAndTellsListeners) {
    auto request = makeRequest();
    SeenCallback listener;
    request->addListener(&listener);
    SmcAqData message = aqMessage(START, 42.9f, 40.5f, {{1, 10.7f, 11.0f}, {3, -3.9f, 3.5f}});
    feed(*request, session, message);

    SmcAqStats out;
    request->cpyLast(&out, 0, 0);
    EXPECT_EQ(out.intValue, 42);  // truncated toward zero
    EXPECT_FLOAT_EQ(out.floatValue, 40.5f);
    EXPECT_EQ(out.time, START);
    request->cpyLast(&out, 3, 0);
    // -3.9 gives -3, where rounding down would give -4.
    EXPECT_EQ(out.intValue, -3);
    EXPECT_EQ(request->channelStatus(1), kestor::STREAM_DATA_AVAILABLE);
    // Channel 2 has a window but had no entry in the message; channel 9 has no window, so it reads
    // as not open.
    EXPECT_EQ(request->channelStatus(2), kestor::STREAM_OPEN_NO_DATA);
    EXPECT_EQ(request->channelStatus(9), kestor::STREAM_NOT_OPEN);

    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].type, 3);
    EXPECT_EQ(listener.seen[0].msg, u"data available");
    EXPECT_EQ(listener.seen[0].word1, 0u);
    // feed works on its own copy of the message, gone by now, so the word is compared with zero
    // and not followed.
    EXPECT_NE(listener.seen[0].word2, 0u);  // the message
    request->removeListener(&listener);
}

TEST_F(DutyCycleTest, ChannelsOutsideTheBandAreDroppedAndTheOthersKept) {
    auto request = makeRequest(0, 2);
    // 0 is below 1, 7 has no window, 0xFFFFFFFF is no int id.
    feed(*request, session, aqMessage(START, 1, 1, {{0, 5, 5}, {2, 6, 6}, {7, 8, 8}, {0xFFFFFFFFu, 9, 9}}));
    // Window 0 belongs to the band, so the entry with id 0 must not land there; a count of 2 would
    // show that it had.
    EXPECT_EQ(request->channelPointCount(0), 1);
    EXPECT_EQ(request->channelPointCount(1), 0);
    EXPECT_EQ(request->channelPointCount(2), 1);
    EXPECT_EQ(request->channelPointCount(7), 0);
}

TEST_F(DutyCycleTest, MeasurementsThatAreNoIntegerBecomeZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        int expected;
    };
    // Converting a NaN or an out-of-range float to int is undefined in C++, hence the zeros.
    // 2147483520 is the largest float below 2^31, and -2^31 is exactly representable, so both
    // still convert.
    for (const Case& c : {Case{nan, 0}, Case{3e9f, 0}, Case{-3e9f, 0}, Case{2147483520.0f, 2147483520},
                          Case{-2147483648.0f, std::numeric_limits<int>::min()}, Case{-0.9f, 0}, Case{99.99f, 99}})
        EXPECT_EQ(kestor::truncatedMeasurement(c.value), c.expected) << c.value;
    EXPECT_EQ(kestor::floatMeasurement(nan), 0.0f);
}

TEST_F(DutyCycleTest, CpyRangeExcludesFromIncludesToAndStopsAtMax) {
    auto request = makeRequest();
    for (int t = 0; t < 6; ++t)
        feed(*request, session, aqMessage(START + t, static_cast<float>(t), 0));
    SmcAqStats out[8];
    struct Case {
        int from;
        int to;
        int max;
        std::vector<int> times;
    };
    // The points lie at offsets 0 to 5. When max cuts a range short, the oldest points are kept: 1
    // to 4 with max 2 gives 2 and 3.
    const Case cases[] = {
        {1, 4, 8, {2, 3, 4}},     // from excluded, to included
        {-1, 5, 8, {0, 1, 2, 3, 4, 5}},
        {1, 4, 2, {2, 3}},        // max
        {4, 4, 8, {}},            // empty interval
        {5, 9, 8, {}},            // nothing newer than from
        {-5, -1, 8, {}},          // every point is above to
    };
    for (const Case& c : cases) {
        const int n = request->cpyRange(out, 0, 0, START + c.from, START + c.to, c.max);
        std::vector<int> times;
        for (int i = 0; i < n; ++i)
            times.push_back(out[i].time - START);
        EXPECT_EQ(times, c.times) << c.from << ".." << c.to << " max " << c.max;
    }
    EXPECT_EQ(request->cpyRange(out, 4, 0, START - 10, START + 10, 8), 0);  // unknown channel
}

TEST_F(DutyCycleTest, WindowKeepsFourHoursAndAnHourSpanCopiesTheLastHour) {
    auto request = makeRequest();
    for (int t = 0; t <= 5 * 3600; t += 20)
        feed(*request, session, aqMessage(START + t, 1, 1, {{1, 2, 2}}));
    // 14400 s kept: the point exactly 14400 s old stays.
    EXPECT_EQ(request->channelPointCount(1), 14400 / 20 + 1);
    std::vector<SmcAqStats> out(1000);
    const int n = request->cpyRangeToNow(out.data(), 1, 0, 3600, 1000);
    EXPECT_EQ(n, 3600 / 20);
    // The span's start, 14400, is excluded, so the copy begins at 14420.
    EXPECT_EQ(out[0].time, START + 5 * 3600 - 3600 + 20);
    EXPECT_EQ(out[static_cast<std::size_t>(n) - 1].time, START + 5 * 3600);
}

TEST_F(DutyCycleTest, CpyLastWithoutPointsLeavesTheRecord) {
    auto request = makeRequest();
    SmcAqStats out;
    out.intValue = 77;
    request->cpyLast(&out, 0, 0);
    // Channel 12 has no window at all and channel 0 an empty one; neither call touches the record.
    request->cpyLast(&out, 12, 0);
    EXPECT_EQ(out.intValue, 77);
}

TEST_F(DutyCycleTest, EndCodesCloseTheStreamAndAreForwarded) {
    for (std::uint32_t code : {0x20000000u, 0x30000000u, 0xE0000000u}) {
        // Cleared for each code, so the count of two below covers one pass: the first warning and
        // the end code.
        application.seen.clear();
        auto request = makeRequest();
        SarnNotification warning;
        warning.type = sarn::NOTIFY_WARNING;
        warning.code = 0x18000000;
        request->notify(&warning);  // forwarded, stream kept
        EXPECT_EQ(request->channelStatus(0), kestor::STREAM_OPEN_NO_DATA);
        SarnNotification end;
        end.type = sarn::NOTIFY_WARNING;
        end.code = code;
        const int closesBefore = band.closes;
        request->notify(&end);
        EXPECT_EQ(band.closes, closesBefore + 1) << std::hex << code;
        EXPECT_EQ(request->channelStatus(0), kestor::STREAM_NOT_OPEN);
        request->notify(&warning);  // no stream: nothing forwarded any more
        ASSERT_EQ(application.seen.size(), 2u);
        EXPECT_EQ(application.seen[0].type, kestor::NOTIFY_WARNING);
        EXPECT_EQ(application.seen[0].msg, u"Sarn event");
        EXPECT_EQ(application.seen[1].code, code);
        SmcAqData late = aqMessage(START, 1, 1);
        request->writeStreamMsg(&late);
        EXPECT_EQ(request->channelPointCount(0), 0);
        request.reset();
        EXPECT_EQ(band.closes, closesBefore + 1);  // closed once
    }
}

TEST_F(DutyCycleTest, CloseStreamAndDestructorCloseTheHandleOnce) {
    {
        auto request = makeRequest();
        request->closeStream();
        request->closeStream();
        EXPECT_EQ(band.closes, 1);
        EXPECT_EQ(request->channelStatus(0), kestor::STREAM_NOT_OPEN);
    }
    // The destructor found the stream already closed; the request made below is destroyed with its
    // stream open and adds the second close.
    EXPECT_EQ(band.closes, 1);
    makeRequest().reset();
    EXPECT_EQ(band.closes, 2);
}

}  // namespace
}  // namespace kestortest
