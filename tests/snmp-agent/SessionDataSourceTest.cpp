// The session data source over a fake session and a real band and channel manager: what its
// feeds copy and close, what it answers without a session, and the monitored channels that the
// GUI thread hands to the worker. Then the agent over it, read with snmpwalk.

#include "common/TestRun.h"
#include "AgentPeers.h"
#include "AgentTestSupport.h"
#include "SessionRig.h"

#include "agent/SnmpSessionDataSource.h"
#include "common/ToolFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using ::testing::_;
using ::testing::Return;

// Puts hand-filled buffers behind a mocked session and reads them back through the feeds of the
// session data source. The buffers belong to the tests and only count their close calls, so a test
// can tell when and how often a feed let go of one. Monitored channels take another path: the
// manager sets them up, UpdateMonitoredChannels copies them, and lookups see only that copy, so a
// change in the manager shows after the next update. The last test joins both paths behind a
// running agent, where the copy has to be taken before the first request.
class FakeSummaryBuffer : public ChannelSummaryBuffer {
public:
    int getChannelSummaryCount() override { return static_cast<int>(records.size()); }
    // Copies no more than the caller has room for and returns the number written, which can be
    // less than max.
    int cpyChannelSummaries(ChannelSummary* out, int max) override
    {
        const int count = std::min(max, static_cast<int>(records.size()));
        std::copy_n(records.begin(), count, out);
        return count;
    }
    int getCategorySummaryCount() override { return 0; }
    int cpyCategorySummaries(ChannelCatagorySummary*, int) override { return 0; }
    // Counts instead of freeing, because the object is a local of the test that handed it out.
    void close() override { ++closes; }

    std::vector<ChannelSummary> records;
    int closes = 0;
};

// The session's streams: the current records first, the history after them.
template <typename Base, typename Record>
class FakeStream : public Base {
public:
    void close() override { ++closes; }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return static_cast<int>(current.size()); }
    void disable() override {}

    // Joins both lists before cutting to max, so a short buffer loses history first: with 7
    // current, 8 and 9 in history and room for two, the result is 7, 8.
    int CopyAll(Record* out, int max)
    {
        std::vector<Record> all = current;
        all.insert(all.end(), history.begin(), history.end());
        const int count = std::min(max, static_cast<int>(all.size()));
        std::copy_n(all.begin(), count, out);
        return count;
    }

    std::vector<Record> current;
    std::vector<Record> history;
    int closes = 0;
};

class FakeInterfererBuffer : public FakeStream<InterfererBuffer, Interferer> {
public:
    // Leaves the history out; together with getInterfererCount this is the current-only pair. A
    // caller that wants everything needs the two "All" methods, which in the feed test report 3
    // records where this pair reports 1.
    int cpyInterferers(Interferer* out, int max) override
    {
        const int count = std::min(max, static_cast<int>(current.size()));
        std::copy_n(current.begin(), count, out);
        return count;
    }
    int getInterfererCount() override { return static_cast<int>(current.size()); }
    int cpyAllInterferers(Interferer* out, int max) override { return CopyAll(out, max); }
    int getAllInterfererCount() override { return static_cast<int>(current.size() + history.size()); }
};

// The copy would include history while the count covers current records only; the tests fill just
// the current list, so the two agree.
class FakeBssBuffer : public FakeStream<BssBuffer, Bss> {
public:
    int cpyBss(Bss* out, int max) override { return CopyAll(out, max); }
    int getBssCount() override { return static_cast<int>(current.size()); }
};

// Only the instance id is set, which is enough to follow a record through a copy and check its
// place.
Interferer SessionInterferer(std::uint64_t instanceId)
{
    Interferer record;
    record.instanceId = instanceId;
    return record;
}

// The rig comes first because the source is built on rig.source. It is given the session source,
// not a session, so a test can clear rig.source.session later and the next call already sees no
// session.
class SessionDataSourceTest : public ::testing::Test {
protected:
    snmp_rig::SessionRig rig;
    SnmpSessionDataSource source{rig.source};
};

