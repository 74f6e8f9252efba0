/*
 * Checks the plot buffer, a view of one channel of a request, limited to a time span. Messages fed
 * to the request show up in the buffer's copies, while the request itself tells the callback
 * registered with it. Disabling cuts the buffer off from its source and takes its callback off the
 * request; after that it answers as closed and the request may go. Each buffer sits in a smart
 * pointer whose deleter calls close.
 */
#include "DutyCycleFixture.h"

#include "dutycycle/SmcPlotBufferImpl.h"

namespace kestortest {
namespace {

using kestor::SmcPlotBufferImpl;

// Buffers are ended with close, never deleted.
struct CloseBuffer {
    void operator()(SmcPlotBufferImpl* buffer) const { buffer->close(); }
};
using BufferPtr = std::unique_ptr<SmcPlotBufferImpl, CloseBuffer>;

TEST_F(DutyCycleTest, ChannelOfABufferIsTheBandIdForTheWholeBand) {
    auto request = makeRequest(-2);
    struct Case {
        int channel;
        int reported;
    };
    // Zero and negative channels mean the whole band and are reported as band id -2; 3 is an
    // ordinary channel and comes back unchanged.
    for (const Case& c : {Case{0, -2}, Case{-5, -2}, Case{3, 3}}) {
        BufferPtr buffer(new SmcPlotBufferImpl(request.get(), -2, c.channel, 7200, 0, nullptr));
        EXPECT_EQ(buffer->getChannel(), c.reported) << c.channel;
        EXPECT_EQ(buffer->getSpan(), 7200);
        EXPECT_EQ(buffer->getInterval(), 2);
    }
}

TEST_F(DutyCycleTest, BufferCopiesTheLastHourOfItsChannel) {
    auto request = makeRequest();
    SeenCallback callback;
    request->addListener(&callback);
    BufferPtr buffer(new SmcPlotBufferImpl(request.get(), 0, 2, 3600, 0, &callback));
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    for (int t = 0; t <= 7200; t += 20)
        feed(*request, session, aqMessage(START + t, 1, 1, {{2, static_cast<float>(t % 100), 0}}));
    EXPECT_EQ(buffer->status(), kestor::STREAM_DATA_AVAILABLE);
    // The size counts all 361 points from 0 to 7200, while cpyRange takes those after START +
    // 3600, which are 180.
    EXPECT_EQ(buffer->size(), 7200 / 20 + 1);
    std::vector<SmcAqStats> out(400);
    EXPECT_EQ(buffer->cpyRange(out.data(), 400), 180);
    EXPECT_EQ(buffer->cpyRange(out.data(), 10), 10);
    SmcAqStats last;
    buffer->cpyLast(&last);
    EXPECT_EQ(last.time, START + 7200);
    EXPECT_EQ(last.intValue, 0);
    EXPECT_EQ(callback.seen.size(), 7200u / 20 + 1);
}

TEST_F(DutyCycleTest, DisabledBufferLeavesItsSourceAndAnswersClosed) {
    auto request = makeRequest();
    SeenCallback callback;
    request->addListener(&callback);
    BufferPtr buffer(new SmcPlotBufferImpl(request.get(), 0, 0, 3600, 0, &callback));
    feed(*request, session, aqMessage(START, 5, 5));
    buffer->disable();
    EXPECT_TRUE(buffer->isDisabled());
    feed(*request, session, aqMessage(START + 1, 5, 5));
    EXPECT_EQ(callback.seen.size(), 1u);  // no longer a listener
    SmcAqStats out[4];
    out[0].intValue = 9;
    EXPECT_EQ(buffer->cpyRange(out, 4), 0);
    buffer->cpyLast(out);
    EXPECT_EQ(out[0].intValue, 9);
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(buffer->size(), 0);
    EXPECT_EQ(buffer->getInterval(), 0);
    request.reset();  // the source may go once disabled; close still works
}

// A listener that copies the newest point from inside its notify, as the channel summary does,
// while another thread copies and a third disables: no deadlock.
TEST_F(DutyCycleTest, CopiesFromInsideNotifyRaceWithCopiesAndDisable) {
    auto request = makeRequest();
    struct Reentering : NotificationCallback {
        SmcPlotBufferImpl* buffer = nullptr;
        std::atomic<int> calls{0};
        void notify() override {
            SmcAqStats last;
            buffer->cpyLast(&last);
            ++calls;
        }
    } reentering;
    BufferPtr buffer(new SmcPlotBufferImpl(request.get(), 0, 1, 3600, 0, &reentering));
    // Set before the listener is added, since the first notify already uses it.
    reentering.buffer = buffer.get();
    request->addListener(&reentering);
    std::atomic<bool> stop{false};
    std::thread copier([&] {
        std::vector<SmcAqStats> out(64);
        while (!stop)
            buffer->cpyRange(out.data(), 64);
    });
    for (int t = 0; t < 2000; ++t) {
        SmcAqData message = aqMessage(START + t, 1, 1, {{1, 2, 2}});
        session.now = START + t;
        request->writeStreamMsg(&message);
    }
    // The copier is still running here, so the disable can meet a copy in progress. The flag is
    // raised only afterwards, and the join comes before the buffer and the request are destroyed.
    buffer->disable();
    stop = true;
    copier.join();
    // Listeners are told from within writeStreamMsg, so all 2000 calls have happened by now
    // without any waiting.
    EXPECT_EQ(reentering.calls, 2000);
}

}  // namespace
}  // namespace kestortest
