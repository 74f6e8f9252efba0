// The per-requester snapshots: when they are taken, kept, replaced, swept and dropped.

#include "AgentTestSupport.h"

#include "agent/SnmpRequestHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace agent_test;
using namespace snmp_tag;
using namespace std::chrono_literals;

constexpr SnmpRequester kManagerA{0x0A000001, 40000};
constexpr SnmpRequester kManagerB{0x0A000002, 40000};
// Another manager on A's host.
constexpr SnmpRequester kManagerA2{0x0A000001, 40001};

// Runs a handler over the fake source, which starts with the channels from FillChannels and two
// active interferers. Tests change the source between requests and then tell from the answers and
// from Copies() whether a snapshot was reused or taken again.
class SnmpSnapshotTest : public TraceLogFixture {
protected:
    void SetUp() override
    {
        TraceLogFixture::SetUp();
        FillChannels(m_source);
        m_source.SetInterferers({ActiveInterferer(1), ActiveInterferer(2)});
    }

    // Sends one request and returns its answers as text. Without a response it records a failure
    // and returns an empty list, so the optional is never dereferenced empty. Passing now lets a
    // test move through time without waiting.
    std::vector<std::string> Ask(SnmpRequester manager, const SnmpPdu& request,
                                 SnmpRequestHandler::Clock::time_point now = SnmpRequestHandler::Clock::now())
    {
        const auto response = m_handler.Respond(manager, request, now);
        EXPECT_TRUE(response);
        return response ? Describe(*response) : std::vector<std::string>{};
    }

    SnmpFakeDataSource m_source;
    // Declared after m_source so that it is destroyed first: the feeds it holds lock and update
    // the source when they close.
    SnmpRequestHandler m_handler{m_source, {}};
};

TEST_F(SnmpSnapshotTest, AWalkReadsOneSnapshotAndABareColumnTakesANewOne)
{
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "2"})),
              std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
    EXPECT_EQ(m_source.Copies(), 1);

    // The session changes under the walk: the walk goes on in its snapshot.
    m_source.SetChannelSummaries({Summary(1, 5180000000)});
    // The session now has a single channel, so a second row with 2437 can only come from the
    // snapshot taken before the change.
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

TEST_F(SnmpSnapshotTest, APollerOnOneSocketReadsSnapshotsAtMostFiveSecondsOld)
{
    // All times are offsets from this one point, so the five-second limit is tested to the
    // millisecond.
    const auto t0 = SnmpRequestHandler::Clock::now();
    const auto get = Request(GET_REQUEST, {kChannel + "2.0"});
    // Polled every second: one snapshot for under five seconds from when it was taken...
    EXPECT_EQ(Ask(kManagerA, get, t0), std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
    // From here on, 2412 in an answer means the old snapshot and 5180 a fresh one.
    m_source.SetChannelSummaries({Summary(1, 5180000000), Summary(6, 5200000000)});
    for (int second = 1; second < 5; ++second)
        EXPECT_EQ(Ask(kManagerA, get, t0 + second * 1s), std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
    // The last millisecond of the snapshot's life. Its age counts from when it was taken, not from
    // its last use, so at exactly five seconds it is replaced.
    EXPECT_EQ(Ask(kManagerA, get, t0 + 4999ms), std::vector<std::string>{kChannel + "2.0 = INTEGER:2412"});
    // ...then a fresh one, although the manager never paused.
    EXPECT_EQ(Ask(kManagerA, get, t0 + 5s), std::vector<std::string>{kChannel + "2.0 = INTEGER:5180"});
    // Seven requests, two copies.
    EXPECT_EQ(m_source.Copies(), 2);

    // A walk that outlasts its snapshot goes on from its next object in a fresh one.
    EXPECT_EQ(Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "2"}), t0),
              std::vector<std::string>{kChannel + "2.0 = INTEGER:5180"});
    m_source.SetChannelSummaries({Summary(1, 5300000000), Summary(6, 5320000000), Summary(11, 5340000000)});
    // B's snapshot is three seconds old and still holds the two channels from before the change,
    // so row 1 reads 5200.
    EXPECT_EQ(Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "2.0"}), t0 + 3s),
              std::vector<std::string>{kChannel + "2.1 = INTEGER:5200"});
    // At six seconds the snapshot has expired. The fresh one has three channels, so the walk goes
    // from row 1 to row 2, which the old one did not have.
    EXPECT_EQ(Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "2.1"}), t0 + 6s),
              std::vector<std::string>{kChannel + "2.2 = INTEGER:5340"});
    // Row 2 was the last of this column, so the walk moves on to row 0 of the next column.
    const std::vector<std::string> next = Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "2.2"}), t0 + 7s);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(next[0].starts_with(kChannel + "3.0 = ")) << next[0];
}

