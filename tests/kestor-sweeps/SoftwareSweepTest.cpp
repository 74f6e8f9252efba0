/*
 * Runs the shared streams of software sweeps over frequency, and the separate buffer for sweeps
 * over time, against a fake band and fake session links. For the first kind, a client's parameters
 * are looked up in the cache; a match shares the open stream, otherwise a new one is opened and
 * listed. Each client holds its own decorator, so closing or disabling one leaves the others
 * running, and the stream goes when its last subscriber does. Messages replace the requested
 * parameters with the received description and are then passed on to the subscribers. The time
 * buffer takes one callback directly and uses no cache.
 */
#include "SweepFakes.h"

#include "sweeps/SwPlotBufferDecorator.h"
#include "sweeps/SwPlotBufferImpl.h"
#include "sweeps/SwPvtPlotBufferImpl.h"
#include "sweeps/SwStreamBufferCache.h"

#include <gtest/gtest.h>

namespace sweeptest {
namespace {

using kestor::SwPlotBufferDecorator;
using kestor::SwPlotBufferImpl;
using kestor::SwPvtPlotBufferImpl;
using kestor::SwStreamBufferCache;

SwPvfStreamParams pvfParams(std::int64_t centerKHz = 2437000) {
    SwPvfStreamParams p;
    p.bandId = 0;
    p.centerKHz = centerKHz;
    p.spanKHz = 20000;
    p.numPoints = 4;
    p.referenceAmplitude = -20;
    p.levelSelector = 1;
    return p;
}

// What the session's factory does with the cache.
class PvfSession : public ::testing::Test {
protected:
    // Gives the client a decorator over the stream for these parameters, opening the stream only
    // if the cache has none. Returns null when the band refuses. The caller ends the buffer with
    // close().
    SwPlotBuffer* open(const SwPvfStreamParams& params, NotificationCallback* callback) {
        SwPlotBufferImpl* impl = cache.find(params);
        if (impl == nullptr) {
            impl = new SwPlotBufferImpl(nullptr, &band, params, &links);
            // Checked before the stream is listed, so a failed one is never found by a later
            // client. It is ended with close() like the others.
            if (impl->status() == kestor::STREAM_NOT_OPEN) {
                impl->close();
                return nullptr;
            }
            cache.add(impl);
        }
        return new SwPlotBufferDecorator(impl, &cache, callback, &links);
    }
    // The i-th request made on the band, in the order of opening. The casts are not checked at run
    // time, so this fits only streams made by open() or of the same class; at() throws for an
    // index not reached yet.
    SwPlotBufferImpl* request(std::size_t i) { return static_cast<SwPlotBufferImpl*>(static_cast<PvfRequest*>(band.requests.at(i))); }

