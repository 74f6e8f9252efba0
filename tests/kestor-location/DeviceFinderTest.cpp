/*
 * Drives the Geiger request, the device finder buffer and the delay-spread buffer with a fake
 * protocol session and recording callbacks. Given a session, constructing a request or finder
 * buffer opens a stream; messages then replace the held readings, set the status and notify the
 * callback. The fake counts opens and closes, which shows that a stream is closed once, whether by
 * closeStream(), disable(), a reset or close(). The delay-spread test needs no session: it sets
 * the buffer's two words and calls notify() directly.
 */
#include "kestor-events/EventFakes.h"

#include "location/DelaySpreadBufferImpl.h"
#include "location/DeviceFinderBufferImpl.h"
#include "location/GeigerRequestImpl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eventstest::FakeSarn;
using kestor::DelaySpreadBufferImpl;
using kestor::DelaySpreadSample;
using kestor::DeviceFinderBufferImpl;
using kestor::GeigerRequestImpl;

constexpr int COUNTER_DEVICE = 12;

// notify() has no arguments: the sender fills the inherited msg and type first, so both are copied
// here, at the time of the call.
class FinderCallback final : public DeviceFinderCallback {
public:
    void notify() override {
        ++notified;
        lastMsg = msg;
        lastType = type;
    }
    void streamClosed() override { ++closed; }
    int notified = 0;
    int closed = 0;
    int lastType = 0;
    std::u16string lastMsg;
};

// Entry k gets id k % 6, so the ids run past the three kinds that are kept; entry 7, for example,
// is {1, -47.0, 1.75}.
GeigerEventData geiger(int entries, std::int32_t time = 5000) {
    GeigerEventData message;
    message.timestamp = time;
    for (int k = 0; k < entries; ++k)
        message.entries.push_back(GeigerEntry{static_cast<std::uint32_t>(k % 6), -40.0f - k, 0.25f * k});
    message.count = static_cast<std::uint32_t>(entries);
    return message;
}

SarnNotification notification(std::uint32_t code) {
    SarnNotification n;
    n.type = sarn::NOTIFY_ERROR;
    n.code = code;
    return n;
}

TEST(GeigerRequestTest, DeviceSelectionDecodesTheInstanceId) {
    // Bytes 00 11 22 33 44 55 9C 09 in memory order: MAC then channel 0x099C.
    const std::int64_t station = static_cast<std::int64_t>(0x099C554433221100ULL);
    GeigerRequestImpl wifi(nullptr, kestor::WIFI_STATION, station, nullptr, nullptr);
    EXPECT_EQ(wifi.wifiMode, 1);
    // The top two bytes are 0x099C = 9 * 256 + 156 = 2460.
    EXPECT_EQ(wifi.channelMHz, 2460);
    EXPECT_EQ(wifi.targetId, 0u);
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_TRUE(std::equal(std::begin(mac), std::end(mac), std::begin(wifi.mac)));

    GeigerRequestImpl counter(nullptr, static_cast<kestor::DeviceType>(3), 0x7700000000ABCDEFLL, nullptr, nullptr);
    EXPECT_EQ(counter.wifiMode, 0);
    EXPECT_EQ(counter.targetId, 0xABCDEFu);
    EXPECT_EQ(counter.status(), kestor::STREAM_NOT_OPEN);  // no protocol session: never opened
}

