// Copies from two threads while a feeding thread delivers events, then the stream is closed
// and the request deleted: run under ThreadSanitizer in the project's test script.
#include "EventFakes.h"

#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace eventstest {
namespace {

using namespace std::chrono_literals;

// Messages come in pairs: an even index brings a device up and the next odd one takes the same
// device down. Index 0 and 1 use device 1, index 2 and 3 device 2, and index 80 starts again at
// device 1. The message lives on the heap because the feeding thread releases it when
// writeStreamMsg returns true.
StreamMsg* interfererFeed(SarnStreamRequest* request, int index) {
    auto* e = new InterfererEventData;
    e->request = request;
    e->deviceId = static_cast<std::uint32_t>(index / 2 % 40 + 1);
    e->event = index % 2 == 0 ? InterfererEventData::EVENT_UP : InterfererEventData::EVENT_DOWN;
    e->timestamp = 1000 + index;
    e->templateId = {1, 10};
    e->floats = {-50.0f};
    return e;
}

// Three messages in a row share one MAC and carry kinds 1, 2 and 3. Index 3 moves on to the next
// address, and index 90 is back at the first of the 30.
StreamMsg* wifiFeed(SarnStreamRequest* request, int index) {
    auto* e = new Wifi802EventData;
    e->request = request;
    e->kind = static_cast<std::uint32_t>(index % 3 + 1);
    e->macValid = 1;
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x6B, 0xA0, 0x10, static_cast<std::uint8_t>(index / 3 % 30)};
    std::memcpy(e->mac, mac, 6);
    e->channelId = 6;
    e->channelMHz = 2437;
    e->rssi = -60.0f;
    e->timestamp = 1000 + index;
    return e;
}

// Runs copy against the request from two threads until told to stop.
template <typename Copy>
class Copiers {
public:
    explicit Copiers(Copy copy) {
        for (auto& thread : threads_)
            thread = std::thread([this, copy] {
                while (!stop_)
                    copy();
            });
    }
    ~Copiers() { stop(); }
    // The destructor calls this again after an explicit stop, so joinable() has to skip threads
    // that are already joined; joining one twice would throw.
    void stop() {
        stop_ = true;
        for (auto& thread : threads_)
            if (thread.joinable())
                thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread threads_[2];
};

// Rounds 0 and 2 close the stream under the copying threads, rounds 1 and 3 leave that to the
// destructor. Both ways must end in one close for each opened stream.
TEST(EventStressTest, InterfererCopiesWhileEventsFlowAndTheRequestGoes) {
    FakeLinks links;
    FakeSarn sarn;
    sarn.feed = interfererFeed;
    for (int round = 0; round < 4; ++round) {
        auto* request = new kestor::InterfererRequestImpl(links, &sarn, nullptr, ChannelMap{});
        Listener<Interferer> client;
        auto* buffer = new kestor::InterfererBufferImpl(request, &client);
        {
            Copiers copiers([&] {
                // Each call fills its own vector, so the two copying threads do not write to a
                // common output.
                std::vector<Interferer> out(64);
                buffer->cpyInterferers(out.data(), 64);
                request->cpyAllInterferers(out.data(), 64);
                Interferer one;
                request->getInterferer(&one, 3);
                buffer->getAllInterfererCount();
                buffer->status();
            });
            std::this_thread::sleep_for(50ms);
            if (round % 2 == 0)
                request->closeStream();  // while the copies run
            // The copying threads use the buffer and the request through references, so they must
            // be joined before either one is closed or deleted below.
            copiers.stop();
        }
        buffer->close();
        delete request;  // closes the stream if still open; the feeder is joined by then
    }
    EXPECT_EQ(sarn.closes, sarn.opened);
}

TEST(EventStressTest, WifiCopiesWhileEventsFlowAndTheRequestGoes) {
    FakeLinks links;
    // The channel list is a plain vector without a lock, so it is filled before a request starts
    // the feeding thread.
    links.addWifiChannels();
    FakeSarn sarn;
    sarn.feed = wifiFeed;
    for (int round = 0; round < 4; ++round) {
        auto* request = new kestor::Wifi802RequestImpl(links, &sarn, nullptr, ChannelMap{});
        Listener<Bss> client;
        auto* buffer = new kestor::BssBufferImpl(request, &client);
        {
            Copiers copiers([&] {
                std::vector<Bss> out(64);
                buffer->cpyBss(out.data(), 64);
                buffer->size();
                buffer->status();
                request->reclassify();
            });
            std::this_thread::sleep_for(50ms);
            if (round % 2 == 0)
                request->closeStream();
            copiers.stop();
        }
        buffer->close();
        delete request;
    }
    EXPECT_EQ(sarn.closes, sarn.opened);
}

}  // namespace
}  // namespace eventstest
