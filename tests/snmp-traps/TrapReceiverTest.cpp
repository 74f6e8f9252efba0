// Traps sent to a real snmptrapd on loopback, and targets that must send nothing.
#include "common/TestRun.h"
#include "TrapTestSupport.h"

#include "agent/SnmpCommunities.h"
#include "common/RunningProgram.h"
#include "common/ToolFolder.h"
#include "snmp-agent/SnmpFakeDataSource.h"
#include "support/ConsoleRegEntry.h"
#include "traps/BSNMPTrapGenerator.h"
#include "traps/TrapBindings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// SetUp checks for this path and Snmptrapd starts it, so both go by the same program.
constexpr char kSnmptrapd[] = "/usr/sbin/snmptrapd";

// A UDP socket bound to address:port (port 0: any); -1 when the port is taken.
int BindUdp(std::uint32_t hostAddress, std::uint16_t port)
{
    // SOCK_CLOEXEC keeps the descriptor out of programs started later, which could otherwise hold
    // the port after the test closes its own copy.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // hostAddress comes in host byte order, as INADDR_LOOPBACK and INADDR_ANY are defined, so it
    // is converted here just like the port.
    local.sin_addr.s_addr = htonl(hostAddress);
    local.sin_port = htons(port);
    // A failed socket call ends here too, since bind refuses descriptor -1. On success the caller
    // owns the descriptor and has to close it.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads back the port the kernel picked for a socket bound to port 0, in host byte order.
std::uint16_t PortOf(int fd)
{
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

// A file that does not exist yet reads as an empty string, so a caller can start polling before
// the program has made its log.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until the file holds the text; false after the time-out.
bool WaitInFile(const fs::path& file, const std::string& text, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The whole file is read again on each pass, so text that arrives in two writes is still found
    // once its second half is there.
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll(file).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// A folder for the test's registry file and snmptrapd's files.
class TrapFolder {
public:
    TrapFolder()
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "snmp-traps-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        // The old value is copied before setenv, which may invalidate the pointer from getenv. An
        // empty optional records that the variable was unset, so the destructor knows whether to
        // restore it or remove it.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfig = old;
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
    }
    ~TrapFolder()
    {
        if (m_oldConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;

private:
    std::optional<std::string> m_oldConfig;
};

// snmptrapd on 127.0.0.1 at a free port, accepting only the community "tesvor", with its files
// in a folder of its own; what it logs (its output) apart from what it says on its errors.
class Snmptrapd {
public:
    // Without a namespace: on 127.0.0.1 at a free port; in one: on listenAddress port 162.
    explicit Snmptrapd(const fs::path& folder, const std::string& netns = {}, const std::string& listenAddress = {})
        : m_log(folder / "snmptrapd.out")
    {
        const fs::path config = folder / "snmptrapd.conf";
        // The temporary stream closes at the end of this statement, so the configuration is on
        // disk before snmptrapd starts and reads it.
        std::ofstream(config) << "authCommunity log tesvor\n";
        std::string listen;
        if (netns.empty()) {
            // Binding to port 0 lets the kernel pick a free port. The probe has to be closed again
            // before snmptrapd starts, because the daemon binds that same port itself.
            const int probe = BindUdp(INADDR_LOOPBACK, 0);
            port = PortOf(probe);
            ::close(probe);
            listen = "udp:127.0.0.1:" + std::to_string(port);
        } else {
            // A namespace has its own set of ports, so the standard trap port does not clash with
            // a daemon on the host. The test that uses it makes its generator without naming a
            // port.
            port = 162;
            listen = "udp:" + listenAddress + ":162";
        }
        // -f keeps the daemon in the foreground as the started process itself, -Lo logs to
        // standard output, which becomes m_log, and -On prints the numeric object ids the tests
        // search for. -C with -c reads this folder's configuration and not the system's.
        std::vector<std::string> line{kSnmptrapd, "-f", "-Lo", "-On", "-C", "-c", config.string(), "-M", "/dev/null",
                                      "-m", "", listen};
        if (!netns.empty())
            line.insert(line.begin(), {"/usr/sbin/ip", "netns", "exec", netns});
        m_program.emplace(line, m_tools.Options(), m_log, folder / "snmptrapd.err");
        // A failed start does not throw: ready stays false, and tests must check it before they
        // send. The version banner in the log is the sign that the daemon is running.
        ready = m_program->started() && WaitInFile(m_log, "NET-SNMP version", 5s);
    }
    std::string Output() const { return ReadAll(m_log); }
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = 5s) const
    {
        return WaitInFile(m_log, text, timeout);
    }
    std::uint16_t port = 0;
    bool ready = false;

private:
    // Declared before m_program, so it exists when the program is started with its options and is
    // destroyed after the program object.
    testcommon::ToolFolder m_tools;
    fs::path m_log;
    std::optional<testcommon::RunningProgram> m_program;
};

class TrapReceiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESTS_REQUIRE(fs::exists(kSnmptrapd), "snmptrapd is not installed");
    }
    // Declared first, so XDG_CONFIG_HOME already points into the folder when the context and
    // session are built, and is put back after they are gone.
    TrapFolder folder;
    FakeTrapContext context;
    SnmpFakeDataSource session;
};

TEST_F(TrapReceiverTest, AlarmAndClearReachSnmptrapdWithTheirBindingsInOrder)
{
    Snmptrapd receiver(folder.path);
    ASSERT_TRUE(receiver.ready) << receiver.Output();
    // Hold 10000-10002 when they are free, so that the port search shows.
    std::vector<int> held;
    for (std::uint16_t port = 10000; port <= 10002; ++port)
        if (const int fd = BindUdp(INADDR_ANY, port); fd >= 0)
            held.push_back(fd);
    std::optional<std::uint16_t> expectedPort;
    // The expected port is known only when the test itself holds all three: the search must then
    // pass 10002 and stop at the first free port from 10003 on. That port is closed again at once
    // so that the generator can take it.
    if (held.size() == 3) {
        for (std::uint16_t port = 10003; port < 10513 && !expectedPort; ++port)
            if (const int fd = BindUdp(INADDR_ANY, port); fd >= 0) {
                ::close(fd);
                expectedPort = port;
            }
    }

    BSNMPTrapGenerator generator(context, &session, receiver.port);
    interferAlarmTrackingInfo_tag entry;
    entry.interfererId = 0x4242;
    // With dataTime at 160 the session has lasted 160 - 100 = 60 s, which sysUpTime gives in
    // hundredths of a second as 6000.
    entry.sessionStartTime = 100;
    context.dataTime = 160;
    Interferer record = MakeInterferer(0x42, {}, NetworkDevice::NO_CHANNELS);
    generator.SendInterfererAlarm("127.0.0.1", entry, record);
    generator.SendAlarmCleared("127.0.0.1", entry);
    // Released before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the ports bound.
    for (int fd : held)
        ::close(fd);

    // The clear is sent last, so once it is logged the alarm should be there too. The output is
    // then read once, so that the positions compared below belong to the same text.
    ASSERT_TRUE(receiver.WaitFor(".1.3.6.1.4.1.49307.1.1.0.2")) << receiver.Output();
    const std::string output = receiver.Output();
    const auto alarm = output.find(".1.3.6.1.4.1.49307.1.1.0.1");
    const auto clear = output.find(".1.3.6.1.4.1.49307.1.1.0.2");
    ASSERT_NE(alarm, std::string::npos) << output;
    EXPECT_LT(alarm, clear);
    // The alarm's objects in order, then the clear's with sysUpTime 60 s.
    std::size_t at = alarm;
    for (const char* object : {".1.3.6.1.4.1.49307.1.1.1.1 ", ".1.3.6.1.4.1.49307.1.1.1.2 ",
                               ".1.3.6.1.4.1.49307.1.1.1.3 ", ".1.3.6.1.4.1.49307.1.1.1.4 ",
                               ".1.3.6.1.4.1.49307.1.1.1.15 ", ".1.3.6.1.4.1.49307.1.1.1.21 "}) {
        at = output.find(object, at);
        ASSERT_NE(at, std::string::npos) << object << "\n" << output;
    }
    EXPECT_NE(output.find("Timeticks: (6000)", alarm), std::string::npos) << output;
    EXPECT_NE(output.find(".1.3.6.1.4.1.49307.1.1.1.1 = INTEGER: 1", clear), std::string::npos) << output;
    const std::string from = "[127.0.0.1]:" + std::to_string(expectedPort.value_or(10000)) + "->";
    if (expectedPort || held.empty()) {
        EXPECT_NE(output.find(from), std::string::npos) << from << "\n" << output;
    }
}

TEST_F(TrapReceiverTest, AnotherTrapCommunityIsRefusedBySnmptrapd)
{
    // Set before the generator is made. The receiver's configuration accepts only "tesvor", so a
    // trap sent under this community must not be logged.
    ASSERT_TRUE(BConsoleRegEntry_CU().SetString(QLatin1StringView(regvalue::kSnmpTrapCommunity), "elsewhere"));
    Snmptrapd receiver(folder.path);
    ASSERT_TRUE(receiver.ready) << receiver.Output();
    BSNMPTrapGenerator generator(context, &session, receiver.port);
    interferAlarmTrackingInfo_tag entry;
    generator.SendAlarmCleared("127.0.0.1", entry);
    // Absence shows only by the time running out, so a passing run waits the full 700 ms; hence
    // the short limit.
    EXPECT_FALSE(receiver.WaitFor(".1.3.6.1.4.1.49307.1.1.0.2", 700ms)) << receiver.Output();
}

TEST_F(TrapReceiverTest, InvalidTargetsSendNothing)
{
    const int listener = BindUdp(INADDR_ANY, 0);
    ASSERT_GE(listener, 0);
    BSNMPTrapGenerator generator(context, &session, PortOf(listener));
    interferAlarmTrackingInfo_tag entry;
    // Besides the wildcard, broadcast and multicast addresses, the list has one with three parts,
    // one with an octet above 255 and one with a four-digit octet.
    for (const char* target : {"", "0.0.0.0", "255.255.255.255", "224.0.0.1", "1.2.3", "10.1.2.300",
                               "127.000.000.0001"}) {
        generator.SendAlarmCleared(target, entry);
        generator.SendInterfererAlarm(target, entry, MakeInterferer(1));
    }
    // One wait covers all the sends above, since a datagram that had arrived earlier would still
    // be queued on the socket.
    pollfd wait{listener, POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 300), 0) << "a datagram arrived";
    // The same listener hears a valid target, so silence above means nothing was sent.
    generator.SendAlarmCleared("127.0.0.1", entry);
    EXPECT_EQ(::poll(&wait, 1, 2000), 1);
    ::close(listener);
}

