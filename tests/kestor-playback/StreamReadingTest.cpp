// How recorded sections are read: the FFT skip after a long seek, damaged sections, interferer
// events and cache states.

#include "PlaybackTestSupport.h"

namespace playbacktest {
namespace {

using ReadingTest = PlaybackTest;

struct SkipCase {
    std::uint32_t updateMs;
    int firstDelivered;  // seconds after the start, for a seek to +1400
};

class FftSkip : public PlaybackTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(FftSkip, LongSeekDeliversOnlyTheWindowBeforeTheTarget) {
    RecordingLayout layout = layoutOf(1500);
    layout.monitoredBands[0].updateMs = GetParam().updateMs;
    layout.sections = {fftSection(0x0102, 1, 1500)};
    auto controller = open(layout);
    FftReceiver fft(0x0102, sarn::HW_FFT);
    SarnStream* stream = controller->createStream(&fft, controller->monitoredBands[0].get());
    ASSERT_NE(stream, nullptr);
    controller->pause();
    controller->seek(1400);

    const std::vector<Delivery> got = fft.deliveries();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().time, static_cast<kestor::time32>(START + GetParam().firstDelivered));
    EXPECT_EQ(got.back().time, static_cast<kestor::time32>(START + 1400));
    EXPECT_EQ(got.size(), static_cast<std::size_t>(1400 - GetParam().firstDelivered + 1));
    // Messages of different sizes: each delivered one is the recorded one of its time.
    for (const Delivery& d : got)
        ASSERT_EQ(d.value, static_cast<std::uint8_t>(d.time - START)) << d.time - START;
    stream->close();
}

// Below one second the step is one second (window 1000 s); two seconds widen the window to
// 2000 s, so nothing is skipped.
INSTANTIATE_TEST_SUITE_P(Steps, FftSkip,
                         ::testing::Values(SkipCase{1000, 400}, SkipCase{250, 400}, SkipCase{2000, 1}),
                         [](const auto& p) { return "update" + std::to_string(p.param.updateMs) + "ms"; });

TEST_F(ReadingTest, DamagedSectionsEndTheirStreamOnlyWithALogLine) {
    RecordingLayout layout = layoutOf(20);
    Section refused = fftSection(0x0102, 1, 20);
    // Message 5 claims more points than its payload holds.
    HwFftData tooLong;
    tooLong.count = 4;
    tooLong.data = {5, 5, 5, 5};
    refused.messages[4].payload = payloadOf(tooLong);
    refused.messages[4].payload.resize(refused.messages[4].payload.size() - 2);
    layout.sections = {refused, aqSection(0x0105, 1, 20), aqSection(0x0205, 1, 20)};
    recordingfixture::BuiltRecording built = recordingfixture::buildRecording(layout);
    // The last section's length ends inside its tenth message.
    const std::size_t last = built.sectionOffsets[2];
    std::uint32_t length = 8;
    for (int i = 0; i < 9; ++i)
        length += 8 + static_cast<std::uint32_t>(layout.sections[2].messages[i].payload.size());
    built.patchU32(last + 4, length + 10);
    built.bytes.resize(last + 8 + length + 10);
    built.fixLength();
    auto controller = openAt(place("damaged.qrd", built.bytes));

    FftReceiver fft(0x0102, sarn::HW_FFT);
    AqReceiver whole(0x0105, sarn::AQ);
    AqReceiver cut(0x0205, sarn::AQ);
    std::vector<SarnStream*> streams{controller->createStream(&fft, controller->monitoredBands[0].get()),
                                     controller->createEventStream(&whole), controller->createEventStream(&cut)};
    for (SarnStream* s : streams)
        ASSERT_NE(s, nullptr);
    EXPECT_TRUE(logHas("stream 0x00000205 ends at message 9 of 20: payload length past the section's end"));
    controller->pause();
    controller->seek(20);
    EXPECT_EQ(fft.deliveries().size(), 4u);
    EXPECT_EQ(whole.deliveries().size(), 20u);
    EXPECT_EQ(cut.deliveries().size(), 9u);
    EXPECT_TRUE(logHas("stream 0x00000102 ends at message 4 of 20: payload refused by its reader"));
    for (SarnStream* s : streams)
        s->close();
}

TEST_F(ReadingTest, InterfererEventBoundsAndNextEvent) {
    RecordingLayout layout = layoutOf(60);
    Section events{0x0106, {}, {}};
    const std::pair<std::uint32_t, std::uint32_t> recorded[] = {{5, 3}, {10, 1}, {20, 2}, {30, 1}, {45, 1}, {50, 2}};
    for (const auto& [t, kind] : recorded)
        events.messages.push_back({START + t, interfererPayload(kind, 7)});
    layout.sections = {events};
    auto controller = open(layout);
    EXPECT_EQ(controller->getNextEventTime(), 0);  // no interferer stream yet
    InterfererReceiver interferer(0x0106, sarn::INTERFERER);
    SarnStream* stream = controller->createEventStream(&interferer);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(controller->firstEventTime(), static_cast<kestor::time32>(START + 10));
    EXPECT_EQ(controller->lastEventTime(), static_cast<kestor::time32>(START + 45));
    EXPECT_EQ(controller->getNextEventTime(), static_cast<kestor::time32>(START + 10));
    controller->pause();
    controller->seek(25);
    EXPECT_EQ(controller->getNextEventTime(), static_cast<kestor::time32>(START + 30));
    EXPECT_EQ(interferer.deliveries().size(), 3u);
    controller->seek(46);
    EXPECT_EQ(controller->getNextEventTime(), 0);
    stream->close();
    EXPECT_EQ(controller->getNextEventTime(), 0);
}

TEST_F(ReadingTest, CachesGetTheirRecordedStateOnEveryRewind) {
    RecordingLayout layout = layoutOf(30);
    layout.sections = {{0x00FF, {1, 2, 3}, {}}};
    auto controller = open(layout);
    Receiver cache(0x00FF, kestor::CACHE_REQUEST_TYPE);
    Receiver unrecorded(0x01FF, kestor::CACHE_REQUEST_TYPE);
    EXPECT_TRUE(controller->addCache(&cache));
    EXPECT_FALSE(controller->addCache(&unrecorded));
    controller->pause();
    controller->seek(0);
    controller->seek(20);
    controller->seek(5);
    EXPECT_EQ(cache.restoredStates(), (std::vector<std::vector<std::uint8_t>>{{1, 2, 3}, {1, 2, 3}}));
    controller->removeCache(&cache);
    controller->seek(0);
    EXPECT_EQ(cache.restoredStates().size(), 2u);
}

TEST_F(ReadingTest, AStreamClosedInsideItsDeliveryStopsThereAndOthersPlayOn) {
    RecordingLayout layout = layoutOf(20);
    layout.sections = {aqSection(0x0105, 1, 20), aqSection(0x0205, 1, 20)};
    auto controller = open(layout);
    AqReceiver closing(0x0105, sarn::AQ);
    AqReceiver other(0x0205, sarn::AQ);
    SarnStream* closingStream = controller->createEventStream(&closing);
    SarnStream* otherStream = controller->createEventStream(&other);
    closing.onDelivery = [&] {
        if (closing.deliveries().size() == 3)
            closingStream->close();
    };
    controller->pause();
    controller->seek(20);
    EXPECT_EQ(closing.deliveries().size(), 3u);
    EXPECT_EQ(other.deliveries().size(), 20u);
    otherStream->close();
}

}  // namespace
}  // namespace playbacktest
