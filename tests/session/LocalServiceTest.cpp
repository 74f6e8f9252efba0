// The local sensor: the library starts the stand-in program itself, talks to it unsigned on
// 127.0.0.1, and stops it again when the session ends.

#include "SessionFixture.h"

#include "platform/net/Socket.h"

#include <csignal>
#include <fstream>

namespace sessiontest {
namespace {

std::uint16_t freePort() {
    int error = 0;
    platform::net::Socket probe = platform::net::tcpListen({0x7F000001, 0}, &error);
    return platform::net::localEndpoint(probe).port;
}

TEST_F(SessionTest, LocalSensorIsStartedUnsignedAndRestarted) {
    const std::uint16_t port = freePort();
    install.writeSettings({"sensorPort = " + std::to_string(port), std::string("localServicePath = ") + BREVIND_PATH,
                           "pingIntervalMs = 200", "handshakeTimeoutMs = 5000", "discoveryTimeoutMs = 300"});
    RecordingCallback callback;
    Sarn* session = makeSession(callback);
    bool master = false;
    ASSERT_EQ(session->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_CONNECTED);
    EXPECT_TRUE(master);
    SensorStatus* status = session->getSensorStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(std::u16string(status->address), u"127.0.0.1");
    status->release();

    // The service logs what it was asked, in the library's logs folder.
    const auto serviceLog = install.path() / "logs" / "brevind.txt";
    auto serviceSaid = [&](const std::string& text) {
        std::ifstream in(serviceLog);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find(text) != std::string::npos;
    };
    EXPECT_TRUE(eventually([&] { return serviceSaid("restart 1"); }));
    EXPECT_TRUE(serviceSaid("unsigned"));

    // A second library session may not start another service.
    RecordingCallback otherCallback;
    Sarn* other = makeSession(otherCallback);
    EXPECT_EQ(other->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_LOCAL_SERVICE_IN_USE);

    shutdownSarn(session);
    sessions.erase(sessions.begin());
    // The service this session started is gone: nothing answers on the port any more.
    int error = 0;
    EXPECT_TRUE(eventually([&] {
        auto s = platform::net::tcpConnect({0x7F000001, port}, std::chrono::milliseconds(200), &error);
        return !s.valid();
    }));
}

}  // namespace
}  // namespace sessiontest
