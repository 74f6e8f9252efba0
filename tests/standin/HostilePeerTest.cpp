// The stand-in against peers that never finish a handshake or send garbage: it keeps a bounded
// number of them, never at a client's expense, and a bounded log.

#include "Commands.h"
#include "Logger.h"
#include "StandInFixture.h"
#include "TestBands.h"
#include "common/ProcessThreads.h"
#include "common/StandInRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace standin_test {
namespace {

constexpr std::size_t CONNECTION_CAP = 32;
constexpr std::uint16_t FREQUENCY_SWEEP_DATA = 0x2220;

// Peers that never complete a handshake, refused ones that stay connected and idle ones, take
// no more threads than the cap, and a client that completes its handshake still gets in.
TEST(HostilePeers, NeitherLockOutAClientNorOutgrowTheConnectionCap) {
    // Peers keep their places for the whole test however slowly a loaded machine connects them.
    brevind::Options options = remoteOptions();
    options.handshakeTimeoutMs = 60000;
    auto standIn = startStandIn(options);
    const std::size_t alwaysThere = testcommon::processThreadCount();  // the stand-in's own and this test's
    std::size_t most = alwaysThere;
    const auto sample = [&] { most = std::max(most, testcommon::processThreadCount()); };

    // Asking a signing sensor for an unsigned session is refused during the handshake.
    ConnectSettings refusedSettings;
    refusedSettings.sign = false;
    std::vector<std::unique_ptr<RawClient>> peers;
    for (std::size_t i = 0; i < 2 * CONNECTION_CAP; ++i) {
        peers.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(peers.back()->connect(standIn->address(), standIn->port())) << i;
        EXPECT_NE(peers.back()->handshake(refusedSettings, Mac{}).status, 0) << i;
        sample();
    }
    EXPECT_LE(most, alwaysThere + CONNECTION_CAP) << "refused peers";

    // Then as many idle peers as the cap, all accepted.
    for (std::size_t i = 0; i < CONNECTION_CAP; ++i) {
        peers.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(peers.back()->connect(standIn->address(), standIn->port())) << i;
        sample();
    }
    EXPECT_TRUE(testcommon::eventually(
        [&] { return testcommon::processThreadCount() >= alwaysThere + CONNECTION_CAP; }, 5s));
    sample();
    EXPECT_LE(most, alwaysThere + CONNECTION_CAP) << "idle peers";

    // A client completes its handshake and goes live, its sweeps arriving; the oldest idle peer
    // made room for it.
    const std::unique_ptr<RawClient> client = connectClient(*standIn);
    ASSERT_TRUE(client);
    EXPECT_EQ(statusOf(client->request(monitorBand(1, BAND24_CENTRE, BAND24_SPAN, 0, FAST_UPDATE_US))), 0);
    EXPECT_EQ(statusOf(client->request(pvf(2, BAND24_CENTRE, 20000, 100, FAST_UPDATE_US))), 0);
    EXPECT_TRUE(client->receiveType(FREQUENCY_SWEEP_DATA));
    sample();
    EXPECT_TRUE(peers[2 * CONNECTION_CAP]->waitClosed(5s));
    // Its stream pump is the only thread beyond the cap.
    EXPECT_LE(most, alwaysThere + CONNECTION_CAP + 1);
    standIn->stop();
}

// A peer that connects and sends nothing gives its place back within the handshake's time.
TEST(HostilePeers, AnIdlePeerIsClosedAfterTheHandshakeTime) {
    auto standIn = startStandIn(remoteOptions());
    RawClient idle;
    ASSERT_TRUE(idle.connect(standIn->address(), standIn->port()));
    EXPECT_TRUE(idle.waitClosed(6s));
    standIn->stop();
}

struct LoggedLines {
    std::vector<std::string> lines;
    bool contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

LoggedLines readLines(std::FILE* file) {
    LoggedLines out;
    std::rewind(file);
    char line[1024];
    while (std::fgets(line, sizeof line, file))
        out.lines.emplace_back(line);
    return out;
}

TEST(HostilePeers, MalformedInputLinesAreLimitedAndTheRestCounted) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        brevind::Logger log(false, file);
        for (int i = 0; i < 20000; ++i)
            log.malformed("bad datagram %d", i);
        log.warning("an ordinary warning is never held back");
        // A later window writes again, first saying how many lines the flood lost.
        std::this_thread::sleep_for(1100ms);
        log.malformed("after the flood");
        const LoggedLines lines = readLines(file);
        EXPECT_LE(lines.lines.size(), brevind::Logger::MALFORMED_LINES_PER_SECOND * 2 + 3);
        EXPECT_TRUE(lines.contains("W: bad datagram 0"));
        EXPECT_TRUE(lines.contains("an ordinary warning is never held back"));
        EXPECT_TRUE(lines.contains("W: after the flood"));
        EXPECT_TRUE(lines.contains("more lines about malformed input left out"));
        log.malformed("one more");
        for (int i = 0; i < 100; ++i)
            log.malformed("held back %d", i);
    }
    // The count of the last window is written when the log goes.
    const LoggedLines lines = readLines(file);
    EXPECT_TRUE(lines.contains("W: 97 more lines about malformed input left out")) << lines.lines.back();
    std::fclose(file);
}

}  // namespace
}  // namespace standin_test