// Two network namespaces joined by a veth pair: 10.1.2.1 in the first, 10.1.2.3 in the second.
class VethPair {
public:
    VethPair()
    {
        // The process id in the names keeps test programs running at the same time from using each
        // other's namespaces and interfaces.
        const std::string id = std::to_string(::getpid());
        first = "trapsA" + id;
        second = "trapsB" + id;
        const std::string a = "vta" + id, b = "vtb" + id;
        // The chain stops at the first command that fails. Addresses are set and links brought up
        // after the move, because an interface loses both when it changes namespace.
        ok = Ip({"netns", "add", first}) && Ip({"netns", "add", second}) &&
             Ip({"link", "add", a, "type", "veth", "peer", "name", b}) && Ip({"link", "set", a, "netns", first}) &&
             Ip({"link", "set", b, "netns", second}) && Ip({"-n", first, "addr", "add", "10.1.2.1/24", "dev", a}) &&
             Ip({"-n", second, "addr", "add", "10.1.2.3/24", "dev", b}) && Ip({"-n", first, "link", "set", a, "up"}) &&
             Ip({"-n", second, "link", "set", b, "up"});
    }
    ~VethPair()
    {
        Ip({"netns", "del", first});  // takes its end of the pair, and with it the other end
        Ip({"netns", "del", second});
    }
    std::string first, second;
    bool ok = false;

private:
    static bool Ip(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "ip");
        return testcommon::RunProgram(arguments).status == 0;
    }
};

