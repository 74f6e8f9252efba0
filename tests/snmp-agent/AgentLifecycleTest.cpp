// The console's agent over real sockets: starting, stopping and following the settings, the
// request port's failures, and the worker under load and bad input.

#include "AgentPeers.h"
#include "AgentTestSupport.h"

#include "engine/SnmpCodec.h"
#include "engine/SnmpTransport.h"
#include "platform/net/Socket.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace agent_test;
using namespace snmp_tag;
using namespace std::chrono_literals;

constexpr SnmpIpAddress kLoopback{127, 0, 0, 1};

// Polls about every 10 ms. The condition is tested before the clock, so it runs at least once,
// even with a zero timeout, and a condition that already holds costs no wait.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A manager on its own loopback address.
class Manager {
public:
    // The address must be set before Bind, which takes port 0 and returns the port the system
    // chose. That number then names the sending socket in each call below.
    explicit Manager(SnmpIpAddress address = kLoopback)
    {
        m_transport.SetBindAddress(address);
        m_port = m_transport.Bind(0, true);
        m_transport.Start();
    }
    void Send(std::uint16_t agentPort, const SnmpPdu& request) { m_transport.SendPdu(m_port, kLoopback, agentPort, request); }
    // Sends bytes past the encoder, so that a test can deliver what no valid PDU would produce.
    void SendBytes(std::uint16_t agentPort, const std::vector<std::uint8_t>& bytes)
    {
        m_transport.SendTo(m_port, kLoopback, agentPort, bytes.data(), bytes.size());
    }
    std::optional<SnmpPdu> Receive(std::chrono::milliseconds timeout = 2s)
    {
        SnmpPdu response;
        if (!m_transport.ReceivePdu(response, nullptr, nullptr, nullptr, timeout))
            return std::nullopt;
        return response;
    }
    // Returns the next PDU to arrive, or nothing after two seconds. Nothing here ties the answer
    // to the request, so a late answer to an earlier request could be taken for this one.
    std::optional<SnmpPdu> Ask(std::uint16_t agentPort, const SnmpPdu& request)
    {
        Send(agentPort, request);
        return Receive();
    }

private:
    SnmpTransport m_transport;
    std::uint16_t m_port = 0;
};

// The host is installed before a test can start the agent, and the agent is stopped before the
// host is removed, so a running agent keeps its host. The settings begin enabled, on a port that
// was free when asked for.
class SnmpAgentLifecycle : public TraceLogFixture {
protected:
    void SetUp() override
    {
        TraceLogFixture::SetUp();
        FillChannels(*m_host->source);
        m_host->settings = {true, FreeUdpPort()};
        BSnmpAgent::SetHost(m_host);
    }
    void TearDown() override
    {
        BSnmpAgent::Stop();
        BSnmpAgent::SetHost(nullptr);
        TraceLogFixture::TearDown();
    }

    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>();
};

TEST_F(SnmpAgentLifecycle, ApplySettingsFollowsTheSwitchAndThePort)
{
    // Kept because the setting is overwritten below, while the old port still has to be probed.
    const int first = m_host->settings.port;
    BSnmpAgent::ApplySettings();
    ASSERT_TRUE(BSnmpAgent::IsRunning());
    EXPECT_EQ(BSnmpAgent::GetRunningPort(), first);
    // Walking into the channel table opens a feed, which makes the count of open feeds a sign of
    // whether the agent was kept or replaced.
    EXPECT_TRUE(Manager().Ask(static_cast<std::uint16_t>(first), Request(GET_NEXT_REQUEST, {kChannel + "1"})));
    EXPECT_EQ(m_host->source->OpenFeeds(), 1);

    BSnmpAgent::ApplySettings();  // same port: the same agent, its snapshots kept
    EXPECT_EQ(m_host->source->OpenFeeds(), 1);

    // The first agent still runs while the new port is chosen.
    m_host->settings.port = FreeUdpPort();
    BSnmpAgent::ApplySettings();
    EXPECT_EQ(BSnmpAgent::GetRunningPort(), m_host->settings.port);
    // The feed went with the old agent, and the new one has not been asked for anything yet.
    EXPECT_EQ(m_host->source->OpenFeeds(), 0);
    Manager old;
    old.Send(static_cast<std::uint16_t>(first), Request(GET_REQUEST, {kStartTime + ".0"}));
    // Silence is the expected result, so this wait is spent in full; hence 300 ms instead of the
    // usual two seconds.
    EXPECT_FALSE(old.Receive(300ms));

    m_host->settings.enabled = false;
    BSnmpAgent::ApplySettings();
    EXPECT_FALSE(BSnmpAgent::IsRunning());

    const std::string log = CloseLog();
    // Two agents in all: one on the first port and one after the move. Applying the same port adds
    // none, and the move and the switching off release one each.
    EXPECT_EQ(Count(log, "BSnmpAgent Creation."), 2);
    EXPECT_EQ(Count(log, "BSnmpAgent Released."), 2);
}