// Each open is expected exactly once, so a feed that reopened its buffer for a second copy would
// fail. The fakes are declared outside the inner block and so outlive the feeds that use them.
TEST_F(SessionDataSourceTest, FeedsCopyEveryRecordInOrderAndCloseTheirBufferOnce)
{
    FakeSummaryBuffer summaries;
    summaries.records = {agent_test::Summary(3, 2'422'000'000), agent_test::Summary(1, 2'412'000'000)};
    FakeInterfererBuffer interferers;
    interferers.current = {SessionInterferer(7)};
    interferers.history = {SessionInterferer(8), SessionInterferer(9)};
    FakeBssBuffer bss;
    bss.current.resize(2);
    EXPECT_CALL(rig.session, openChannelSummaryBuffer(nullptr)).WillOnce(Return(&summaries));
    EXPECT_CALL(rig.session, openInterfererBuffer(nullptr)).WillOnce(Return(&interferers));
    // The BSS stream notifies; the feed hands it a sink of its own.
    EXPECT_CALL(rig.session, openBssBuffer(::testing::NotNull())).WillOnce(Return(&bss));
    {
        auto summaryFeed = source.OpenChannelSummaries();
        auto interfererFeed = source.OpenInterferers();
        auto bssFeed = source.OpenBss();
        ASSERT_TRUE(summaryFeed && interfererFeed && bssFeed);

        // Starts with five elements on purpose: the copy has to shrink the vector to the two
        // records there are, not just overwrite its front.
        std::vector<ChannelSummary> copied(5);
        summaryFeed->CopyAll(copied);
        ASSERT_EQ(copied.size(), 2u);
        EXPECT_EQ(copied[0].channelNumber, 3);
        EXPECT_EQ(copied[1].channelNumber, 1);
        std::vector<Interferer> copiedInterferers;
        interfererFeed->CopyAll(copiedInterferers);
        ASSERT_EQ(copiedInterferers.size(), 3u);
        // Instance 9 is the last history record, so finding it third shows both that history is
        // included and that it follows the current records.
        EXPECT_EQ(copiedInterferers[2].instanceId, 9u);
        std::vector<Bss> copiedBss;
        bssFeed->CopyAll(copiedBss);
        EXPECT_EQ(copiedBss.size(), 2u);
        // An emptied session copies nothing, and a later copy replaces the earlier one.
        summaries.records.clear();
        summaryFeed->CopyAll(copied);
        EXPECT_TRUE(copied.empty());
        // Nothing is closed while the feeds live, not even after a copy that found no records; the
        // counts below reach 1 when the block destroys the feeds.
        EXPECT_EQ(summaries.closes + interferers.closes + bss.closes, 0);
    }
    EXPECT_EQ(summaries.closes, 1);
    EXPECT_EQ(interferers.closes, 1);
    EXPECT_EQ(bss.closes, 1);
}

