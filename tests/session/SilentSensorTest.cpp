// A sensor that stops talking after the handshake: the session must notice, end as on a lost
// connection and keep its pending list bounded meanwhile. Likewise one that stops signing:
// its unsigned data ends the session on time even when nothing more arrives.
//
// The library talks to a relay on loopback that passes a real stand-in's messages through,
// whole frames at a time, until the test silences it.

#include "SessionFixture.h"

#include "common/StandInRunner.h"
#include "common/TempInstall.h"
#include "session/SensorSarn.h"

#include <Sarn/Sarn.h>

#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using sessiontest::CODE_FATAL;
using sessiontest::LOCALHOST;

constexpr std::uint32_t NETWORK_SENSOR = 0x7F000002;
constexpr std::uint32_t RELAY = 0x7F000004;
constexpr const char16_t* RELAY_TEXT = u"127.0.0.4";
constexpr std::uint16_t PING = 0x0003;

// Passes one client's connection (and, for a network sensor, its discovery polls) through to
// the sensor. Sensor-to-client bytes go on as whole frames, so the test can stop them at a
// frame boundary or in the middle of one, or trickle them on a byte at a time.
class Relay {
public:
    enum class Mode { Pass, Silent, HalfFrameThenSilent, HalfFrameThenTrickle };

    // Listens on address (TCP and UDP alike) and passes on to the sensor on sensorAddress.
    Relay(std::uint32_t address, std::uint32_t sensorAddress, std::uint16_t sensorPort,
          Clock::duration trickleInterval = 0s)
        : sensor_{sensorAddress, sensorPort}, trickleInterval_(trickleInterval) {
        int error = 0;
        listener_ = platform::net::tcpListen({address, 0}, &error);
        EXPECT_TRUE(listener_.valid()) << error;
        discovery_ = platform::net::udpBind({address, port()}, &error);
        EXPECT_TRUE(discovery_.valid()) << error;
        lastWholeFrame_ = Clock::now().time_since_epoch().count();
        thread_ = std::thread([this] { run(); });
    }
    ~Relay() {
        stop_ = true;
        thread_.join();
    }
    std::uint16_t port() const { return platform::net::localEndpoint(listener_).port; }
    void setMode(Mode mode) { mode_ = mode; }
    // When the client was last sent the final byte of a message.
    Clock::time_point lastWholeFrame() const { return Clock::time_point(Clock::duration(lastWholeFrame_.load())); }

private:
    void run() {
        platform::net::Socket client;
        while (!stop_ && !client.valid()) {
            passDiscovery();
            if (platform::net::waitReadable(listener_.fd(), 5ms) == platform::net::Wait::Ready)
                client = platform::net::tcpAccept(listener_, nullptr, nullptr);
        }
        if (stop_)
            return;
        platform::net::Socket sensor = platform::net::tcpConnect(sensor_, 2s, nullptr);
        std::vector<std::uint8_t> fromSensor;
        std::uint8_t chunk[65536];
        while (!stop_ && sensor.valid()) {
            if (platform::net::waitReadable(client.fd(), 5ms) == platform::net::Wait::Ready) {
                const long n = platform::net::receiveSome(client.fd(), chunk, sizeof chunk);
                if (n <= 0 || !platform::net::sendAll(sensor.fd(), chunk, static_cast<std::size_t>(n)))
                    return;
            }
            if (platform::net::waitReadable(sensor.fd(), 5ms) == platform::net::Wait::Ready) {
                const long n = platform::net::receiveSome(sensor.fd(), chunk, sizeof chunk);
                if (n <= 0)
                    return;
                fromSensor.insert(fromSensor.end(), chunk, chunk + n);
            }
            // The connect reply (48 bytes) comes first and is no frame of the receive loop.
            std::size_t frame = connectReplySent_ ? frameLength(fromSensor) : (fromSensor.size() >= 48 ? 48 : 0);
            while (frame > 0 && frame <= fromSensor.size()) {
                if (!pass(client, std::vector<std::uint8_t>(fromSensor.begin(), fromSensor.begin() + frame)))
                    return;
                connectReplySent_ = true;
                fromSensor.erase(fromSensor.begin(), fromSensor.begin() + static_cast<std::ptrdiff_t>(frame));
                frame = frameLength(fromSensor);
            }
            if (!trickle(client))
                return;
        }
    }