TEST_F(SnmpSnapshotTest, AnInterfererThatEndedStaysUntilTheNextSnapshot)
{
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kInterferer + "1"})),
              std::vector<std::string>{kInterferer + "1.0 = Gauge32:256"});
    // The fake source still hands over the ended record when copied; it drops out only when the
    // new snapshot's rows are built.
    m_source.SetInterferers({ActiveInterferer(1, false), ActiveInterferer(2)});
    EXPECT_EQ(Ask(kManagerA, Request(GET_REQUEST, {kInterferer + "1.0"})),
              std::vector<std::string>{kInterferer + "1.0 = Gauge32:256"});
    // The bare column takes a new snapshot. Without interferer 1, row 0 belongs to interferer 2:
    // the value goes from 256 to 512.
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kInterferer + "1"})),
              std::vector<std::string>{kInterferer + "1.0 = Gauge32:512"});
}

TEST_F(SnmpSnapshotTest, AnotherGroupReplacesTheRequestersSnapshot)
{
    using Groups = std::vector<std::string_view>;
    Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"}));
    Ask(kManagerA, Request(GET_NEXT_REQUEST, {kInterferer + "1"}));
    EXPECT_EQ(m_handler.GetRequesterCount(), 1u);
    EXPECT_EQ(m_handler.GetSnapshotGroups(kManagerA), Groups{snmp_mib::kInterfererTable});
    // One open feed shows that the channel feed was closed when the interferer snapshot replaced
    // it.
    EXPECT_EQ(m_source.OpenFeeds(), 1);
    // A failed Prepare keeps the snapshot.
    EXPECT_EQ(Ask(kManagerA, Request(GET_REQUEST, {kInterferer + "23.0"})).size(), 1u);
    EXPECT_EQ(m_handler.GetSnapshotGroups(kManagerA), Groups{snmp_mib::kInterfererTable});

    const std::string log = CloseLog();
    const auto at = [&](const char* text) { return log.find(text); };
    // The positions in the log prove the order: the old buffer is released before the new one is
    // created, so this requester does not hold both here.
    EXPECT_LT(at("BSnmpChannelBuffer Creation."), at("BSnmpChannelBuffer Released."));
    EXPECT_LT(at("BSnmpChannelBuffer Released."), at("BSnmpInterfererBuffer Creation."));
    // The handler is still alive and keeps this snapshot.
    EXPECT_EQ(Count(log, "BSnmpInterfererBuffer Released."), 0);
}

TEST_F(SnmpSnapshotTest, ARefusedFeedLeavesEveryTableEmpty)
{
    m_source.SetRefuseFeeds(true);
    // A refused feed is answered like a table without rows: endOfMibView under the name that was
    // asked for, and no error.
    EXPECT_EQ(Ask(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"})),
              std::vector<std::string>{kChannel + "1 = endOfMibView"});
    EXPECT_EQ(Ask(kManagerB, Request(GET_REQUEST, {kInterferer + "1.0"})),
              std::vector<std::string>{kInterferer + "1.0 = endOfMibView"});
    // A session without summaries yet: asked again at every request until it has some.
    m_source.SetRefuseFeeds(false);
    m_source.SetChannelSummaries({});
    Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "1"}));
    Ask(kManagerB, Request(GET_NEXT_REQUEST, {kChannel + "1.0"}));
    // Both requests copied, so an empty snapshot is not kept for the next request. The refused
    // attempts above add nothing, because no feed was opened.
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
    // A was last served at t0, so it has been idle for 14.9 seconds and stays. Had the refused
    // request at ten seconds counted, A would also survive the sweep at fifteen.
    m_handler.SweepIdle(t0 + 14900ms);
    EXPECT_EQ(m_handler.GetRequesterCount(), 2u);
    m_handler.SweepIdle(t0 + 15s);
    EXPECT_TRUE(m_handler.GetSnapshotGroups(kManagerA).empty());
    // B was served at five seconds and has been idle for only ten.
    EXPECT_FALSE(m_handler.GetSnapshotGroups(kManagerB).empty());
    EXPECT_EQ(m_source.OpenFeeds(), 1);
}

TEST_F(SnmpSnapshotTest, TheLeastRecentlyUsedOfTooManyRequestersIsDropped)
{
    const auto t0 = SnmpRequestHandler::Clock::now();
    const auto scalar = Request(GET_REQUEST, {kStartTime + ".0"});
    // Fills the handler to its limit with requesters that differ only in port, each used one
    // millisecond after the one before, so their order of use is unambiguous.
    for (std::uint16_t i = 0; i < SnmpRequestHandler::kMaxRequesters; ++i)
        Ask({0x0B000000, static_cast<std::uint16_t>(1000 + i)}, scalar, t0 + std::chrono::milliseconds(i));
    Ask({0x0B000000, 1000}, scalar, t0 + 2s);  // the first is used again
    // One requester too many. Port 1000 was used again at two seconds, which leaves port 1001,
    // last used at one millisecond, as the oldest.
    Ask(kManagerA, scalar, t0 + 3s);
    EXPECT_EQ(m_handler.GetRequesterCount(), SnmpRequestHandler::kMaxRequesters);
    EXPECT_FALSE(m_handler.GetSnapshotGroups({0x0B000000, 1000}).empty());
    EXPECT_TRUE(m_handler.GetSnapshotGroups({0x0B000000, 1001}).empty());
    EXPECT_FALSE(m_handler.GetSnapshotGroups(kManagerA).empty());
}