// Covers two different ways to get nothing. First the session is there but refuses each buffer,
// while the start time still reads normally; then there is no session, and every query falls back
// to its empty value: null, 0, false, no classifier or an empty name.
TEST_F(SessionDataSourceTest, RefusedBuffersAndNoSessionGiveNothing)
{
    EXPECT_CALL(rig.session, openChannelSummaryBuffer(_)).WillOnce(Return(nullptr));
    EXPECT_CALL(rig.session, openInterfererBuffer(_)).WillOnce(Return(nullptr));
    EXPECT_CALL(rig.session, openBssBuffer(_)).WillOnce(Return(nullptr));
    EXPECT_EQ(source.OpenChannelSummaries(), nullptr);
    EXPECT_EQ(source.OpenInterferers(), nullptr);
    EXPECT_EQ(source.OpenBss(), nullptr);
    rig.session.canned.captureInfo.sessionStartTime = 1'700'000'000;
    EXPECT_EQ(source.GetStartTime(), 1'700'000'000u);
    EXPECT_TRUE(source.IsSessionOpen());

    rig.source.session = nullptr;
    EXPECT_EQ(source.OpenChannelSummaries(), nullptr);
    EXPECT_EQ(source.OpenInterferers(), nullptr);
    EXPECT_EQ(source.OpenBss(), nullptr);
    EXPECT_EQ(source.GetStartTime(), 0u);
    EXPECT_FALSE(source.IsSessionOpen());
    EXPECT_FALSE(source.GetClassifier(1).has_value());
    EXPECT_TRUE(source.GetDeviceCategoryName(-5).empty());
}

TEST_F(SessionDataSourceTest, ClassifierAndCategoryLookups)
{
    kestor::Classifier video;
    video.templateId = 4;
    std::u16string category = u"Video Transmitters";
    // Copies the text without a terminator, so the lookup relies on the units after it in the
    // array being zero.
    std::copy(category.begin(), category.end(), video.category);
    video.displayModulationType = 1;
    kestor::DeviceCategory full;
    // With every unit filled, a read that waited for a terminator would run past the array. The
    // name must end at NAME_UNITS instead.
    std::fill(std::begin(full.name), std::end(full.name), u'x');  // no terminator
    // Only id 4 and category -5 are given an answer; 5 and -6 below stand for ids the session does
    // not know.
    ON_CALL(rig.session, getClassifier(4)).WillByDefault(Return(&video));
    ON_CALL(rig.session, getDeviceCategoryName(-5)).WillByDefault(Return(full.name));

    const std::optional<SnmpClassifierInfo> info = source.GetClassifier(4);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->category, category);
    EXPECT_TRUE(info->showModulation);
    EXPECT_FALSE(info->displayNetwork);
    EXPECT_FALSE(source.GetClassifier(5).has_value());
    EXPECT_EQ(source.GetDeviceCategoryName(-5), std::u16string(kestor::DeviceCategory::NAME_UNITS, u'x'));
    EXPECT_TRUE(source.GetDeviceCategoryName(-6).empty());
}

// Follows one channel through the life of the copy: absent before the first update, kept after the
// manager is cleared, gone after the next update. The lookup with bit 16 set asks, for a runtime
// id of 6, about 65542, and must still find the channel.
TEST_F(SessionDataSourceTest, MonitoredChannelsAreTheCopyTheGuiThreadTook)
{
    ASSERT_TRUE(rig.Monitor());
    const std::int32_t one = rig.RuntimeIdOf(QStringLiteral("1"));
    const std::int32_t six = rig.RuntimeIdOf(QStringLiteral("6"));
    // RuntimeIdOf gives -1 for a channel it cannot find. This has to be ruled out before the casts
    // below, which would turn it into 4294967295.
    ASSERT_GT(one, 0);
    ASSERT_GT(six, 0);
    EXPECT_FALSE(source.IsMonitoredChannel(static_cast<std::uint32_t>(one))) << "nothing copied yet";

    source.UpdateMonitoredChannels(rig.manager.get());
    EXPECT_TRUE(source.IsMonitoredChannel(static_cast<std::uint32_t>(one)));
    EXPECT_TRUE(source.IsMonitoredChannel(static_cast<std::uint32_t>(six)));
    // The manager keys runtime ids by their low 16 bits.
    EXPECT_TRUE(source.IsMonitoredChannel(static_cast<std::uint32_t>(six) | 0x10000u));
    EXPECT_FALSE(source.IsMonitoredChannel(999));

    // The session ends on the GUI thread: the worker's copy stays until the next one.
    rig.manager->Clear();
    EXPECT_TRUE(source.IsMonitoredChannel(static_cast<std::uint32_t>(one)));
    source.UpdateMonitoredChannels(rig.manager.get());
    EXPECT_FALSE(source.IsMonitoredChannel(static_cast<std::uint32_t>(one)));
    // A null manager is accepted and means that no channel is monitored.
    source.UpdateMonitoredChannels(nullptr);
    EXPECT_FALSE(source.IsMonitoredChannel(static_cast<std::uint32_t>(one)));
}

