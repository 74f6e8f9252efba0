#include "Commands.h"
#include "StandInFixture.h"

#include <functional>

namespace standin_test {
namespace {

class StandInCommands : public ::testing::Test {
protected:
    void start(const brevind::Options& options = remoteOptions()) {
        standIn = startStandIn(options);
        client = connectClient(*standIn);
        ASSERT_TRUE(client);
        // From this version on a 0x0206 message comes without being asked for. It is read here so
        // that it does not stand before the first reply a test takes with receive().
        if (options.version >= 0x01010000) {
            ASSERT_TRUE(client->receiveType(0x0206));
        }
    }

    std::unique_ptr<brevind::StandIn> standIn;
    std::unique_ptr<RawClient> client;
};

TEST_F(StandInCommands, RepliesComeInTheOrderCommandsWereSent) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::uint16_t types[] = {0x0000, 0x2010, 0x1017, 0x4000, 0x0003, 0x1011, 0x2024, 0x4005};
    for (std::uint16_t type : types)
        ASSERT_TRUE(client->send(simpleCommand(type, 8)));
    for (std::uint16_t type : types) {
        const std::optional<Bytes> reply = client->receive();
        ASSERT_TRUE(reply);
        // A reply carries its command's type with bit 0x0100 set: 0x2010 is answered by 0x2110.
        EXPECT_EQ(get16(*reply, 2), type | 0x0100);
    }
    std::vector<std::uint16_t> seen;
    for (const brevind::ReceivedCommand& command : standIn->commandsReceived())
        seen.push_back(command.type);
    // The lists must be equal, so a command missing, repeated or added while connecting would fail
    // the test.
    EXPECT_EQ(seen, std::vector<std::uint16_t>(std::begin(types), std::end(types)));
}

TEST_F(StandInCommands, RefusalStatuses) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Band 1 has to be open for the cases below that reuse its id or ask for a stream on it.
    ASSERT_EQ(statusOf(client->request(monitorBand(1, BAND24_CENTRE, BAND24_SPAN))), 0);
    struct Case {
        const char* what;
        Bytes command;
        std::uint16_t status;
    };
    // The cases share one connection, and band id 2 comes back in several of them, so a refused
    // command must leave nothing open. The band sticking out covers 2470000 to 2490000 kHz, past
    // the radio band's end at 2483500. The short command has 8 bytes where monitorBand sends 36.
    const Case cases[] = {
        {"band id 0", monitorBand(0, BAND24_CENTRE, 20000), 0x2F11},
        {"band id in use", monitorBand(1, 5500000, 20000), 0x2F11},
        {"band outside every radio band", monitorBand(2, 3000000, 20000), 0x2F12},
        {"band sticking out of its radio band", monitorBand(2, 2480000, 20000), 0x2F12},
        {"antenna the radio band lacks", monitorBand(2, 915000, 10000, 2), 0x2F14},
        {"stream on an unknown band", hwFft(99, 3), 0x2F11},
        {"stream id 0", hwFft(1, 0), 0x2F10},
        {"sweep outside every monitored band", pvf(3, 5500000, 20000, 100), 0x2F12},
        {"arming an unknown stream", idCommand(0x2023, 77), 0x2F10},
        {"closing an unknown stream", idCommand(0x2012, 77), 0x2F10},
        {"unknown template", idCommand(0x2024, 5), 0x2F17},
        {"unknown command", simpleCommand(0x1011), 0x0F00},
        {"short command", simpleCommand(0x2011, 8), 0x0F07},
    };
    for (const Case& test : cases)
        EXPECT_EQ(statusOf(client->request(test.command)), test.status) << test.what;
}

TEST_F(StandInCommands, MonitorBandGrantsPointsAsTheClientComputesThem) {
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        std::uint32_t centre, span;
        std::uint16_t points;
    };
    // The points do not grow in step with the span: 100000 kHz is almost four times 26000 kHz, yet
    // gives 640 points against 555.
    const Case cases[] = {{BAND24_CENTRE, BAND24_SPAN, 534}, {915000, 26000, 555}, {5500000, 100000, 640}};
    // Each band gets an id of its own, because the earlier ones stay open and an id in use is
    // refused.
    std::uint32_t id = 1;
    for (const Case& test : cases) {
        const std::optional<Bytes> reply = client->request(monitorBand(id, test.centre, test.span));
        ASSERT_EQ(statusOf(reply), 0);
        EXPECT_EQ(get32(*reply, 8), id);
        EXPECT_EQ(get32(*reply, 12), test.centre);
        EXPECT_EQ(get32(*reply, 16), test.span);
        // This is the 35 * 1000 that monitorBand writes at offset 28 of the command, handed back
        // in the reply.
        EXPECT_EQ(get32(*reply, 20), 35000u);
        EXPECT_EQ(get16(*reply, 24), test.points);
        EXPECT_GT((*reply)[6], 0) << "radio usage";
        ++id;
    }
}

