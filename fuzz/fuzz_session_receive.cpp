// Arbitrary bytes from a sensor into a live session's receive path: framing, responses,
// system faults and kicks, master-ID, band-list and template-list messages, stream routing.
//
// Each input gets a new unsigned local-mode session connected over loopback to a fake sensor
// here, which replays a sensor's side of the handshake (connect reply, master-ID, the reply
// to the synchronous poll), then sends the input as is and closes. The run of one input ends
// when the session reports its end (the close at the latest).

#include <Sarn/Sarn.h>

#include "FuzzScratchFolder.h"
#include "classifiers/XercesInit.h"
#include "platform/net/Socket.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace net = platform::net;
namespace msg = sarn::detail::msg;
using sarn::wire::be16;
using sarn::wire::putBe16;
using sarn::wire::putBe32;

constexpr std::uint32_t LOCALHOST = 0x7F000001;
constexpr std::size_t CONNECT_SIZE = 108;
constexpr std::size_t CONNECT_REPLY_SIZE = 48;
constexpr std::size_t POLL_REPLY_SIZE = 48;
constexpr std::uint32_t SENSOR_VERSION = 0x01010000;
constexpr auto STEP_TIMEOUT = 2s;

class EndCallback : public SarnCallback {
public:
    void notify(const SarnNotification* n) override {
        if (n->type != sarn::NOTIFY_ERROR)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        cv_.notify_all();
    }
    void waitForEnd() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, 5s, [&] { return ended_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ended_ = false;
};

struct FakeSensor {
    net::Socket listener;
    std::string basePath;
};

// One listener and one installation for the whole run; the settings keep the session's own
// keep-alive quiet so only the input speaks.
FakeSensor& fakeSensor() {
    static FakeSensor sensor = [] {
        FakeSensor s;
        int error = 0;
        s.listener = net::tcpListen({LOCALHOST, 0}, &error);
        const auto base = fuzzScratchFolder("fuzz-session-");
        std::filesystem::create_directories(base / "config");
        std::ofstream(base / "config" / "sarn.conf")
            << "sensorPort = " << net::localEndpoint(s.listener).port << "\n"
            << "pingIntervalMs = 300000\npollIntervalMs = 3600000\ncommandTimeoutMs = 2000\n"
            << "handshakeTimeoutMs = 2000\nsilentSensorMs = 3600000\n";
        s.basePath = base.string();
        return s;
    }();
    return sensor;
}

bool receiveExactly(int fd, std::uint8_t* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        if (net::waitReadable(fd, STEP_TIMEOUT) != net::Wait::Ready)
            return false;
        const long n = net::receiveSome(fd, buffer + got, count - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The sensor's side of a handshake, as the stand-in plays it for an unsigned client that
// becomes master.
bool playHandshake(int fd) {
    std::uint8_t connect[CONNECT_SIZE];
    if (!receiveExactly(fd, connect, sizeof connect))
        return false;
    std::uint8_t reply[CONNECT_REPLY_SIZE] = {};
    std::memcpy(reply, msg::MAGIC, sizeof msg::MAGIC);
    putBe16(reply + 8, CONNECT_REPLY_SIZE - 8);
    putBe16(reply + 10, msg::CONNECT_REPLY);
    putBe32(reply + 16, SENSOR_VERSION);
    std::uint8_t masterId[12] = {};
    putBe16(masterId, sizeof masterId);
    putBe16(masterId + 2, msg::MASTER_ID);
    masterId[4] = 127;
    masterId[7] = 1;
    masterId[10] = 1;  // this client is master
    if (!net::sendAll(fd, reply, sizeof reply) || !net::sendAll(fd, masterId, sizeof masterId))
        return false;
    // The initial queries stay unanswered; the synchronous poll after them is answered.
    for (;;) {
        std::uint8_t header[4];
        if (!receiveExactly(fd, header, sizeof header) || be16(header) < sizeof header)
            return false;
        std::vector<std::uint8_t> rest(be16(header) - sizeof header);
        if (!receiveExactly(fd, rest.data(), rest.size()))
            return false;
        if (be16(header + 2) == msg::POLL)
            break;
    }
    std::uint8_t pollReply[POLL_REPLY_SIZE] = {};
    putBe16(pollReply, POLL_REPLY_SIZE);
    putBe16(pollReply + 2, msg::POLL | msg::CLASS_RESPONSE);
    putBe32(pollReply + 20, SENSOR_VERSION);
    putBe32(pollReply + 24, SENSOR_VERSION);
    return net::sendAll(fd, pollReply, sizeof pollReply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each session would otherwise start and shut down the XML library.
    static const sarn::detail::XercesInit xerces;
    FakeSensor& sensor = fakeSensor();
    EndCallback callback;
    Sarn* session = initSarn(sensor.basePath.c_str(), &callback, u"fuzz", 0, nullptr);
    if (!session)
        return 0;
    sarn::OpenStatus opened = sarn::OPEN_SOCKET_FAILURE;
    std::thread client([&] {
        bool master = false;
        opened = session->openSensor(&master, nullptr, nullptr, true);
    });
    net::Socket peer;
    if (net::waitReadable(sensor.listener.fd(), STEP_TIMEOUT) == net::Wait::Ready)
        peer = net::tcpAccept(sensor.listener, nullptr, nullptr);
    const bool handshaken = peer.valid() && playHandshake(peer.fd());
    if (!handshaken)
        peer.close();  // ends a waiting open at once
    client.join();
    if (handshaken && opened == sarn::OPEN_CONNECTED) {
        net::sendAll(peer.fd(), data, size);
        ::shutdown(peer.fd(), SHUT_WR);
        callback.waitForEnd();
    }
    shutdownSarn(session);
    return 0;
}
