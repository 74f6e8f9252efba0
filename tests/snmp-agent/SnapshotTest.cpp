// The per-requester snapshots: when they are taken, kept, replaced, swept and dropped.

#include "AgentTestSupport.h"

#include "agent/SnmpRequestHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace agent_test;
using namespace snmp_tag;
using namespace std::chrono_literals;

constexpr std::uint32_t kManagerA = 0x0A000001;
constexpr std::uint32_t kManagerB = 0x0A000002;

class SnmpSnapshotTest : public TraceLogFixture {
protected:
    void SetUp() override
    {
        TraceLogFixture::SetUp();
        FillChannels(m_source);
        m_source.SetInterferers({ActiveInterferer(1), ActiveInterferer(2)});
    }

    std::vector<std::string> Ask(std::uint32_t manager, const SnmpPdu& request,
                                 SnmpRequestHandler::Clock::time_point now = SnmpRequestHandler::Clock::now())
    {
        const auto response = m_handler.Respond(manager, request, now);
        EXPECT_TRUE(response);
        return response ? Describe(*response) : std::vector<std::string>{};
    }

    SnmpFakeDataSource m_source;
    SnmpRequestHandler m_handler{m_source, {}};
};

TEST_F(SnmpSnapshotTest, AWalkReadsOneSnapshotAndABareColumnTakesANewOne)
{
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "2"})),
              std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
    EXPECT_EQ(m_source.Copies(), 1);

    // The session changes under the walk: the walk goes on in its snapshot.
    m_source.SetChannelSummaries({Summary(1, 5180000000)});
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "2.0"})),
              std::vector<std::string>{kChannel + "2.1 = INTEGER:2437"});
    EXPECT_EQ(m_source.Copies(), 1);

    // Another manager has a snapshot of its own.
    EXPECT_EQ(Ask(kManagerB, Request(GET_REQUEST, {kChannel + "2.0"})),
              std::vector<std::string>{kChannel + "2.0 = INTEGER:5180"});
    EXPECT_EQ(m_source.Copies(), 2);

    // Naming the bare column starts over from the session's data.
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "2"})),
              std::vector<std::string>{kChannel + "2.0 = INTEGER:5180"});
    EXPECT_EQ(m_source.Copies(), 3);
}

TEST_F(SnmpSnapshotTest, AnInterfererThatEndedStaysUntilTheNextSnapshot)
{
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kInterferer + "1"})),
              std::vector<std::string>{kInterferer + "1.0 = Gauge32:256"});
    m_source.SetInterferers({ActiveInterferer(1, false), ActiveInterferer(2)});
    EXPECT_EQ(Ask(kManagerA, Request(GET_REQUEST, {kInterferer + "1.0"})),
              std::vector<std::string>{kInterferer + "1.0 = Gauge32:256"});
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kInterferer + "1"})),
              std::vector<std::string>{kInterferer + "1.0 = Gauge32:512"});
}

TEST_F(SnmpSnapshotTest, AnotherGroupReplacesTheRequestersSnapshot)
{
    Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"}));
    Ask(kManagerA, Request(GET_NEXT_REQUEST, {kInterferer + "1"}));
    EXPECT_EQ(m_handler.GetBufferCount(), 1u);
    EXPECT_EQ(m_handler.FindBuffer(kManagerA)->GetPrefix(), snmp_mib::kInterfererTable);
    EXPECT_EQ(m_source.OpenFeeds(), 1);
    // A failed Prepare keeps the snapshot.
    EXPECT_EQ(Ask(kManagerA, Request(GET_REQUEST, {kInterferer + "23.0"})).size(), 1u);
    EXPECT_NE(m_handler.FindBuffer(kManagerA), nullptr);

    const std::string log = CloseLog();
    const auto at = [&](const char* text) { return log.find(text); };
    EXPECT_LT(at("BSnmpChannelBuffer Creation."), at("BSnmpChannelBuffer Released."));
    EXPECT_LT(at("BSnmpChannelBuffer Released."), at("BSnmpInterfererBuffer Creation."));
    EXPECT_EQ(Count(log, "BSnmpInterfererBuffer Released."), 0);
}

TEST_F(SnmpSnapshotTest, ARefusedFeedLeavesEveryTableEmpty)
{
    m_source.SetRefuseFeeds(true);
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"})),
              std::vector<std::string>{kChannel + "1.0 = endOfMibView"});
    EXPECT_EQ(Ask(kManagerB, Request(GET_REQUEST, {kInterferer + "1.0"})),
              std::vector<std::string>{kInterferer + "1.0 = endOfMibView"});
    // A session without summaries yet: asked again at every request until it has some.
    m_source.SetRefuseFeeds(false);
    m_source.SetChannelSummaries({});
    Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "1"}));
    Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "1.0"}));
    EXPECT_EQ(m_source.Copies(), 2);
    FillChannels(m_source);
    EXPECT_EQ(Ask(kManagerB, Request(GET_REQUEST, {kChannel + "1.1"})),
              std::vector<std::string>{kChannel + "1.1 = Gauge32:6"});
}

TEST_F(SnmpSnapshotTest, IdleSnapshotsAreSweptAfterFifteenSeconds)
{
    const auto t0 = SnmpRequestHandler::Clock::now();
    Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"}), t0);
    Ask(kManagerB, Request(GET_NEXT_REQUEST, {kInterferer + "1"}), t0 + 5s);
    // A refused request does not count as use.
    Ask(kManagerA, Request(GET_REQUEST, {kChannel + "99.0"}), t0 + 10s);
    m_handler.SweepIdle(t0 + 14900ms);
    EXPECT_EQ(m_handler.GetBufferCount(), 2u);
    m_handler.SweepIdle(t0 + 15s);
    EXPECT_EQ(m_handler.FindBuffer(kManagerA), nullptr);
    EXPECT_NE(m_handler.FindBuffer(kManagerB), nullptr);
    EXPECT_EQ(m_source.OpenFeeds(), 1);
}

TEST_F(SnmpSnapshotTest, TheLeastRecentlyUsedOfTooManyRequestersIsDropped)
{
    const auto t0 = SnmpRequestHandler::Clock::now();
    const auto scalar = Request(GET_REQUEST, {kStartTime + ".0"});
    for (std::uint32_t i = 0; i < SnmpRequestHandler::kMaxRequesters; ++i)
        Ask(0x0B000000 + i, scalar, t0 + std::chrono::milliseconds(i));
    Ask(0x0B000000, scalar, t0 + 2s);  // the first is used again
    Ask(kManagerA, scalar, t0 + 3s);
    EXPECT_EQ(m_handler.GetBufferCount(), SnmpRequestHandler::kMaxRequesters);
    EXPECT_NE(m_handler.FindBuffer(0x0B000000), nullptr);
    EXPECT_EQ(m_handler.FindBuffer(0x0B000001), nullptr);
    EXPECT_NE(m_handler.FindBuffer(kManagerA), nullptr);
}

TEST_F(SnmpSnapshotTest, TheHandlerClosesEveryFeedItOpened)
{
    {
        SnmpRequestHandler handler(m_source, {});
        handler.Respond(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"}));
        handler.Respond(kManagerB, Request(GET_NEXT_REQUEST, {kInterferer + "1"}));
        EXPECT_EQ(m_source.OpenFeeds(), 2);
    }
    EXPECT_EQ(m_source.OpenFeeds(), 0);
    const std::string log = CloseLog();
    EXPECT_EQ(Count(log, "BSnmpChannelBuffer Released."), 1);
    EXPECT_EQ(Count(log, "BSnmpInterfererBuffer Released."), 1);
}

}  // namespace