    bool pass(const platform::net::Socket& client, std::vector<std::uint8_t> frame) {
        const Mode mode = mode_;
        const bool cut = frame.size() > 4 && connectReplySent_;
        if ((mode == Mode::HalfFrameThenSilent || mode == Mode::HalfFrameThenTrickle) && cut) {
            const std::size_t half = frame.size() / 2;
            platform::net::sendAll(client.fd(), frame.data(), half);
            mode_ = Mode::Silent;
            if (mode == Mode::HalfFrameThenTrickle) {
                trickling_ = true;
                trickleOffset_ = half;
                nextTrickle_ = Clock::now() + trickleInterval_;
            }
        }
        if (trickling_) {
            trickleQueue_.push_back(std::move(frame));
            return true;
        }
        if (mode_ != Mode::Pass)
            return true;
        if (!platform::net::sendAll(client.fd(), frame.data(), frame.size()))
            return false;
        lastWholeFrame_ = Clock::now().time_since_epoch().count();
        return true;
    }

    // One byte of the held frames every trickle interval.
    bool trickle(const platform::net::Socket& client) {
        if (trickleQueue_.empty() || Clock::now() < nextTrickle_)
            return true;
        nextTrickle_ += trickleInterval_;
        if (!platform::net::sendAll(client.fd(), trickleQueue_.front().data() + trickleOffset_, 1))
            return false;
        if (++trickleOffset_ == trickleQueue_.front().size()) {
            lastWholeFrame_ = Clock::now().time_since_epoch().count();
            trickleQueue_.pop_front();
            trickleOffset_ = 0;
        }
        return true;
    }

    // Polls from the client go to the sensor, its replies back to the client.
    void passDiscovery() {
        std::uint8_t datagram[2048];
        platform::net::Endpoint from;
        const long n = platform::net::receiveFromNow(discovery_, datagram, sizeof datagram, &from);
        if (n <= 0)
            return;
        const bool fromSensor = from.address == sensor_.address && from.port == sensor_.port;
        if (!fromSensor)
            discoveryClient_ = from;
        platform::net::sendTo(discovery_, fromSensor ? discoveryClient_ : sensor_, datagram,
                              static_cast<std::size_t>(n));
    }

    static std::size_t frameLength(const std::vector<std::uint8_t>& bytes) {
        return bytes.size() < 2 ? 0 : (std::size_t{bytes[0]} << 8 | bytes[1]);
    }

    const platform::net::Endpoint sensor_;
    const Clock::duration trickleInterval_;
    platform::net::Socket listener_;
    platform::net::Socket discovery_;
    platform::net::Endpoint discoveryClient_;
    std::atomic<Mode> mode_{Mode::Pass};
    std::atomic<bool> stop_{false};
    std::atomic<Clock::rep> lastWholeFrame_;
    bool connectReplySent_ = false;
    bool trickling_ = false;
    std::deque<std::vector<std::uint8_t>> trickleQueue_;  // the first one partly sent
    std::size_t trickleOffset_ = 0;
    Clock::time_point nextTrickle_;
    std::thread thread_;
};

class FatalCallback : public SarnCallback {
public:
    void notify(const SarnNotification* n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (n->type == sarn::NOTIFY_ERROR && !fatalAt_) {
            fatalAt_ = Clock::now();
            code_ = n->code;
        }
        cv_.notify_all();
    }
    // When the first error notification came, if it came in time.
    std::optional<Clock::time_point> waitForError(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, timeout, [&] { return fatalAt_.has_value(); });
        return fatalAt_;
    }
    std::uint32_t code() {
        std::lock_guard<std::mutex> lock(mutex_);
        return code_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<Clock::time_point> fatalAt_;
    std::uint32_t code_ = 0;
};