TEST_F(SnmpAgentLifecycle, SetActiveStartsOnlyWhileLiveAndStopsWithEverySnapshotClosed)
{
    m_host->live = false;
    BSnmpAgent::SetActive(true);
    EXPECT_FALSE(BSnmpAgent::IsRunning());
    m_host->live = true;
    BSnmpAgent::SetActive(true);
    ASSERT_TRUE(BSnmpAgent::IsRunning());
    const auto port = static_cast<std::uint16_t>(BSnmpAgent::GetRunningPort());
    Manager channels;
    // A second address makes this a different manager. Its walk through another table brings the
    // open feeds to two, and stopping must close both.
    Manager interferers(SnmpIpAddress{127, 0, 0, 2});
    EXPECT_TRUE(channels.Ask(port, Request(GET_NEXT_REQUEST, {kChannel + "1"})));
    EXPECT_TRUE(interferers.Ask(port, Request(GET_NEXT_REQUEST, {kInterferer + "1"})));
    EXPECT_EQ(m_host->source->OpenFeeds(), 2);
    BSnmpAgent::SetActive(false);
    EXPECT_FALSE(BSnmpAgent::IsRunning());
    EXPECT_EQ(m_host->source->OpenFeeds(), 0);
}

TEST_F(SnmpAgentLifecycle, ABusyOrInvalidPortLeavesTheAgentStopped)
{
    int error = 0;
    // Port 0 lets the system choose, and the socket lives to the end of the test, so the port
    // stays busy throughout.
    const platform::net::Socket held = platform::net::udpBind(platform::net::Endpoint{0, 0}, &error);
    ASSERT_TRUE(held.valid());
    const int busy = platform::net::localEndpoint(held).port;
    m_host->settings.port = busy;
    EXPECT_FALSE(BSnmpAgent::Start());
    EXPECT_FALSE(BSnmpAgent::IsRunning());
    // Values on both sides of the valid range 1 to 65535, with 0 and 65536 just outside it.
    for (const int invalid : {0, -1, 65536, 100000}) {
        m_host->settings.port = invalid;
        BSnmpAgent::ApplySettings();
        EXPECT_FALSE(BSnmpAgent::IsRunning()) << invalid;
    }
    const std::string log = CloseLog();
    EXPECT_EQ(Count(log, "Request port " + std::to_string(busy) + " is in use."), 1);
    // The total is still one, so the invalid numbers were turned away before a bind could report
    // them as busy. Each of the four gives its own line below.
    EXPECT_EQ(Count(log, "is in use."), 1);
    EXPECT_EQ(Count(log, "Request port 65536 is not a valid port."), 1);
    EXPECT_EQ(Count(log, "is not a valid port."), 4);
}

