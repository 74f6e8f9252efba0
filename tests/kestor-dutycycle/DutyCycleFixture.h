#pragma once
// Duty-cycle objects on a fake clock and a fake protocol band: the band hands out streams
// that count their closes, and messages are made by hand.

#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "support/StatusCallback.h"

#include <string>

#include "kestor-support/FakeSession.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace kestortest {

class CountingStream : public SarnStream {
public:
    explicit CountingStream(std::atomic<int>& closes) : closes_(closes) {}
    bool close() override {
        ++closes_;
        delete this;
        return true;
    }

private:
    std::atomic<int>& closes_;
};

class FakeBand : public ::MonitoredBand {
public:
    SarnStream* createStream(SarnStreamRequest* request) override {
        lastRequest = request;
        return refuse ? nullptr : new CountingStream(closes);
    }
    bool refuse = false;
    SarnStreamRequest* lastRequest = nullptr;
    std::atomic<int> closes{0};
};

// Channels 1..count, 5 MHz apart from 2412 MHz, 20 MHz wide.
inline std::vector<Channel> wifiChannels(int count) {
    std::vector<Channel> channels;
    for (int id = 1; id <= count; ++id) {
        const std::int64_t centre = 2407000000LL + 5000000LL * id;
        channels.emplace_back(id, id, centre - 10000000, centre + 10000000, u"");
    }
    return channels;
}

// One AQ message: the band's measurements 0 and 2, then one entry per (id, value0, value2).
struct EntryValues {
    std::uint32_t id;
    float value0;
    float value2;
};
inline SmcAqData aqMessage(std::int32_t time, float band0, float band2, const std::vector<EntryValues>& entries = {}) {
    SmcAqData message;
    message.timestamp = time;
    message.bandValue[0].asFloat = band0;
    message.bandValue[2].asFloat = band2;
    message.bandValue[3].asCount = 7;  // counts are not read
    for (const EntryValues& e : entries) {
        AqChannelEntry entry;
        entry.id = e.id;
        entry.values[0].asFloat = e.value0;
        entry.values[2].asFloat = e.value2;
        message.channels.push_back(entry);
    }
    message.count = static_cast<std::uint32_t>(message.channels.size());
    return message;
}

// Remembers every notification it is given.
class SeenCallback : public NotificationCallback {
public:
    void notify() override { seen.push_back(Seen{type, code, msg, word1, word2}); }
    std::vector<Seen> seen;
};

class DutyCycleTest : public ::testing::Test {
protected:
    static constexpr kestor::time32 START = 1'700'000'000;

    void SetUp() override { session.now = START; }

    std::unique_ptr<kestor::SmcAqRequestImpl> makeRequest(int bandId = 0, int channels = 3) {
        return std::make_unique<kestor::SmcAqRequestImpl>(&session, bandId, &band, wifiChannels(channels), 2,
                                                          &forwarder);
    }

    // Feeds one message at the clock's time (which it sets).
    static void feed(kestor::SmcAqRequestImpl& request, FakeSession& clock, SmcAqData message) {
        clock.now = message.timestamp;
        EXPECT_TRUE(request.writeStreamMsg(&message));
    }

    FakeSession session;
    FakeBand band;
    SeenCallback application;
    kestor::CallbackLock callbackLock;
    kestor::StatusCallback forwarder{&application, callbackLock};
};

}  // namespace kestortest