class SilentSensor : public ::testing::Test {
protected:
    // A session through the relay: to a network sensor (signed), or in local mode (unsigned,
    // not started by the library).
    Sarn* open(std::vector<std::string> settings, brevind::Options options = {}, bool networkSensor = false,
               Clock::duration trickleInterval = 0s) {
        options.mode = networkSensor ? brevind::Mode::Remote : brevind::Mode::LocalService;
        options.listenAddress = networkSensor ? NETWORK_SENSOR : LOCALHOST;
        brevind::StandIn& standIn = standIns.start(options);
        relay = std::make_unique<Relay>(networkSensor ? RELAY : LOCALHOST, options.listenAddress, standIn.port(),
                                        trickleInterval);
        settings.push_back("sensorPort = " + std::to_string(relay->port()));
        settings.push_back("handshakeTimeoutMs = 5000");
        settings.push_back("discoveryTimeoutMs = 5000");
        install.writeSettings(settings);
        session = initSarn(install.path().c_str(), &callback, u"tester", 0, nullptr);
        if (!session)
            return nullptr;
        bool master = false;
        EXPECT_EQ(session->openSensor(&master, networkSensor ? RELAY_TEXT : nullptr, nullptr, true),
                  sarn::OPEN_CONNECTED);
        return session;
    }
    std::size_t pending() { return dynamic_cast<sarn::detail::SensorSarn&>(*session).pendingCommandCount(); }

    void TearDown() override {
        if (session)
            shutdownSarn(session);
        relay.reset();
        standIns.stopAll();
    }

    testcommon::TempInstall install;
    testcommon::StandInRunner standIns;
    std::unique_ptr<Relay> relay;
    FatalCallback callback;
    Sarn* session = nullptr;
};

struct SilenceCase {
    const char* name;
    Relay::Mode mode;
};

class SilentSensorEnds : public SilentSensor, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilentSensorEnds, AsALostConnectionWithinItsLimit) {
    // silentSensorMs by default: three pings and the command time-out, 450 ms.
    ASSERT_TRUE(open({"pingIntervalMs = 50", "commandTimeoutMs = 300"}));
    relay->setMode(GetParam().mode);
    const auto silentFrom = Clock::now();
    const auto fatalAt = callback.waitForError(5s);
    ASSERT_TRUE(fatalAt) << install.readLogs();
    EXPECT_LE(*fatalAt - silentFrom, 450ms + 1s);
    EXPECT_EQ(callback.code(), CODE_FATAL);  // as for a connection the sensor closed
    EXPECT_EQ(pending(), 0u);

    const auto shutdownFrom = Clock::now();
    shutdownSarn(session);
    session = nullptr;
    EXPECT_LT(Clock::now() - shutdownFrom, 1s);
    const std::string logs = install.readLogs();
    EXPECT_NE(logs.find("Sensor silent for"), std::string::npos) << logs;
    EXPECT_NE(logs.find("Fatal condition, shutdownSarn needed, Receive Failure"), std::string::npos) << logs;
    // Pings sent into the silence were given up on after the command time-out.
    EXPECT_NE(logs.find("No response to Sensor"), std::string::npos) << logs;
}

INSTANTIATE_TEST_SUITE_P(Peers, SilentSensorEnds,
                         ::testing::Values(SilenceCase{"Silent", Relay::Mode::Silent},
                                           SilenceCase{"HalfFrameThenSilent", Relay::Mode::HalfFrameThenSilent}),
                         [](const auto& test) { return std::string(test.param.name); });

// A sensor that sends half a message, then a byte every 200 ms (a byte a second against a
// 4.5 s limit, scaled down): bytes keep coming, but a whole message only every second or
// more, so it is as silent as one that sends nothing.
struct TrickleCase {
    const char* name;
    bool networkSensor;  // signed: only verified messages count
};

class TricklingSensor : public SilentSensor, public ::testing::WithParamInterface<TrickleCase> {};