    FakeBand band;
    FakeLinks links;
    SwStreamBufferCache cache;
};

TEST_F(PvfSession, ParametersFillTheProtocolRequest) {
    SwPvfStreamParams p = pvfParams();
    // 0x100000000 is bit 32 alone, so cutting to 32 bits leaves 2412000.
    p.centerKHz = 0x100000000LL + 2412000;  // the request takes the low 32 bits
    // The low byte is 0xF0, which is -16 as a signed byte.
    p.referenceAmplitude = 0x1F0;           // and the low byte, signed
    // A selector of 0 turns useAltLevel on in the request.
    p.levelSelector = 0;
    p.optionFlag = 1;
    p.trigger.triggerOn = 1;
    p.trigger.triggerValue = -62.5f;
    p.trigger.triggerKind = 1;
    auto* impl = new SwPlotBufferImpl(nullptr, &band, p, nullptr);
    EXPECT_EQ(impl->sweepMode, 1u);
    EXPECT_EQ(impl->centerKHz, 2412000u);
    EXPECT_EQ(impl->spanKHz, 20000u);
    EXPECT_EQ(impl->nPoints, 4u);
    EXPECT_EQ(impl->referenceAmplitude, -16);
    EXPECT_EQ(impl->pvfFlagA, 1);
    EXPECT_EQ(impl->useAltLevel, 1);
    EXPECT_EQ(impl->pvfFlagB, 1);
    EXPECT_FLOAT_EQ(impl->pvfValue, -62.5f);
    // The stream was made without links to a session; close() has to manage without them and still
    // give the band its stream back.
    impl->close();
    EXPECT_EQ(band.openStreams(), 0);
}

TEST_F(PvfSession, EqualParametersShareOneStreamUntilTheLastCloses) {
    RecordingCallback first;
    RecordingCallback second;
    SwPlotBuffer* a = open(pvfParams(), &first);
    SwPvfStreamParams same = pvfParams();
    same.numPoints = 99;  // not compared
    // Found in the cache by the parameters that are compared, so the band sees one open while the
    // cache counts two subscriptions.
    SwPlotBuffer* b = open(same, &second);
    EXPECT_EQ(band.log.opened, 1);
    EXPECT_EQ(cache.subscriptionCount(), 2);

    // One message into the shared stream reaches both clients.
    request(0)->writeStreamMsg(pvfMessage({-90.0f, -80.0f, -70.0f, -60.0f}).get());
    EXPECT_EQ(first.count(), 1u);
    EXPECT_EQ(second.count(), 1u);
    b->close();
    EXPECT_EQ(band.openStreams(), 1);
    // The session is told for each client's buffer and not for the stream, which is still open for
    // a.
    EXPECT_EQ(links.closedBuffers.size(), 1u);
    SoftSweep dst;
    EXPECT_EQ(a->cpySweep(&dst), 4);
    a->close();
    EXPECT_EQ(band.openStreams(), 0);
    // The last close also takes the stream off the list, so the next client with these parameters
    // opens a new one.
    EXPECT_EQ(cache.find(pvfParams()), nullptr);
}

// The limit counts subscriptions and not streams. The first two clients share the stream at
// 2412000 and the third has its own, so three places are taken with two streams open.
TEST_F(PvfSession, TheFourthSubscriptionIsRefused) {
    RecordingCallback callbacks[4];
    SwPlotBuffer* buffers[4];
    buffers[0] = open(pvfParams(2412000), &callbacks[0]);
    buffers[1] = open(pvfParams(2412000), &callbacks[1]);
    buffers[2] = open(pvfParams(2437000), &callbacks[2]);
    buffers[3] = open(pvfParams(2462000), &callbacks[3]);  // a stream opened for it alone
    // A refused client still gets a buffer. It learns of the refusal through its callback, and the
    // buffer reads as not open.
    ASSERT_NE(buffers[3], nullptr);
    const auto told = callbacks[3].told();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, 1);
    EXPECT_EQ(told[0].code, 0u);
    EXPECT_EQ(told[0].text, u"Max Stream Limit Reached of 3 PvF streams and 1 PvT stream");
    EXPECT_EQ(buffers[3]->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(band.openStreams(), 2);  // the refused client's stream did not stay open
    request(0)->writeStreamMsg(pvfMessage({-1.0f, -2.0f, -3.0f, -4.0f}).get());
    SoftSweep dst;
    EXPECT_EQ(buffers[3]->cpySweep(&dst), 0);
    EXPECT_EQ(buffers[3]->getStreamParams(), nullptr);
    EXPECT_EQ(callbacks[3].count(), 1u);
    // The refused buffer must be closed like the others, and the session hears of all four.
    for (SwPlotBuffer* buffer : buffers)
        buffer->close();
    EXPECT_EQ(band.openStreams(), 0);
    EXPECT_EQ(links.closedBuffers.size(), 4u);
}

TEST_F(PvfSession, DescriptionReplacesTheRequestAfterTheFirstSweep) {
    RecordingCallback callback;
    SwPlotBuffer* buffer = open(pvfParams(), &callback);
    const SwPvfStreamParams* before = buffer->getStreamParams();
    EXPECT_EQ(before->referenceAmplitude, -20);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    request(0)->writeStreamMsg(pvfMessage({-90.0f, -80.0f, -70.0f}, 2436000, 18000).get());
    // Asked for again after the sweep; center, span and point count now come from the message and
    // no longer from the request.
    const SwPvfStreamParams* after = buffer->getStreamParams();
    EXPECT_EQ(after->centerKHz, 2436000);
    EXPECT_EQ(after->spanKHz, 18000);
    EXPECT_EQ(after->numPoints, 3u);
    EXPECT_EQ(after->radioUsage, 42);
    EXPECT_EQ(after->sweepValue, 1);
    // The requested -20 is not carried into the received description.
    EXPECT_EQ(after->referenceAmplitude, 0);
    // Still shared by the requested parameters.
    EXPECT_NE(cache.find(pvfParams()), nullptr);

    SoftSweep dst(10);
    // The destination has room for 10 points and is cut to the 3 copied, so getCount() tells the
    // reader where the data ends.
    EXPECT_EQ(buffer->cpySweep(&dst), 3);
    EXPECT_EQ(dst.getCount(), 3u);
    EXPECT_FLOAT_EQ(dst.getPoint(2), -70.0f);
    // The time is taken from the session's links.
    EXPECT_EQ(dst.getTimeStamp(), static_cast<std::uint32_t>(links.now));
    EXPECT_EQ(buffer->status(), kestor::STREAM_DATA_AVAILABLE);
    EXPECT_EQ(buffer->size(), 3);
    buffer->close();
}

TEST_F(PvfSession, CopyWithoutASweepGivesNothing) {
    RecordingCallback callback;
    SwPlotBuffer* buffer = open(pvfParams(), &callback);
    SoftSweep dst(5);
    dst.setTimeStamp(9);
    EXPECT_EQ(buffer->cpySweep(&dst), 0);
    // The old stamp of 9 is cleared, so a destination used before does not pass for a fresh sweep.
    EXPECT_EQ(dst.getTimeStamp(), 0u);
    buffer->close();
}

TEST_F(PvfSession, OutOfResourcesAndErrorsReachEverySubscriber) {
    struct Case {
        SarnNotification notification;
        int openStreams;
        // The code expected at the callbacks. For the out-of-resources notification it depends on
        // the streams the session reports: with 2 open the protocol's code 0x40000000 is passed
        // on, with 0 open it becomes 1. An error passes its own code.
        std::uint32_t code;
        std::u16string text;
        kestor::StreamStatus status;
    };
    const Case cases[] = {
        {notification(0x40000000), 2, 0x40000000, u"Out of resources", kestor::STREAM_OUT_OF_RESOURCES},
        {notification(0x40000000), 0, 1, u"Out of resources", kestor::STREAM_OUT_OF_RESOURCES},
        {notification(0x18000005, sarn::NOTIFY_ERROR), 2, 0x18000005, u"Sarn Fatal Error",
         kestor::STREAM_OPEN_NO_DATA},
    };
    for (const Case& c : cases) {
        RecordingCallback first;
        RecordingCallback second;
        SwPlotBuffer* a = open(pvfParams(), &first);
        SwPlotBuffer* b = open(pvfParams(), &second);
        links.openStreams = c.openStreams;
        // Each round closes both buffers, so the next one opens a new stream. The band's list
        // keeps growing, and its last entry is the current stream.
        request(band.requests.size() - 1)->notify(&c.notification);
        for (RecordingCallback* callback : {&first, &second}) {
            const auto told = callback->told();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].type, 1);
            EXPECT_EQ(told[0].code, c.code);
            EXPECT_EQ(told[0].text, c.text);
        }
        // Running out of resources changes the status; the fatal error is only reported and leaves
        // the stream open without data.
        EXPECT_EQ(a->status(), c.status);
        a->close();
        b->close();
    }
    // A warning without the code tells nobody.
    RecordingCallback quiet;
    SwPlotBuffer* buffer = open(pvfParams(), &quiet);
    const SarnNotification warning = notification(0x18000001, sarn::NOTIFY_WARNING);
    request(band.requests.size() - 1)->notify(&warning);
    EXPECT_EQ(quiet.count(), 0u);
    buffer->close();
}

