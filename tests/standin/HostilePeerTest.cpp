// The stand-in against peers that never finish a handshake or send garbage: it keeps a bounded
// number of them and a bounded log.

#include "Logger.h"
#include "StandInFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace standin_test {
namespace {

constexpr std::size_t WAITING_LIMIT = 32;

TEST(HostilePeers, ConnectionsBeyondThoseAwaitingTheirHandshakeAreClosedAtOnce) {
    auto standIn = startStandIn(remoteOptions());
    std::vector<std::unique_ptr<RawClient>> idle;
    for (std::size_t i = 0; i < WAITING_LIMIT + 8; ++i) {
        idle.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(idle.back()->connect(standIn->address(), standIn->port())) << i;
    }
    std::vector<bool> closed(idle.size(), false);
    std::size_t closedCount = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (closedCount < 8 && std::chrono::steady_clock::now() < deadline) {
        for (std::size_t i = 0; i < idle.size(); ++i)
            if (!closed[i] && idle[i]->waitClosed(5ms)) {
                closed[i] = true;
                ++closedCount;
            }
    }
    // Accepted in connection order: the first 32 wait, the rest were turned away.
    for (std::size_t i = 0; i < idle.size(); ++i)
        EXPECT_EQ(closed[i] || idle[i]->waitClosed(5ms), i >= WAITING_LIMIT) << "connection " << i;

    // Once the idle peers go, a real client gets in again.
    for (auto& client : idle)
        client->close();
    std::unique_ptr<RawClient> client;
    const auto retryUntil = std::chrono::steady_clock::now() + 5s;
    do {
        std::this_thread::sleep_for(50ms);
        client = std::make_unique<RawClient>();
        ASSERT_TRUE(client->connect(standIn->address(), standIn->port()));
        const auto discovery = discover(standIn->address(), standIn->port());
        ASSERT_TRUE(discovery);
        if (client->handshake(ConnectSettings{}, macOf(*discovery)).status == 0)
            break;
        client.reset();
    } while (std::chrono::steady_clock::now() < retryUntil);
    EXPECT_TRUE(client) << "no handshake after the idle peers left";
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