TEST_F(StandInCommands, ClosingABandNamesEveryStreamItEnds) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(statusOf(client->request(monitorBand(1, BAND24_CENTRE, BAND24_SPAN))), 0);
    ASSERT_EQ(statusOf(client->request(hwFft(1, 2))), 0);
    // The request reaches from 2380000 to 2580000 kHz, wider than the open band, so it is granted
    // in a reduced form. The reply has centre and span at 12 and 16, four bytes later than the
    // command.
    const std::optional<Bytes> sweep = client->request(pvf(3, 2480000, 200000, 100));
    ASSERT_EQ(statusOf(sweep), 0);
    EXPECT_EQ(get32(*sweep, 16), BAND24_SPAN) << "span narrowed to the band";
    EXPECT_EQ(get32(*sweep, 12), BAND24_CENTRE) << "and the sweep moved inside it";
    ASSERT_EQ(statusOf(client->request(idCommand(0x2023, 3))), 0);
    std::vector<brevind::ClientStreams> open = standIn->openStreams();
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(open[0].streams.size(), 2u);
    EXPECT_EQ(open[0].streams[1].kind, brevind::StreamKind::Pvf);
    EXPECT_EQ(open[0].streams[1].bandId, 1u);
    EXPECT_EQ(open[0].streams[1].points, 100);
    EXPECT_TRUE(open[0].streams[1].armed);

    const std::optional<Bytes> closed = client->request(idCommand(0x2012, 1));
    ASSERT_EQ(statusOf(closed), 0);
    // The ids start at offset 8 and take 4 bytes each, so a 20-byte reply gives (20 - 12) / 4 + 1
    // = 3: the band itself, then its streams 2 and 3.
    const std::size_t count = (closed->size() - 12) / 4 + 1;
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(get32(*closed, 8), 1u);
    EXPECT_EQ(get32(*closed, 12), 2u);
    EXPECT_EQ(get32(*closed, 16), 3u);
    EXPECT_EQ(statusOf(client->request(idCommand(0x2023, 3))), 0x2F10) << "the sweep ended with its band";
    open = standIn->openStreams();
    // The client keeps its entry in the list; what becomes empty is its set of streams.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].streams.empty());
}

TEST_F(StandInCommands, RadioInfoIsShapedByTheProtocolVersion) {
    // Both versions lie below 0x01010000, so start() does not wait for the 0x0206 message here.
    for (const auto& [version, entrySize, firstMask] :
         {std::tuple{0x01000001u, 40, 0}, std::tuple{0x01000002u, 44, 0x0F}}) {
        brevind::Options options = remoteOptions();
        options.version = version;
        ASSERT_NO_FATAL_FAILURE(start(options));
        const std::optional<Bytes> reply = client->request(simpleCommand(0x2010));
        ASSERT_EQ(statusOf(reply), 0);
        const std::size_t offset = (*reply)[12];
        ASSERT_EQ((*reply)[13], 3);
        EXPECT_EQ((*reply)[14], entrySize);
        // Three entries follow the offset with nothing after them: 120 bytes at 40 each, or 132 at
        // 44. The mask at byte 38 lies inside both sizes, so it can be read in either version.
        ASSERT_EQ(reply->size(), offset + 3 * static_cast<std::size_t>(entrySize));
        EXPECT_EQ(get32(*reply, offset), 2400000u);
        EXPECT_EQ(get32(*reply, offset + 4), 2483500u);
        EXPECT_EQ((*reply)[offset + 38], firstMask);
        EXPECT_EQ(get32(*reply, offset + 2 * entrySize + 4), 928000u);
    }
}

TEST_F(StandInCommands, ProtoInfoReportsTheChosenNics) {
    for (unsigned nics : {1u, 2u}) {
        brevind::Options options = remoteOptions();
        options.nicCount = nics;
        ASSERT_NO_FATAL_FAILURE(start(options));
        const std::optional<Bytes> reply = client->request(simpleCommand(0x4000));
        ASSERT_EQ(statusOf(reply), 0);
        EXPECT_EQ(get16(*reply, 14), 1) << "NIC kind";
        EXPECT_EQ((*reply)[17], nics);
        EXPECT_GT(get16(*reply, 18), 28);
        std::size_t at = get16(*reply, 20);
        // Entries vary in length: 12 fixed bytes, then two parts whose lengths stand in bytes 10
        // and 11. The check before each step keeps the reads of those two bytes inside the reply.
        for (unsigned i = 0; i < nics; ++i) {
            ASSERT_LE(at + 12, reply->size());
            at += 12 + (*reply)[at + 10] + (*reply)[at + 11];
        }
        EXPECT_EQ(at, reply->size()) << "NIC entries fill the reply";
    }
}