TEST_F(TrapReceiverTest, AlarmCrossesToAnotherHostWithTheRoutedSourceAddress)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs CAP_NET_ADMIN for network namespaces";
    // Declared before the receiver, so the namespaces outlive the daemon object that runs in one
    // of them.
    VethPair link;
    if (!link.ok)
        GTEST_SKIP() << "network namespaces could not be made";
    Snmptrapd receiver(folder.path, link.second, "10.1.2.3");
    ASSERT_TRUE(receiver.ready) << receiver.Output();
    // The generator's sockets are made on a thread inside the first namespace.
    std::thread sender([&] {
        const std::string path = "/var/run/netns/" + link.first;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // setns moves the calling thread alone, so the test's main thread stays in its own
        // namespace. If it fails nothing is sent, and the wait for the alarm below fails the test.
        if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0)
            return;
        ::close(fd);
        BSNMPTrapGenerator generator(context, &session);
        interferAlarmTrackingInfo_tag entry;
        generator.SendInterfererAlarm("10.1.2.3", entry, MakeInterferer(3, {}, NetworkDevice::NO_CHANNELS));
    });
    sender.join();
    ASSERT_TRUE(receiver.WaitFor(".1.3.6.1.4.1.49307.1.1.0.1")) << receiver.Output();
    EXPECT_NE(receiver.Output().find(".1.3.6.1.4.1.49307.1.1.1.2 = Hex-STRING: 0A 01 02 01"), std::string::npos)
        << receiver.Output();
}

}  // namespace
