// The local sensor: the library starts the stand-in program itself, talks to it unsigned on
// 127.0.0.1, and stops it again when the session ends.

#include "SessionFixture.h"

#include "common/PlantedLogNames.h"
#include "common/ProgramSpawn.h"
#include "platform/net/Socket.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace sessiontest {
namespace {

std::uint16_t freePort() {
    int error = 0;
    platform::net::Socket probe = platform::net::tcpListen({0x7F000001, 0}, &error);
    return platform::net::localEndpoint(probe).port;
}

// The first running child of parent with that command name; 0 when there is none.
pid_t childOf(pid_t parent, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, command, state, ppid;
        if (stat >> pid >> command >> state >> ppid && ppid == std::to_string(parent) && command == "(" + name + ")")
            return static_cast<pid_t>(std::stoi(pid));
    }
    return 0;
}

TEST_F(SessionTest, LocalSensorIsStartedUnsignedAndRestarted) {
    const std::uint16_t port = freePort();
    install.writeSettings({"sensorPort = " + std::to_string(port), std::string("localServicePath = ") + BREVIND_PATH,
                           "pingIntervalMs = 200", "handshakeTimeoutMs = 5000", "discoveryTimeoutMs = 300"});
    RecordingCallback& callback = newCallback();
    Sarn* session = makeSession(callback);
    bool master = false;
    ASSERT_EQ(session->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_CONNECTED);
    EXPECT_TRUE(master);
    SensorStatus* status = session->getSensorStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(std::u16string(status->address), u"127.0.0.1");
    // The sensor's id is the one its poll answers, as for a sensor on the network.
    EXPECT_NE(std::vector<std::uint8_t>(std::begin(status->mac), std::end(status->mac)), std::vector<std::uint8_t>(6, 0));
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
    RecordingCallback& otherCallback = newCallback();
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

// A FIFO or another user's file at the service's log name: the service starts without its log,
// the start never waits on the FIFO, and nothing is written into either.
class LocalServicePlantedLog : public SessionTest, public ::testing::WithParamInterface<testcommon::PlantedKind> {};

TEST_P(LocalServicePlantedLog, TheServiceStartsWithoutWritingIntoIt) {
    testcommon::PlantedLogName planted(install.path() / "logs" / "brevind.txt", GetParam());
    std::string why;
    if (!planted.Plant(why))
        GTEST_SKIP() << why;
    install.writeSettings({"sensorPort = " + std::to_string(freePort()),
                           std::string("localServicePath = ") + BREVIND_PATH, "handshakeTimeoutMs = 5000",
                           "discoveryTimeoutMs = 300"});
    Sarn* session = makeSession(newCallback());
    bool master = false;
    EXPECT_EQ(session->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_CONNECTED);
    planted.ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LocalServicePlantedLog,
                         ::testing::Values(testcommon::PlantedKind::Fifo, testcommon::PlantedKind::FifoWithReader,
                                           testcommon::PlantedKind::OtherOwnersFile),
                         [](const auto& info) { return std::string(testcommon::PlantedKindName(info.param)); });

// Every start of the local sensor learns at once whether a service runs: a free port starts one
// without waiting for a discovery reply, a taken one is "in use" at once. The discovery time-out
// is made far longer than either may take.
TEST_F(SessionTest, TheLocalServiceIsStartedOrFoundInUseWithoutADiscoveryWait) {
    const std::uint16_t port = freePort();
    install.writeSettings({"sensorPort = " + std::to_string(port), std::string("localServicePath = ") + BREVIND_PATH,
                           "discoveryTimeoutMs = 60000", "handshakeTimeoutMs = 20000"});
    const auto discoveryTimeout = std::chrono::seconds(60);
    RecordingCallback& callback = newCallback();
    Sarn* session = makeSession(callback);
    bool master = false;
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(session->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_CONNECTED);
    EXPECT_LT(std::chrono::steady_clock::now() - started, discoveryTimeout);

    // Another console's service (here: one the test runs on the port) is in use at once.
    shutdownSarn(session);
    sessions.erase(sessions.begin());
    brevind::Options local;
    local.mode = brevind::Mode::LocalService;
    local.listenAddress = 0x7F000001;
    local.port = port;
    ASSERT_TRUE(eventually([&] {
        int error = 0;
        const platform::net::Socket probe = platform::net::udpSocket(&error);
        return platform::net::bindExclusive(probe, {0x7F000001, port}, &error);
    }));
    brevind::StandIn& other = startStandIn(local);
    RecordingCallback& secondCallback = newCallback();
    Sarn* second = makeSession(secondCallback);
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(second->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_LOCAL_SERVICE_IN_USE);
    EXPECT_LT(std::chrono::steady_clock::now() - started, discoveryTimeout);
    // The running service was left alone.
    EXPECT_EQ(other.clientCount(), 0u);
    EXPECT_TRUE(other.commandsReceived().empty());
}

// The owner's side of the next test, in a process of its own: opens the local sensor of the
// installation named in the environment, says so on the inherited pipe, and waits to be killed.
// The test runs this program again for it rather than working in a bare fork of a process that
// runs threads (the thread sanitizer refuses new threads there, and so may the C library).
constexpr char kOwnerInstall[] = "SESSION_TEST_OWNER_INSTALL";
constexpr char kOwnerReadyFd[] = "SESSION_TEST_OWNER_READY_FD";

TEST(LocalServiceOwner, DISABLED_OpensTheLocalSensorAndWaits) {
    const char* folder = std::getenv(kOwnerInstall);
    const char* fd = std::getenv(kOwnerReadyFd);
    ASSERT_TRUE(folder != nullptr && fd != nullptr);
    RecordingCallback callback;
    const std::filesystem::path installation(folder);
    Sarn* session = initSarn(installation.c_str(), &callback, u"owner", 0, nullptr);
    bool master = false;
    const char opened = session != nullptr && session->openSensor(&master, nullptr, nullptr, false) == sarn::OPEN_CONNECTED ? 1 : 0;
    [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &opened, 1);
    for (;;)
        ::pause();
}

// A process that owns the local service, as a console does, killed without a chance to stop it:
// the service ends on its own.
TEST_F(SessionTest, TheLocalServiceEndsWhenItsOwnerIsKilled) {
    const std::uint16_t port = freePort();
    install.writeSettings({"sensorPort = " + std::to_string(port), std::string("localServicePath = ") + BREVIND_PATH,
                           "handshakeTimeoutMs = 20000"});
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string installEnv = std::string(kOwnerInstall) + "=" + install.path().string();
    const std::string fdEnv = std::string(kOwnerReadyFd) + "=" + std::to_string(ready[1]);
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    environment.push_back(const_cast<char*>(installEnv.c_str()));
    environment.push_back(const_cast<char*>(fdEnv.c_str()));
    environment.push_back(nullptr);
    const char* const arguments[] = {"session_tests", "--gtest_filter=LocalServiceOwner.DISABLED_OpensTheLocalSensorAndWaits",
                                     "--gtest_also_run_disabled_tests", nullptr};
    const pid_t owner = ::fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::close(ready[0]);
        ::execve("/proc/self/exe", const_cast<char* const*>(arguments), environment.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    char opened = 0;
    const bool told = ::read(ready[0], &opened, 1) == 1;
    ::close(ready[0]);
    const pid_t service = childOf(owner, "brevind");
    ::kill(owner, SIGKILL);
    ::waitpid(owner, nullptr, 0);
    ASSERT_TRUE(told && opened == 1);
    ASSERT_GT(service, 0);
    const bool ended = testcommon::ProcessEnds(service, std::chrono::seconds(5));
    if (!ended)
        ::kill(service, SIGKILL);
    EXPECT_TRUE(ended) << "the local service outlived its owner";
}

}  // namespace
}  // namespace sessiontest
