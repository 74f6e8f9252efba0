#pragma once
// Play-back tests: recordings built message by message, receivers that keep what reaches them
// (on the pulse thread) for the test thread to read, and a test folder per test.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "playback/PlaybackController.h"
#include "streams/ServerStream.h"
#include "support/CallbackLock.h"
#include "support/StatusCallback.h"

#include <Sarn/Sarn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace playbacktest {

using recordingfixture::Message;
using recordingfixture::RecordingLayout;
using recordingfixture::Section;
using recordingfixture::payloadOf;
using recordingfixture::u16;

constexpr std::uint32_t START = 1700000000;

// An FFT sweep whose points all hold seed, count points.
std::vector<std::uint8_t> fftPayload(std::uint8_t seed, std::uint32_t count = 64);
std::vector<std::uint8_t> aqPayload(std::uint32_t leftKHz);
std::vector<std::uint8_t> interfererPayload(std::uint32_t event, std::uint32_t deviceId);

// A section of one message per second from START + first to START + last (inclusive).
Section fftSection(std::uint32_t key, std::uint32_t first, std::uint32_t last);
Section aqSection(std::uint32_t key, std::uint32_t first, std::uint32_t last, std::vector<std::uint8_t> state = {});

// A master recording from START to START + seconds with three bands and no sections.
RecordingLayout layoutOf(std::uint32_t seconds);

// What reached a receiver: message times and the first data byte of each.
struct Delivery {
    kestor::time32 time;
    int value;
};

class Receiver : public kestor::ServerStream {
public:
    explicit Receiver(std::uint32_t key, int type) : key_(key), type_(type) {}
    int requestType() override { return type_; }
    std::uint32_t streamKey() override { return key_; }
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;

    void record(kestor::time32 time, int value);
    std::vector<Delivery> deliveries();
    std::vector<std::vector<std::uint8_t>> restoredStates();
    // Waits up to two seconds for at least count deliveries.
    bool waitForDeliveries(std::size_t count);
    void clear();

private:
    std::uint32_t key_;
    int type_;
    std::mutex mutex_;
    std::vector<Delivery> deliveries_;
    std::vector<std::vector<std::uint8_t>> restored_;
};

template <typename Request>
class FakeRequest : public Request, public Receiver {
public:
    FakeRequest(std::uint32_t key, int type) : Receiver(key, type) {}
    using Receiver::requestType;
    bool writeStreamMsg(StreamMsg* message) override;
    // Called inside each delivery (on the pulse thread) when set.
    std::function<void()> onDelivery;
};

using FftReceiver = FakeRequest<HardwareFftRequest>;
using AqReceiver = FakeRequest<SmcAqRequest>;
using InterfererReceiver = FakeRequest<InterfererRequest>;
using WifiReceiver = FakeRequest<Wifi802Request>;

// Counts "Playback Pulse" notifications.
class PulseCounter : public NotificationCallback {
public:
    void notify() override;
    int count() const { return count_.load(); }
    bool waitFor(int count, std::chrono::milliseconds limit = std::chrono::seconds(3)) const;

private:
    std::atomic<int> count_{0};
};

// A task that notes the times it ran with and was reset to.
class NotingTask;

class PlaybackTest : public recordingfixture::RecordingTest {
protected:
    // A controller on the built recording, opened, with fast pulses.
    std::unique_ptr<kestor::PlaybackController> open(const RecordingLayout& layout, const std::string& name = "r.qrd",
                                                     bool deleteFile = false);
    std::unique_ptr<kestor::PlaybackController> openAt(const std::u16string& path, bool deleteFile = false);

    static constexpr std::chrono::milliseconds FAST_PULSE{5};
    kestor::CallbackLock callbackLock;
    PulseCounter pulses;
    kestor::StatusCallback forwarder{&pulses, callbackLock};
};

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3));

}  // namespace playbacktest
