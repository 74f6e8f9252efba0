#include "KestorFixture.h"

#include "bands/BandList.h"
#include "session/StreamHandle.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace kestortest {
namespace {

// A request as the session's requests hold their stream: the handle under the request's lock.
class LockedFftRequest : public HardwareFftRequest {
public:
    bool writeStreamMsg(StreamMsg*) override {
        entered = true;
        std::lock_guard guard(lock);
        if (handle.isClosed()) {
            ++afterClose;
            return true;
        }
        ++messages;
        return true;
    }

    std::mutex lock;
    kestor::StreamHandle handle;
    std::atomic<bool> entered{false};
    std::atomic<int> messages{0};
    std::atomic<int> afterClose{0};
};

using CloseRuleTest = KestorTest;

TEST_F(CloseRuleTest, CloseWhileTheDeliveryWaitsForTheRequestsLock) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = monitoringWifi(callback);
    ASSERT_NE(session->bandList()->find(0), nullptr);
    ::MonitoredBand* band = session->bandList()->find(0)->protocolBand;

    for (int round = 0; round < 2; ++round) {
        auto* request = new LockedFftRequest;
        std::unique_lock held(request->lock);
        SarnStream* stream = band->createStream(request);
        ASSERT_NE(stream, nullptr);
        request->handle.open(stream);
        // The delivery thread enters writeStreamMsg and waits for the lock we hold.
        ASSERT_TRUE(testcommon::eventually([&] { return request->entered.load(); }));
        if (round == 0) {
            // Take the handle under the lock, close after releasing it.
            SarnStream* taken = request->handle.take();
            held.unlock();
            kestor::StreamHandle::close(taken);
        } else {
            held.unlock();
            kestor::closeStreamOf(request->lock, request->handle);
        }
        // close returned: the delivery in flight has returned too, so the request can go.
        const int seen = request->messages + request->afterClose;
        EXPECT_LE(seen, 1);
        delete request;  // ASan reports any later delivery into it
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // past the next sweep
}

TEST_F(CloseRuleTest, HandleClosesWhatItStillHolds) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = monitoringWifi(callback);
    ASSERT_NE(session->bandList()->find(0), nullptr);
    ::MonitoredBand* band = session->bandList()->find(0)->protocolBand;
    {
        auto request = std::make_unique<LockedFftRequest>();
        {
            std::lock_guard guard(request->lock);
            request->handle.open(band->createStream(request.get()));
        }
        ASSERT_TRUE(testcommon::eventually([&] { return request->messages > 0; }));
        EXPECT_FALSE(request->handle.isClosed());
    }  // the handle's destructor closes the stream before the request's storage goes
    EXPECT_EQ(session->getStatus(), 4);
}

}  // namespace
}  // namespace kestortest