// Reads and swaps overlap on two threads, and no single read has a fixed right answer, so the hits
// are summed but not checked. Only the state after the join is.
TEST_F(SessionDataSourceTest, WorkerReadsWhileTheGuiThreadSwapsTheCopy)
{
    ASSERT_TRUE(rig.Monitor());
    const auto one = static_cast<std::uint32_t>(rig.RuntimeIdOf(QStringLiteral("1")));
    std::atomic<bool> stop{false};
    std::atomic<long> seen{0};
    std::thread worker([&] {
        while (!stop.load())
            seen += source.IsMonitoredChannel(one) ? 1 : 0;
    });
    // Alternates between a full and an empty copy. The last turn, 199, is odd and leaves the empty
    // one, so the final check needs the update after the join.
    for (int i = 0; i < 200; ++i)
        source.UpdateMonitoredChannels(i % 2 == 0 ? rig.manager.get() : nullptr);
    stop = true;
    // Must be reached on every path once the worker runs, since destroying a joinable std::thread
    // ends the program; hence no ASSERT between its start and this line.
    worker.join();
    source.UpdateMonitoredChannels(rig.manager.get());
    EXPECT_TRUE(source.IsMonitoredChannel(one));
}

// The order of the summaries decides the rows, not the channel numbers or frequencies. Channel 777
// is skipped without leaving a gap: the inputs 2437, 2484, 2417 and 2427 MHz become instances 0, 1
// and 2 with 2437, 2417 and 2427.
TEST_F(SessionDataSourceTest, SnmpwalkListsTheMonitoredChannelsInTheSessionsOrder)
{
    TESTS_REQUIRE_TOOLS("snmpwalk");
    ASSERT_TRUE(rig.Monitor());
    const std::int32_t ids[] = {rig.RuntimeIdOf(QStringLiteral("6")), rig.RuntimeIdOf(QStringLiteral("2")),
                                rig.RuntimeIdOf(QStringLiteral("4"))};
    // Channel 6, a channel the console does not monitor, then channels 2 and 4.
    FakeSummaryBuffer summaries;
    summaries.records = {agent_test::Summary(ids[0], 2'437'000'000), agent_test::Summary(777, 2'484'000'000), agent_test::Summary(ids[1], 2'417'000'000),
                         agent_test::Summary(ids[2], 2'427'000'000)};
    ON_CALL(rig.session, openChannelSummaryBuffer(_)).WillByDefault(Return(&summaries));
    // The agent shares ownership of its source, so this test makes its own instead of using the
    // fixture's member.
    auto shared = std::make_shared<SnmpSessionDataSource>(rig.source);
    shared->UpdateMonitoredChannels(rig.manager.get());
    std::unique_ptr<BSnmpAgent> agent = agent_test::StartAgent(shared);
    ASSERT_NE(agent, nullptr);

    const testcommon::ToolFolder tools;
    // Numeric names and no MIB files keep the output the same on every machine, and with no
    // retries a lost answer shows as a failure.
    const testcommon::ProgramRun run = tools.Run({"snmpwalk", "-v2c", "-c", "tesvor", "-On", "-t", "1", "-r", "0", "-m", "",
                                                  "127.0.0.1:" + std::to_string(agent->GetPort()),
                                                  ".1.3.6.1.4.1.49307.1.3.1.1.2"});
    const std::string c = ".1.3.6.1.4.1.49307.1.3.1.1.2.";
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, c + "0 = INTEGER: 2437\n" + c + "1 = INTEGER: 2417\n" + c + "2 = INTEGER: 2427\n");
    // Stops the agent before the count is read, so that a feed it still holds has been closed by
    // then. One close means that the requests of the walk shared a single feed.
    agent.reset();
    EXPECT_EQ(summaries.closes, 1);
}

}  // namespace