TEST_P(TricklingSensor, IsTakenAsSilent) {
    constexpr auto SILENT_SENSOR = 1000ms;
    constexpr auto PING_INTERVAL = 500ms;
    ASSERT_TRUE(open({"silentSensorMs = 1000", "pingIntervalMs = 500"}, {}, GetParam().networkSensor, 200ms));
    // Whole messages, the ping replies, keep the session up past the limit.
    ASSERT_FALSE(callback.waitForError(SILENT_SENSOR + PING_INTERVAL)) << install.readLogs();

    relay->setMode(Relay::Mode::HalfFrameThenTrickle);
    const auto fatalAt = callback.waitForError(5s);
    ASSERT_TRUE(fatalAt) << install.readLogs();
    EXPECT_LE(*fatalAt - relay->lastWholeFrame(), SILENT_SENSOR + PING_INTERVAL);
    EXPECT_EQ(callback.code(), CODE_FATAL);
    shutdownSarn(session);
    session = nullptr;
    const std::string logs = install.readLogs();
    EXPECT_NE(logs.find("Sensor silent for"), std::string::npos) << logs;
}

INSTANTIATE_TEST_SUITE_P(Sessions, TricklingSensor,
                         ::testing::Values(TrickleCase{"Unsigned", false}, TrickleCase{"Signed", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Pings every millisecond for three seconds: answered ones leave the list at once, unanswered
// ones after the command time-out; either way it stays near (time-out / ping interval).
struct BoundCase {
    const char* name;
    bool answerPings;
};

class PendingList : public SilentSensor, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(PendingList, StaysBoundedUnderFastPings) {
    brevind::Options options;
    if (!GetParam().answerPings)
        options.faults.withheldReplies = {PING};
    // Poll replies every second keep an unanswered-ping sensor from counting as silent.
    ASSERT_TRUE(open({"pingIntervalMs = 1", "commandTimeoutMs = 300", "pollIntervalMs = 1000", "silentSensorMs = 5000"},
                     options));
    std::size_t most = 0;
    const auto until = Clock::now() + 3s;
    while (Clock::now() < until) {
        most = std::max(most, pending());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_LE(most, 300u + 100u);
    EXPECT_FALSE(callback.waitForError(0ms)) << install.readLogs();
}

INSTANTIATE_TEST_SUITE_P(Sensors, PendingList,
                         ::testing::Values(BoundCase{"AnsweringPings", true}, BoundCase{"IgnoringPings", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// After the handshake the stand-in stops signing, and the keep-alive is quiet: one unsigned
// reply must end the session about maxUnsignedMs later, not at the next message.
TEST(UnsignedData, EndsTheSessionOnTheReceiveLoopsTimer) {
    testcommon::TempInstall install;
    testcommon::StandInRunner standIns;
    brevind::Options options;
    options.faults.unsignedAfterMs = 1500;
    brevind::StandIn& standIn = standIns.start(options);
    std::vector<std::string> settings = testcommon::settingsFor(standIn);
    settings.insert(settings.end(), {"pingIntervalMs = 300000", "maxUnsignedMs = 500"});
    install.writeSettings(settings);
    FatalCallback callback;
    // Shut down before the callback goes, also when an assertion ends the test early.
    std::unique_ptr<Sarn, void (*)(Sarn*)> session(initSarn(install.path().c_str(), &callback, u"tester", 0, nullptr),
                                                   shutdownSarn);
    ASSERT_NE(session, nullptr);
    bool master = false;
    ASSERT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    std::this_thread::sleep_for(1600ms);

    const auto askedAt = Clock::now();
    std::thread asking([&] { session->setDebug(1); });  // its reply comes unsigned
    const auto fatalAt = callback.waitForError(5s);
    asking.join();
    ASSERT_TRUE(fatalAt) << install.readLogs();
    EXPECT_LE(*fatalAt - askedAt, 500ms + 1s);
    session.reset();
    const std::string logs = install.readLogs();

    EXPECT_NE(logs.find("No signature received from sensor"), std::string::npos) << logs;
    EXPECT_NE(logs.find("Invalid Sensor Signature"), std::string::npos) << logs;
}

}  // namespace