TEST_F(PvfSession, EndCodeClosesTheStreamAndTheBufferStaysUntilClosed) {
    RecordingCallback callback;
    SwPlotBuffer* buffer = open(pvfParams(), &callback);
    request(0)->writeStreamMsg(pvfMessage({-90.0f, -80.0f}).get());
    const SarnNotification ended = notification(0x20000000);
    // The end code closes the protocol stream at once, but the client still holds the buffer, so
    // the objects have to stay until close().
    request(0)->notify(&ended);
    EXPECT_EQ(band.openStreams(), 0);
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    SoftSweep dst;
    EXPECT_EQ(buffer->cpySweep(&dst), 2);  // the last sweep stays readable
    buffer->close();                        // ASan: freed once, here
    // The end code has already closed the stream, so closing the buffer must not close it again.
    EXPECT_EQ(band.log.closed, 1);
}

TEST_F(PvfSession, DisabledBuffersCutTheirLinksAndStillClose) {
    RecordingCallback first;
    RecordingCallback second;
    SwPlotBuffer* a = open(pvfParams(), &first);
    SwPlotBuffer* b = open(pvfParams(), &second);
    // Disabling drops this client's subscription. The stream closes with the second disable, when
    // no subscriber is left, and leaves the cache then.
    a->disable();
    EXPECT_EQ(a->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(band.openStreams(), 1);  // b still listens
    b->disable();
    EXPECT_EQ(band.openStreams(), 0);
    EXPECT_EQ(cache.find(pvfParams()), nullptr);
    // Both buffers must still be closed after disable(). The link to the session is already cut,
    // so it is not told of them.
    a->close();
    b->close();
    EXPECT_TRUE(links.closedBuffers.empty());
}

TEST_F(PvfSession, MessagesAfterDisableChangeNothing) {
    auto* impl = new SwPlotBufferImpl(nullptr, &band, pvfParams(), &links);
    RecordingCallback callback;
    // Subscribed by hand, since no cache or decorator is involved here. The callback would hear of
    // the message if disable() had not cut it off.
    impl->subscribe(&callback);
    impl->disable();
    // The message is reported as handled, though nothing is stored and nobody is told.
    EXPECT_TRUE(impl->writeStreamMsg(pvfMessage({-1.0f}).get()));
    EXPECT_EQ(callback.count(), 0u);
    EXPECT_EQ(impl->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(impl->size(), 0);
    impl->close();
}

TEST_F(PvfSession, FailedOpenGivesNoBuffer) {
    // Set before open(), which finds the stream not open right after construction.
    band.refuse = true;
    RecordingCallback callback;
    EXPECT_EQ(open(pvfParams(), &callback), nullptr);
    EXPECT_EQ(cache.subscriptionCount(), 0);
}

TEST_F(PvfSession, ShortMessagesAreDropped) {
    RecordingCallback callback;
    SwPlotBuffer* buffer = open(pvfParams(), &callback);
    auto message = pvfMessage({-1.0f, -2.0f});
    // Claims 3 points where 2 are present. The message is dropped whole, without a notification,
    // and the buffer goes on waiting for its first sweep.
    message->count = 3;
    request(0)->writeStreamMsg(message.get());
    EXPECT_EQ(callback.count(), 0u);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    buffer->close();
}

TEST_F(PvfSession, CacheClosesWhatIsStillListed) {
    {
        // Goes out of scope with the stream still listed and has to close it. The stream is added
        // twice, and a second entry would make the cache close an object that is already gone.
        SwStreamBufferCache own;
        auto* impl = new SwPlotBufferImpl(nullptr, &band, pvfParams(), &links);
        own.add(impl);
        own.add(impl);  // listed once
        EXPECT_EQ(own.find(pvfParams()), impl);
    }
    EXPECT_EQ(band.openStreams(), 0);
}

SwPvtStreamParams pvtParams() {
    SwPvtStreamParams p;
    p.centerKHz = 2437000;
    // The request takes the low 32 bits, which are 5000.
    p.sweepUsecs = 0x100000000LL + 5000;
    p.numPoints = 3;
    p.resolutionHz = 100000;
    p.referenceAmplitude = -10;
    p.trigger.triggerOn = 1;
    p.trigger.triggerValue = -50.0f;
    // Wider than 32 bits: the request keeps 0x34567890 and loses the 0x12 above it.
    p.trigger.triggerParam = 0x1234567890LL;
    p.trigger.triggerKind = 1;
    return p;
}

TEST(PvtBuffer, OpensSubscribedDescribesAndTellsTheSessionWhenClosed) {
    FakeBand band;
    FakeLinks links;
    RecordingCallback callback;
    // The callback goes in with the constructor, so no separate subscription is needed before the
    // first message.
    auto* buffer = new SwPvtPlotBufferImpl(pvtParams(), &band, nullptr, &callback, &links);
    EXPECT_EQ(buffer->triggerMode, sarn::VIDEO);
    EXPECT_EQ(buffer->sweepUsecs, 5000u);
    EXPECT_EQ(buffer->nPoints, 3u);
    EXPECT_EQ(buffer->resolutionHz, 100000u);
    EXPECT_EQ(buffer->referenceAmplitude, -10);
    EXPECT_EQ(buffer->gated, 1);
    EXPECT_FLOAT_EQ(buffer->triggerValue, -50.0f);
    EXPECT_EQ(buffer->pvtParam, 0x34567890u);
    EXPECT_EQ(buffer->getStreamParams()->resolutionHz, 100000);

    auto message = std::make_unique<PvtData>();
    message->centerKHz = 2438000;
    message->resolutionHz = 90000;
    message->videoTriggered = 1;
    // Both floats are cut towards zero: -3.7 becomes -3 and not -4, and 2.9 becomes 2.
    message->radioUsage = -3.7f;
    message->sweepValue = 2.9f;
    message->count = 3;
    message->points = {-80.0f, -70.0f, -60.0f};
    buffer->writeStreamMsg(message.get());
    ASSERT_EQ(callback.count(), 1u);
    // As with the frequency sweeps, the received values replace the requested ones: 2438000 for
    // 2437000 and 90000 for 100000.
    const SwPvtStreamParams* described = buffer->getStreamParams();
    EXPECT_EQ(described->centerKHz, 2438000);
    EXPECT_EQ(described->resolutionHz, 90000);
    EXPECT_EQ(described->videoTriggered, 1);
    EXPECT_EQ(described->radioUsage, -3);
    EXPECT_EQ(described->sweepValue, 2);
    EXPECT_EQ(described->numPoints, 3);
    SoftSweep dst;
    EXPECT_EQ(buffer->cpySweep(&dst), 3);
    buffer->resumeStream();
    EXPECT_EQ(band.log.resumed, 1);

    buffer->close();
    EXPECT_EQ(band.openStreams(), 0);
    ASSERT_EQ(links.closedBuffers.size(), 1u);
    // The session keeps a separate count for closed time buffers, besides the general list of
    // closed ones.
    EXPECT_EQ(links.pvtClosed, 1);
}

TEST(PvtBuffer, FailedOrDisabledBuffersReportNotOpen) {
    FakeBand band;
    band.refuse = true;
    FakeLinks links;
    RecordingCallback callback;
    auto* failed = new SwPvtPlotBufferImpl(pvtParams(), &band, nullptr, &callback, &links);
    EXPECT_EQ(failed->status(), kestor::STREAM_NOT_OPEN);
    // A buffer that never opened still has to be closed, and the session is told of it.
    failed->close();

    band.refuse = false;
    auto* disabled = new SwPvtPlotBufferImpl(pvtParams(), &band, nullptr, &callback, &links);
    // Gives the stream back at once; the later close() ends just the buffer.
    disabled->disable();
    EXPECT_EQ(disabled->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(band.openStreams(), 0);
    disabled->close();
    EXPECT_EQ(links.pvtClosed, 1);  // the failed one; a disabled buffer no longer knows the session
}

}  // namespace
}  // namespace sweeptest