TEST(GeigerRequestTest, KeepsTheLatestMessageUpToTenEntries) {
    FakeSarn sarn;
    FinderCallback callback;
    GeigerRequestImpl request(&sarn, static_cast<kestor::DeviceType>(1), COUNTER_DEVICE, nullptr, &callback);
    // The constructor has opened the stream by now, but opening sends no notification, so the text
    // is still empty.
    EXPECT_EQ(request.status(), kestor::STREAM_OPEN_NO_DATA);
    EXPECT_EQ(callback.lastMsg, u"");

    GeigerEventData twelve = geiger(12);
    EXPECT_TRUE(request.writeStreamMsg(&twelve));
    EXPECT_EQ(request.readingCount(), 10);
    EXPECT_EQ(request.status(), kestor::STREAM_DATA_AVAILABLE);
    EXPECT_EQ(request.lastUpdate(), 5000);
    EXPECT_EQ(callback.notified, 1);
    EXPECT_EQ(callback.lastType, kestor::NOTIFY_DATA);
    EXPECT_EQ(callback.lastMsg, u"Message available");

    DeviceTxValue out[12];
    EXPECT_EQ(request.copyReadings(out, 12), 10);
    // The result is the smaller of capacity and held readings: min(12, 10) = 10, then min(3, 10) =
    // 3. Slots 3 to 5, checked below, were filled by the first call.
    EXPECT_EQ(request.copyReadings(out, 3), 3);
    // Entry ids 0, 1, 2 keep their kind; 3 to 5 become 0.
    const int kinds[] = {0, 1, 2, 0, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(out[k].kind, kinds[k]) << k;
    EXPECT_EQ(out[1].first, -41.0f);
    EXPECT_EQ(out[2].second, 0.5f);
    EXPECT_EQ(out[2].time, 5000);

    // An empty message is accepted and notified too, but it clears the readings and puts the last
    // update back to 0, not to its own time of 6000.
    GeigerEventData empty = geiger(0, 6000);
    EXPECT_TRUE(request.writeStreamMsg(&empty));
    EXPECT_EQ(request.readingCount(), 0);
    EXPECT_EQ(request.status(), kestor::STREAM_OPEN_NO_DATA);
    EXPECT_EQ(request.lastUpdate(), 0);
    EXPECT_EQ(callback.notified, 2);
}

TEST(GeigerRequestTest, StreamEndCallsStreamClosedAndCloseFreesTheHandle) {
    FakeSarn sarn;
    FinderCallback callback;
    {
        // The inner scope destroys the request before the last check, so the destructor's effect
        // on the close count is tested too.
        GeigerRequestImpl request(&sarn, static_cast<kestor::DeviceType>(1), COUNTER_DEVICE, nullptr, &callback);
        const SarnNotification ended = notification(0x20000005);
        request.notify(&ended);
        EXPECT_EQ(callback.closed, 1);
        EXPECT_EQ(request.status(), kestor::STREAM_NOT_OPEN);
        EXPECT_EQ(sarn.closes, 0);  // the ended stream keeps its handle until closed

        request.closeStream();
        EXPECT_EQ(sarn.closes, 1);
        GeigerEventData late = geiger(3);
        request.writeStreamMsg(&late);  // after close: dropped, callback no longer told
        EXPECT_EQ(request.readingCount(), 0);
        EXPECT_EQ(callback.notified, 0);
        const SarnNotification error = notification(0xE0000001);
        request.notify(&error);
        EXPECT_EQ(callback.closed, 1);
    }
    EXPECT_EQ(sarn.closes, 1);  // not closed twice
}

TEST(DeviceFinderBufferTest, DisableResetAndRefusedStream) {
    FakeSarn sarn;
    FinderCallback callback;
    auto* buffer = new DeviceFinderBufferImpl(static_cast<kestor::DeviceType>(1), COUNTER_DEVICE, &sarn, nullptr,
                                              &callback);
    EXPECT_EQ(buffer->getInstanceId(), COUNTER_DEVICE);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    EXPECT_EQ(buffer->getMaxTxCount(), 10);

    // Disabling closes the stream but leaves the object usable: its getters answer zero, even for
    // the maximum count, until a reset opens a new stream.
    buffer->disable();
    EXPECT_EQ(sarn.closes, 1);
    DeviceTxValue out[10];
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(buffer->getTxCount(), 0);
    EXPECT_EQ(buffer->getMaxTxCount(), 0);
    EXPECT_EQ(buffer->size(), 0);
    EXPECT_EQ(buffer->cpyDeviceTxValues(out, 10), 0);
    EXPECT_EQ(buffer->lastUpdate(), 0);

    EXPECT_TRUE(buffer->resetDeviceTxValues());
    EXPECT_EQ(sarn.opened, 2);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    EXPECT_TRUE(buffer->resetDeviceTxValues());  // a running search is stopped first
    EXPECT_EQ(sarn.closes, 2);

    // Three opens succeeded before the refusal: the constructor's and those of two resets. The
    // three closes counted at the end match them, so the refused reset adds none.
    sarn.refuse = true;
    EXPECT_FALSE(buffer->resetDeviceTxValues());
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    buffer->close();
    EXPECT_EQ(sarn.closes, 3);
}

TEST(DeviceFinderBufferTest, FollowsAFedStreamAndStopsCleanly) {
    FakeSarn sarn;
    // Supplies one message per call, stamped 100 + index, so the check for at least 100 holds
    // whichever message is the latest. The short sleep paces the feed.
    sarn.feed = [](SarnStreamRequest* request, int index) -> StreamMsg* {
        auto* message = new GeigerEventData;
        message->request = request;
        message->timestamp = 100 + index;
        message->entries.push_back(GeigerEntry{1, -50.0f, 1.0f});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return message;
    };
    FinderCallback callback;
    auto* buffer = new DeviceFinderBufferImpl(static_cast<kestor::DeviceType>(1), COUNTER_DEVICE, &sarn, nullptr,
                                              &callback);
    // Messages arrive while the test runs, so it polls for the first one, up to 2000 waits of at
    // least 1 ms. If none comes, the status check fails instead of the test hanging.
    for (int wait = 0; wait < 2000 && buffer->getTxCount() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(buffer->status(), kestor::STREAM_DATA_AVAILABLE);
    EXPECT_GE(buffer->lastUpdate(), 100);
    buffer->close();
    EXPECT_EQ(sarn.closes, 1);
}

class SpreadListener final : public NotificationCallback {
public:
    void notify() override { ++notified; }
    int notified = 0;
};

TEST(DelaySpreadBufferTest, KeepsOnlyItsDevicesTypedSamples) {
    SpreadListener listener;
    NotificationCallback* unsubscribed = nullptr;
    auto* buffer = new DelaySpreadBufferImpl(42, &listener, [&](NotificationCallback* who) { unsubscribed = who; });
    DelaySpread out;
    // Preset to a wrong value, so that reading 0 back shows that the call wrote the field.
    out.deviceId = 99;
    EXPECT_TRUE(buffer->isOpen());
    EXPECT_TRUE(buffer->getDelaySpread(&out));  // before any reading: all zero
    EXPECT_EQ(out.deviceId, 0u);
    EXPECT_EQ(out.values[0], 0u);

    DelaySpreadSample sample;
    sample.count = 1;
    sample.deviceId = 42;
    sample.values[0] = 0xFFFF;
    sample.values[1] = 7;
    sample.bytes[15] = 0xAB;
    // notify() takes no arguments, so the sample travels as a pointer cast to an integer in word1,
    // with its tag in word2. The record must live until notify() returns.
    const auto deliver = [&](const DelaySpreadSample* record, std::uintptr_t tag) {
        buffer->word1 = reinterpret_cast<std::uintptr_t>(record);
        buffer->word2 = tag;
        buffer->notify();
    };
    DelaySpreadSample other = sample;
    other.deviceId = 43;
    DelaySpreadSample none = sample;
    none.count = 0;
    deliver(&other, kestor::DELAY_SPREAD_SAMPLE);
    deliver(&none, kestor::DELAY_SPREAD_SAMPLE);
    deliver(&sample, 0);  // the 802.11 request's own Bss notifications
    deliver(nullptr, kestor::DELAY_SPREAD_SAMPLE);
    EXPECT_EQ(listener.notified, 0);
    buffer->getDelaySpread(&out);
    EXPECT_EQ(out.values[1], 0u);

    deliver(&sample, kestor::DELAY_SPREAD_SAMPLE);
    EXPECT_EQ(listener.notified, 1);
    buffer->getDelaySpread(&out);
    EXPECT_EQ(out.deviceId, 42u);
    EXPECT_EQ(out.values[0], 0xFFFFu);  // widened, not sign-extended
    EXPECT_EQ(out.values[1], 7u);
    EXPECT_EQ(out.bytes[15], 0xAB);

    // Both base pointers are taken while the object lives. A base subobject may have an address of
    // its own, so the unsubscribe argument is compared with the NotificationCallback pointer.
    // Deleting through the interface needs a virtual destructor there.
    NotificationCallback* const self = buffer;
    DelaySpreadBuffer* asBuffer = buffer;
    delete asBuffer;
    EXPECT_EQ(unsubscribed, self);
}

}  // namespace