TEST_F(SnmpSnapshotTest, TwoManagersOnOneHostKeepASnapshotEach)
{
    // Each walks a table of its own, request by request in turn: neither takes the other's
    // snapshot away, so each table is copied once.
    m_source.SetInterferers({ActiveInterferer(1), ActiveInterferer(2), ActiveInterferer(3)});
    std::string channelAt = kChannel + "2";
    std::string interfererAt = kInterferer + "1";
    std::vector<std::string> channels, interferers;
    for (int step = 0; step < 3; ++step) {
        channels.push_back(Ask(kManagerA, Request(GET_NEXT_REQUEST, {channelAt})).at(0));
        // An answer reads "name = type:value", so the text before the first space is the name to
        // continue from.
        channelAt = channels.back().substr(0, channels.back().find(' '));
        if (step == 0)  // the session changes under both walks
            m_source.SetChannelSummaries({Summary(1, 5180000000)});
        interferers.push_back(Ask(kManagerA2, Request(GET_NEXT_REQUEST, {interfererAt})).at(0));
        interfererAt = interferers.back().substr(0, interferers.back().find(' '));
    }
    // All three rows come from A's first snapshot, although the session was down to one channel
    // after the first step.
    EXPECT_EQ(channels, (std::vector<std::string>{kChannel + "2.0 = INTEGER:2412", kChannel + "2.1 = INTEGER:2437",
                                                  kChannel + "2.2 = INTEGER:2462"}));
    EXPECT_EQ(interferers, (std::vector<std::string>{kInterferer + "1.0 = Gauge32:256",
                                                     kInterferer + "1.1 = Gauge32:512",
                                                     kInterferer + "1.2 = Gauge32:768"}));
    // Six requests, two copies: one for each manager's table.
    EXPECT_EQ(m_source.Copies(), 2);
    EXPECT_EQ(m_handler.GetRequesterCount(), 2u);
}

TEST_F(SnmpSnapshotTest, AWalkOfTheWholeTreeTakesOneSnapshotPerTable)
{
    using Groups = std::vector<std::string_view>;
    // From the enterprise, ten at a time, each request from the last name answered.
    std::string at = "1.3.6.1.4.1.49307";
    std::vector<std::string> walked;
    // The bound only keeps a walk that never ends from hanging the test. The 108 values expected
    // below need eleven requests of ten.
    for (int request = 0; request < 50; ++request) {
        const std::vector<std::string> answers = Ask(kManagerA, Request(GET_BULK_REQUEST, {at}, 0, 10));
        ASSERT_FALSE(answers.empty());
        at = answers.back().substr(0, answers.back().find(' '));
        // A bulk answer may run past the end of the tree, and those end markers are not values.
        for (const std::string& answer : answers) {
            if (!answer.ends_with("endOfMibView"))
                walked.push_back(answer);
        }
        if (answers.back().ends_with("endOfMibView"))
            break;
        if (request == 0)  // the session changes under the walk
            m_source.SetChannelSummaries({Summary(1, 5180000000)});
        // A request that ran from the channel table into the interferer table holds both.
        if (answers.front().starts_with(kChannel) && answers.back().starts_with(kInterferer)) {
            EXPECT_EQ(m_handler.GetSnapshotGroups(kManagerA),
                      (Groups{snmp_mib::kChannelTable, snmp_mib::kInterfererTable}));
        }
    }
    // One scalar, then 13 columns of three channels and 34 columns of two interferers: 1 + 39 + 68
    // = 108. A channel table copied again after the change would have one row per column and give
    // fewer.
    EXPECT_EQ(walked.size(), 1u + 13 * 3 + 34 * 2);
    EXPECT_EQ(walked.at(1), kChannel + "1.0 = Gauge32:1");
    // Columns are walked one after the other: index 0 is the scalar, 1 to 3 are the first column's
    // three rows, and 4 starts the second column.
    EXPECT_EQ(walked.at(4), kChannel + "2.0 = INTEGER:2412");
    EXPECT_EQ(m_source.Copies(), 2);
    EXPECT_EQ(m_handler.GetSnapshotGroups(kManagerA), Groups{snmp_mib::kInterfererTable});
}

TEST_F(SnmpSnapshotTest, TheHandlerClosesEveryFeedItOpened)
{
    {
        // A handler of its own, so that it can be destroyed within the test. The fixture's handler
        // is never asked here and opens no feed.
        SnmpRequestHandler handler(m_source, {});
        handler.Respond(kManagerA, Request(GET_NEXT_REQUEST, {kChannel + "1"}));
        handler.Respond(kManagerB, Request(GET_NEXT_REQUEST, {kInterferer + "1"}));
        EXPECT_EQ(m_source.OpenFeeds(), 2);
    }
    // Destroying the handler closed the feeds of both requesters, without any sweep.
    EXPECT_EQ(m_source.OpenFeeds(), 0);
    const std::string log = CloseLog();
    EXPECT_EQ(Count(log, "BSnmpChannelBuffer Released."), 1);
    EXPECT_EQ(Count(log, "BSnmpInterfererBuffer Released."), 1);
}

}  // namespace