TEST_F(SnmpAgentLifecycle, StartAfterShutdownIsRefused)
{
    // Shutdown lasts for the rest of the process, so it runs in a child and later tests can still
    // start agents. The threadsafe style runs the test program anew for that child instead of
    // carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool started = BSnmpAgent::Start();
            BSnmpAgent::Shutdown();
            const bool stopped = !BSnmpAgent::IsRunning();
            const bool refused = !BSnmpAgent::Start();
            BSnmpAgent::ApplySettings();
            BSnmpAgent::SetActive(true);
            const int status = started && stopped && refused && !BSnmpAgent::IsRunning() ? 0 : 1;
            TearDown();  // the child's own log folder: std::exit skips the fixture's end
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SnmpAgentLifecycle, StopReturnsQuicklyDuringAFlood)
{
    ASSERT_TRUE(BSnmpAgent::Start());
    const auto port = static_cast<std::uint16_t>(BSnmpAgent::GetRunningPort());
    // The flood goes on until told to stop (or for a long while): a stop that waited for the
    // requests to end would return only after it.
    std::atomic<bool> flooding{true};
    std::atomic<bool> floodEnded{false};
    std::thread flood([&] {
        Manager manager;
        // Bulk requests make each datagram costly: ten repetitions over two columns ask for up to
        // 20 values.
        const SnmpPdu request = Request(GET_BULK_REQUEST, {kChannel + "1", kChannel + "2"}, 0, 10);
        // The time limit lets the thread end by itself even if the stop hangs for long.
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (flooding.load() && std::chrono::steady_clock::now() < end)
            manager.Send(port, request);
        floodEnded = true;
    });
    // Gives the flood time to be under way before the stop.
    std::this_thread::sleep_for(300ms);
    BSnmpAgent::Stop();
    // Must be read before flooding is cleared; afterwards a finished flood would say nothing about
    // the stop.
    EXPECT_FALSE(floodEnded.load()) << "the stop waited for the flood to end";
    flooding = false;
    // The thread uses locals of this test by reference, and destroying a thread that was not
    // joined ends the program.
    flood.join();
    EXPECT_FALSE(BSnmpAgent::IsRunning());
}

TEST_F(SnmpAgentLifecycle, TheWorkerSurvivesMalformedDatagrams)
{
    ASSERT_TRUE(BSnmpAgent::Start());
    const auto port = static_cast<std::uint16_t>(BSnmpAgent::GetRunningPort());
    Manager manager;
    manager.SendBytes(port, {0x30, 0x03, 0x02, 0x01});
    manager.SendBytes(port, {0x30, 0x82, 0xFF, 0xFF, 0x02});
    // Sent last from the same socket, so its answer shows that the worker got past both bad
    // datagrams and still serves requests.
    const auto response = manager.Ask(port, Request(GET_REQUEST, {kChannel + "2.0"}));
    ASSERT_TRUE(response);
    EXPECT_EQ(Describe(*response), std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
    // The stop comes before the log is read because it writes the line that counts the untraced
    // packets.
    BSnmpAgent::Stop();
    // The first line; the second, close behind, counted when the agent stops.
    const std::string log = CloseLog();
    EXPECT_EQ(Count(log, "): Malformed packet received and discarded."), 1);
    EXPECT_EQ(Count(log, "): 1 more of \"Malformed packet received and discarded.\" not traced."), 1);
}

TEST_F(SnmpAgentLifecycle, AFloodOfWrongCommunitiesTracesAFewLines)
{
    const auto agent = StartAgent(m_host->source);
    ASSERT_NE(agent, nullptr);
    const auto port = static_cast<std::uint16_t>(agent->GetPort());
    Manager stranger;
    SnmpPdu wrong = Request(GET_REQUEST, {kStartTime + ".0"});
    // A community the agent does not accept, so these requests must be dropped without an answer.
    wrong.community = "public";
    for (int n = 0; n < 2000; ++n)
        stranger.Send(port, wrong);
    // The next good request is answered (the flood may fill the socket's buffer for a moment).
    Manager manager;
    bool answered = false;
    // UDP may drop requests while the buffer is full, so the request is repeated, up to 20 times
    // 500 ms, or ten seconds.
    for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
        manager.Send(port, Request(GET_REQUEST, {kStartTime + ".0"}));
        answered = manager.Receive(500ms).has_value();
    }
    EXPECT_TRUE(answered);
    // No wait is needed: a later request has been answered, so a reply to the flood would already
    // be here.
    EXPECT_FALSE(stranger.Receive(0ms));
    const std::string log = CloseLog();
    // The first, and at most a count of those not traced.
    EXPECT_GE(Count(log, "Authentication failure."), 1);
    EXPECT_LE(Count(log, "Authentication failure."), 2);
    // Limits the whole log, not just the failure lines: 2000 refusals may leave at most 12 lines.
    EXPECT_LE(Count(log, "\n"), 12) << log;
}