TEST_F(StandInCommands, TemplateListAnswersWithTheLoadedRanges) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(statusOf(client->request(classLoad(33, {{2401000, 2423000}, {2426000, 2448000}}))), 0);
    const std::optional<Bytes> reply = client->request(idCommand(0x2024, 33));
    ASSERT_EQ(statusOf(reply), 0);
    // The offset is 16 bits with the low byte first. Ranges are pairs of 4-byte values, so the
    // second one's upper end lies at 8 + 4 = 12 from there.
    const std::size_t offset = (*reply)[12] | ((*reply)[13] << 8);
    ASSERT_EQ((*reply)[14], 2);
    EXPECT_EQ(get32(*reply, offset), 2401000u);
    EXPECT_EQ(get32(*reply, offset + 12), 2448000u);
}

TEST_F(StandInCommands, UnframeableMessageClosesTheConnection) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Written out by hand and not built by message(). Four bytes is a valid size, as
    // simpleCommand's default shows, so it is the header's content that cannot be framed.
    ASSERT_TRUE(client->send(Bytes{0x00, 0x02, 0x00, 0x00}));
    EXPECT_TRUE(client->waitClosed());
}

TEST_F(StandInCommands, RestartArgumentsAreObserved) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(statusOf(client->request(idCommand(0x1010, 1))), 0);
    // A second request on the same connection shows that the restart command is recorded and
    // answered without ending the link.
    ASSERT_EQ(statusOf(client->request(idCommand(0x1010, 4))), 0);
    EXPECT_EQ(standIn->restartArguments(), (std::vector<std::uint32_t>{1, 4}));
}

TEST_F(StandInCommands, MisbehaviourSwitches) {
    struct Case {
        const char* what;
        std::function<void(brevind::Options&)> configure;
        std::function<void(RawClient&)> check;
    };
    const Case cases[] = {
        {"withheld replies", [](brevind::Options& o) { o.faults.withheldReplies = {0x0000}; },
         [](RawClient& c) {
             // Sent without waiting for an answer. The next request must still succeed, which
             // tells a withheld reply from a dead connection.
             ASSERT_TRUE(c.send(simpleCommand(0x0000)));
             EXPECT_EQ(statusOf(c.request(simpleCommand(0x0003, 8))), 0);
             EXPECT_EQ(c.receiveType(0x0100, 100ms), std::nullopt) << "the Poll reply never comes";
         }},
        {"drop after two messages", [](brevind::Options& o) { o.faults.dropAfterMessages = 2; },
         [](RawClient& c) {
             EXPECT_EQ(statusOf(c.request(simpleCommand(0x0000))), 0);
             EXPECT_TRUE(c.waitClosed());
         }},
        {"system fault", [](brevind::Options& o) { o.faults.faultStatus = 0x0F02; },
         [](RawClient& c) {
             const std::optional<Bytes> fault = c.receiveType(0x0204);
             EXPECT_EQ(statusOf(fault), 0x0F02);
             EXPECT_TRUE(c.waitClosed());
         }},
        {"kick after a while", [](brevind::Options& o) { o.faults.kickAfterMs = 50; },
         [](RawClient& c) {
             const std::optional<Bytes> kick = c.receiveType(0x0204);
             // The fault and the kick share type 0x0204 and differ in status. This has to be an
             // ASSERT, because the next line reads from the message.
             ASSERT_EQ(statusOf(kick), 0x0F08);
             EXPECT_EQ(get32(*kick, 8), REMOTE_SENSOR);
             EXPECT_TRUE(c.waitClosed());
         }},
        {"silent client dropped", [](brevind::Options& o) { o.keepAliveMarginMs = 100; },
         [](RawClient& c) { EXPECT_TRUE(c.waitClosed()); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        brevind::Options options = remoteOptions();
        test.configure(options);
        standIn = startStandIn(options);
        // Connects here and not through start(), which has no way to pass keepAliveSecs.
        client = connectClient(*standIn, {.keepAliveSecs = 0});
        ASSERT_TRUE(client);
        test.check(*client);
    }
}

}  // namespace
}  // namespace standin_test
