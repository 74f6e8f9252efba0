#include "Commands.h"
#include "StandInFixture.h"

#include "platform/sync/NamedEvent.h"

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace standin_test {
namespace {

// A port that is free for both TCP and UDP on 127.0.0.1 right now.
std::uint16_t freePort() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        int error = 0;
        platform::net::Socket tcp = platform::net::tcpListen({LOCALHOST, 0}, &error);
        const std::uint16_t port = platform::net::localEndpoint(tcp).port;
        if (platform::net::udpBind({LOCALHOST, port}, &error).valid())
            return port;
    }
    return 0;
}

// The stand-in program as a child process; ended and reaped in every case.
class Child {
public:
    bool spawn(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        return posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    }
    // The exit status after SIGTERM, or -1 when it did not exit normally.
    int terminate() {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The exit status once it ended by itself within the time, or -1.
    int waitEnded(std::chrono::milliseconds timeout) {
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        pollfd ended{fd, POLLIN, 0};
        if (fd < 0 || ::poll(&ended, 1, static_cast<int>(timeout.count())) != 1) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        ::close(fd);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid() const { return pid_; }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

TEST(StandInLocalService, StartsAsTheLibraryStartsItAndServesLocalhostUnsigned) {
    const std::uint16_t port = freePort();
    ASSERT_NE(port, 0);
    const std::string eventName = "standin-test-" + std::to_string(::getpid());
    const std::filesystem::path firmware = std::filesystem::temp_directory_path() / (eventName + "-firmware");
    std::filesystem::create_directories(firmware);

    platform::NamedEventOwner startEvent;
    ASSERT_TRUE(startEvent.create(eventName));
    Child child;
    ASSERT_TRUE(child.spawn({BREVIND_PATH, "/r", "/c", firmware.string(), "/e", eventName, "--port",
                             std::to_string(port)}));
    ASSERT_TRUE(startEvent.waitSignalled(10s));

    const std::optional<Bytes> discovery = discover(LOCALHOST, port);
    ASSERT_TRUE(discovery);
    RawClient client;
    ASSERT_TRUE(client.connect(LOCALHOST, port));
    const HandshakeResult result = client.handshake({.sign = false}, macOf(*discovery));
    ASSERT_TRUE(result.replied);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(std::all_of(result.reply.begin() + 20, result.reply.end(), [](std::uint8_t b) { return b == 0; }))
        << "no nonce and no signature";

    const std::optional<Bytes> masterId = client.receive();
    ASSERT_TRUE(masterId);
    EXPECT_EQ(get16(*masterId, 2), 0x0206);
    const std::optional<Bytes> restart = client.request(idCommand(0x1010, 1));
    ASSERT_TRUE(restart);
    EXPECT_EQ(get16(*restart, 4), 0);
    const std::optional<Bytes> poll = client.request(simpleCommand(0x0000));
    ASSERT_TRUE(poll);
    EXPECT_EQ(get16(*poll, 4), 0);
    const std::optional<Bytes> next = client.receive(200ms);
    EXPECT_FALSE(next) << "an unsigned session carries no SYSSIGN";

    client.close();
    EXPECT_EQ(child.terminate(), 0);
    std::filesystem::remove_all(firmware);
}

// Started with an owner, the service ends by its ordinary stop when the owner ends however it
// ends, and SIGHUP stops it as SIGTERM does.
TEST(StandInLocalService, EndsWithItsOwnerOrOnSighup) {
    for (const bool ownerKilled : {true, false}) {
        SCOPED_TRACE(ownerKilled ? "owner killed" : "SIGHUP");
        const std::uint16_t port = freePort();
        ASSERT_NE(port, 0);
        const std::string eventName = "standin-owner-" + std::to_string(::getpid());
        const std::filesystem::path firmware = std::filesystem::temp_directory_path() / (eventName + "-firmware");
        std::filesystem::create_directories(firmware);
        platform::NamedEventOwner startEvent;
        ASSERT_TRUE(startEvent.create(eventName));
        Child owner;
        ASSERT_TRUE(owner.spawn({"/bin/sleep", "600"}));
        Child service;
        ASSERT_TRUE(service.spawn({BREVIND_PATH, "/r", "/c", firmware.string(), "/e", eventName, "--port",
                                   std::to_string(port), "--owner", std::to_string(owner.pid())}));
        ASSERT_TRUE(startEvent.waitSignalled(10s));
        if (ownerKilled)
            ::kill(owner.pid(), SIGKILL);
        else
            ::kill(service.pid(), SIGHUP);
        EXPECT_EQ(service.waitEnded(10s), 0);
        std::filesystem::remove_all(firmware);
    }
}

}  // namespace
}  // namespace standin_test