TEST_F(SnmpAgentLifecycle, AnswersLeaveFromTheAddressTheRequestReached)
{
    // An agent on every address; a manager whose socket is bound to 127.0.0.9 and connected to
    // 127.0.0.5 hears answers from 127.0.0.5 only.
    std::unique_ptr<BSnmpAgent> agent;
    // Another program can take a free port between its choice and the bind, so each try picks a
    // new one.
    for (int attempt = 0; attempt < 5 && !agent; ++attempt)
        agent = BSnmpAgent::Create(FreeUdpPort(), m_host->source, {});
    ASSERT_NE(agent, nullptr);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(0x7F000009);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = htonl(0x7F000005);
    remote.sin_port = htons(static_cast<std::uint16_t>(agent->GetPort()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote), 0);
    SnmpPdu request = Request(GET_REQUEST, {kChannel + "2.0"});
    const std::vector<std::uint8_t> bytes = EncodeMessage(request);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    pollfd ready{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 3000), 1) << "no answer on the connected socket";
    // Larger than the biggest UDP datagram, so the answer cannot be cut short.
    std::vector<std::uint8_t> answer(65536);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got =
        ::recvfrom(fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    ::close(fd);
    ASSERT_GT(got, 0);
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7F000005u);
    SnmpPdu response;
    DecodeMessage(answer.data(), static_cast<std::size_t>(got), response);
    EXPECT_EQ(Describe(response), std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
}

TEST_F(SnmpAgentLifecycle, AnIdleSnapshotIsSweptWhileAnotherManagerKeepsAsking)
{
    SnmpAgentOptions options;
    // The feed becomes due after 300 ms without use and a sweep follows within about 100 ms, far
    // inside the three seconds allowed below.
    options.idleLimit = 300ms;
    options.sweepInterval = 100ms;
    const auto agent = StartAgent(m_host->source, options);
    ASSERT_NE(agent, nullptr);
    const auto port = static_cast<std::uint16_t>(agent->GetPort());
    Manager idle(SnmpIpAddress{127, 0, 0, 2});
    ASSERT_TRUE(idle.Ask(port, Request(GET_NEXT_REQUEST, {kChannel + "1"})));
    EXPECT_EQ(m_host->source->OpenFeeds(), 1);

    // Steady traffic on the scalar, which opens no feed, never lets the receive time out.
    std::atomic<bool> asking{true};
    std::thread busy([&] {
        Manager manager;
        // Asking about every 20 ms leaves no quiet gap as long as the sweep interval, so sweeping
        // has to happen between requests too.
        while (asking.load()) {
            manager.Ask(port, Request(GET_REQUEST, {kStartTime + ".0"}));
            std::this_thread::sleep_for(20ms);
        }
    });
    // A non-fatal check, because the thread must still be told to stop and be joined when it
    // fails.
    EXPECT_TRUE(Eventually([&] { return m_host->source->OpenFeeds() == 0; }));
    asking = false;
    busy.join();
}

TEST_F(SnmpAgentLifecycle, AnUnprivilegedAgentIsRefusedALowPort)
{
    std::ifstream startFile("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    // Stands if the file cannot be opened, since reading from a failed stream leaves the variable
    // as it is.
    int unprivilegedStart = 1024;
    startFile >> unprivilegedStart;
    // From such a start value on, port 161 is open to ordinary users and no refusal could be seen.
    if (unprivilegedStart <= 161)
        GTEST_SKIP() << "this system lets everyone bind port 161";
    // The child writes a log of its own, where an unprivileged user may write.
    CloseLog();
    const std::filesystem::path folder = m_folder / "child";
    std::filesystem::create_directories(folder);
    ::chmod(m_folder.c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after giving up the root user the process may no longer
        // change it. Status 3 tells this failure apart from an agent that was wrongly created,
        // which gives 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        BTraceLogSingleton::GetInstance(folder);
        const bool refused = BSnmpAgent::Create(161, m_host->source, {}) == nullptr;
        // Closed by hand, because _exit runs no destructors and the parent reads this log.
        BTraceLogSingleton::ReleaseInstance();
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(folder / "QVConsole.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string ascii;
    // The log holds two bytes for each character, low byte first, so bytes 0, 2, 4 and so on give
    // the plain text.
    for (std::size_t at = 0; at < bytes.size(); at += 2)
        ascii.push_back(bytes[at]);
    EXPECT_EQ(Count(ascii, "Request port 161 is not permitted."), 1);
    // A refused permission must not be reported as a busy port.
    EXPECT_EQ(Count(ascii, "is in use."), 0);
}

}  // namespace
