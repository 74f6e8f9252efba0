#include "Commands.h"
#include "StandInFixture.h"

#include "common/RunningProgram.h"
#include "platform/sync/NamedEvent.h"

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace standin_test {
namespace {

// A port that is free for both TCP and UDP on 127.0.0.1 right now.
std::uint16_t freePort() {
    // Port 0 lets the system choose a TCP port, whose number is then tried for UDP. After twenty
    // misses the result is 0, which callers check for.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int error = 0;
        platform::net::Socket tcp = platform::net::tcpListen({LOCALHOST, 0}, &error);
        const std::uint16_t port = platform::net::localEndpoint(tcp).port;
        if (platform::net::udpBind({LOCALHOST, port}, &error).valid())
            return port;
    }
    return 0;
}

TEST(StandInLocalService, StartsAsTheLibraryStartsItAndServesLocalhostUnsigned) {
    const std::uint16_t port = freePort();
    ASSERT_NE(port, 0);
    const std::string eventName = "standin-test-" + std::to_string(::getpid());
    const std::filesystem::path firmware = std::filesystem::temp_directory_path() / (eventName + "-firmware");
    std::filesystem::create_directories(firmware);

    platform::NamedEventOwner startEvent;
    // Created before the program starts, as the program is given only the name; the process id in
    // it keeps parallel runs apart.
    ASSERT_TRUE(startEvent.create(eventName));
    testcommon::RunningProgram child(
        {BREVIND_PATH, "/r", "/c", firmware.string(), "/e", eventName, "--port", std::to_string(port)});
    ASSERT_TRUE(child.started());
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
    // Restart does not end the session: the same connection still answers a Poll.
    const std::optional<Bytes> poll = client.request(simpleCommand(0x0000));
    ASSERT_TRUE(poll);
    EXPECT_EQ(get16(*poll, 4), 0);
    const std::optional<Bytes> next = client.receive(200ms);
    EXPECT_FALSE(next) << "an unsigned session carries no SYSSIGN";

    client.close();
    EXPECT_EQ(child.Stop(), 0);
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
        // Sleeps far longer than the test waits, so in the SIGHUP round the owner is still alive
        // and the signal alone ends the service.
        testcommon::RunningProgram owner({"/bin/sleep", "600"});
        ASSERT_TRUE(owner.started());
        testcommon::RunningProgram service({BREVIND_PATH, "/r", "/c", firmware.string(), "/e", eventName, "--port",
                                            std::to_string(port), "--owner", std::to_string(owner.pid())});
        ASSERT_TRUE(service.started());
        ASSERT_TRUE(startEvent.waitSignalled(10s));
        // SIGKILL cannot be caught, so the owner has no chance to pass its end on and the service
        // has to notice it by itself.
        if (ownerKilled)
            ::kill(owner.pid(), SIGKILL);
        else
            ::kill(service.pid(), SIGHUP);
        EXPECT_EQ(service.WaitEnded(10s), 0);
        std::filesystem::remove_all(firmware);
    }
}

}  // namespace
}  // namespace standin_test
