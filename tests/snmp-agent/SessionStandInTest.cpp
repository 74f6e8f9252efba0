// The agent over the session data source on a real live session against the sensor stand-in:
// the channel table lists the channels the console monitors, in the session's order, and one
// command walks the whole tree.

#include "common/TestRun.h"
#include "AgentPeers.h"

#include "agent/SnmpSessionDataSource.h"
#include "bbc/BBCManager.h"
#include "common/ConsoleStandInSession.h"
#include "common/ToolFolder.h"
#include "engine/SnmpOid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path kDefinitions =
    std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin" / "rfDefinitions" / "Definitions.bbc.all";

class SnmpSessionStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESTS_REQUIRE_TOOLS("snmpwalk", "snmpbulkwalk");
        live = std::make_unique<testcommon::ConsoleStandInSession>();
    }

    // The session's summaries, once it has one for every channel the manager monitors.
    std::vector<ChannelSummary> SummariesOfEveryChannel(const BBCManager& manager)
    {
        BKestorPtr holder;
        std::vector<ChannelSummary> summaries;
        const bool complete = testcommon::eventually([&] {
            ChannelSummaryBuffer* buffer = holder->openChannelSummaryBuffer(nullptr);
            if (!buffer)
                return false;
            summaries.assign(static_cast<std::size_t>(buffer->getChannelSummaryCount()), ChannelSummary());
            summaries.resize(static_cast<std::size_t>(
                buffer->cpyChannelSummaries(summaries.data(), static_cast<int>(summaries.size()))));
            buffer->close();
            return static_cast<int>(summaries.size()) >= manager.GetMonitoredChannelCount();
        });
        EXPECT_TRUE(complete) << summaries.size() << " summaries for " << manager.GetMonitoredChannelCount()
                              << " channels";
        return summaries;
    }

    std::unique_ptr<testcommon::ConsoleStandInSession> live;
    testcommon::ToolFolder tools;
};

// The values of a walk's output lines ("OID = INTEGER: v"), up to its end line.
std::vector<std::string> WalkValues(const std::string& output)
{
    std::vector<std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t mark = line.find(" = INTEGER: ");
        if (mark != std::string::npos)
            values.push_back(line.substr(mark + 12));
    }
    return values;
}

// A walk of the whole tree: every name greater than the one before, the session object, then
// every column of a table with the same rows (one snapshot per walk).
void ExpectWholeTree(const std::string& output, std::size_t channelRows)
{
    std::map<std::string, std::size_t> perColumn;
    std::vector<std::uint32_t> previous;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with("(It is past the end of the MIB tree)"))
            continue;  // the end of the agent's objects, under the last name asked
        const std::string name = line.substr(1, line.find(' ') - 1);
        SnmpOidArcs arcs;
        ASSERT_TRUE(ParseOidText(name, arcs)) << line;
        const std::vector<std::uint32_t> current(arcs.arcs.begin(),
                                                 arcs.arcs.begin() + static_cast<std::ptrdiff_t>(arcs.count));
        EXPECT_LT(previous, current) << line;
        previous = current;
        ++perColumn[name.substr(0, name.rfind('.'))];
    }
    EXPECT_EQ(perColumn["1.3.6.1.4.1.49307.1.2"], 1u) << output;
    const std::string channelColumn = "1.3.6.1.4.1.49307.1.3.1.1.";
    const std::string interfererColumn = "1.3.6.1.4.1.49307.1.4.1.1.";
    const std::size_t interfererRows = perColumn[interfererColumn + "1"];
    std::size_t channelColumns = 0, interfererColumns = 0;
    for (const auto& [column, rows] : perColumn) {
        if (column.starts_with(channelColumn)) {
            EXPECT_EQ(rows, channelRows) << column;
            ++channelColumns;
        } else if (column.starts_with(interfererColumn) && rows > 0) {
            EXPECT_EQ(rows, interfererRows) << column;
            ++interfererColumns;
        }
    }
    EXPECT_EQ(channelColumns, 13u) << output;
    EXPECT_EQ(interfererColumns, interfererRows == 0 ? 0u : 34u) << output;
}

TEST_F(SnmpSessionStandIn, ManagersWalkTheChannelsAndTheWholeTreeOfALiveSession)
{
    ASSERT_TRUE(live->Open());
    BBCSettings settings;
    BBCManager manager(settings, BBCSessionSource::Holder(), [] { return false; }, kDefinitions);
    ASSERT_TRUE(manager.SetupMonitoring(false));
    ASSERT_GT(manager.GetMonitoredChannelCount(), 0);
    const std::vector<ChannelSummary> summaries = SummariesOfEveryChannel(manager);
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> expected;
    for (const ChannelSummary& summary : summaries) {
        BBCChannelizationID id;
        if (manager.GetChannelIdByRuntimeId(static_cast<std::uint16_t>(summary.channelNumber), id) &&
            manager.IsMonitored(id))
            expected.push_back(std::to_string(summary.centerFrequencyHz / 1'000'000));
    }
    ASSERT_EQ(static_cast<int>(expected.size()), manager.GetMonitoredChannelCount());

    auto source = std::make_shared<SnmpSessionDataSource>();
    source->UpdateMonitoredChannels(&manager);
    std::unique_ptr<BSnmpAgent> agent = agent_test::StartAgent(source);
    ASSERT_NE(agent, nullptr);
    const auto walk = [&](const char* tool, const char* name) {
        return tools.Run({tool, "-v2c", "-c", "tesvor", "-On", "-t", "2", "-r", "0", "-m", "",
                          "127.0.0.1:" + std::to_string(agent->GetPort()), name});
    };
    const testcommon::ProgramRun run = walk("snmpwalk", ".1.3.6.1.4.1.49307.1.3.1.1.2");
    // The whole tree from the enterprise: every object once, in increasing order, to its end.
    const testcommon::ProgramRun tree = walk("snmpbulkwalk", ".1.3.6.1.4.1.49307");
    const testcommon::ProgramRun oneByOne = walk("snmpwalk", ".1.3.6.1.4.1.49307");
    agent.reset();
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> walked = WalkValues(run.output);
    EXPECT_EQ(walked, expected) << run.output;
    for (const testcommon::ProgramRun* whole : {&tree, &oneByOne}) {
        EXPECT_EQ(whole->status, 0) << whole->errors;
        EXPECT_EQ(whole->errors.find("not increasing"), std::string::npos) << whole->errors;
        ExpectWholeTree(whole->output, expected.size());
    }
    // Channel 1 of the default 2.4 GHz plan is listed; channel 13, which the session monitors and
    // summarises but the plan leaves out, is not.
    const auto summarised = [&](std::int64_t hz) {
        return std::any_of(summaries.begin(), summaries.end(),
                           [&](const ChannelSummary& s) { return s.centerFrequencyHz == hz; });
    };
    EXPECT_TRUE(summarised(2'472'000'000));
    EXPECT_NE(std::find(walked.begin(), walked.end(), "2412"), walked.end());
    EXPECT_EQ(std::find(walked.begin(), walked.end(), "2472"), walked.end());
}

// A collector that keeps its socket and polls every second: the values it reads follow the
// stand-in's scene, and a whole-tree walk meanwhile stays ordered and ends.
TEST_F(SnmpSessionStandIn, APollerOnOneSocketSeesTheSessionsValuesChange)
{
    // Transmitters that come and go every few seconds.
    brevind::Options options;
    options.churnSecs = 4;
    live.reset();
    live = std::make_unique<testcommon::ConsoleStandInSession>(options);
    ASSERT_TRUE(live->Open());
    BBCSettings settings;
    BBCManager manager(settings, BBCSessionSource::Holder(), [] { return false; }, kDefinitions);
    ASSERT_TRUE(manager.SetupMonitoring(false));
    SummariesOfEveryChannel(manager);
    ASSERT_FALSE(HasFailure());
    const auto channels = static_cast<std::size_t>(manager.GetMonitoredChannelCount());
    auto source = std::make_shared<SnmpSessionDataSource>();
    source->UpdateMonitoredChannels(&manager);
    std::unique_ptr<BSnmpAgent> agent = agent_test::StartAgent(source);
    ASSERT_NE(agent, nullptr);
    const std::string address = "127.0.0.1:" + std::to_string(agent->GetPort());

    // Every channel's interferer power and count (which follow the scene's interferers as they
    // come and go), from one client port.
    std::vector<std::string> poll = {"snmpget", "-v2c", "-c", "tesvor", "-On", "-t", "2", "-r", "0", "-m", "",
                                     "--clientaddr=127.0.0.1:" + std::to_string(agent_test::FreeUdpPort()),
                                     "--clientaddrUsesPort=yes", address};
    for (std::size_t row = 0; row < channels && row < 8; ++row) {
        for (const char* column : {"6", "11"})
            poll.push_back(".1.3.6.1.4.1.49307.1.3.1.1." + std::string(column) + "." + std::to_string(row));
    }
    std::vector<std::string> readings;
    std::optional<testcommon::ProgramRun> tree;
    for (int second = 0; second < 20; ++second) {
        const testcommon::ProgramRun run = tools.Run(poll);
        ASSERT_EQ(run.status, 0) << run.errors;
        readings.push_back(run.output);
        if (second == 2)
            tree = tools.Run({"snmpbulkwalk", "-v2c", "-c", "tesvor", "-On", "-t", "2", "-r", "0", "-m", "", address,
                              ".1.3.6.1.4.1.49307"});
        if (tree && readings.back() != readings.front())
            break;
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the collector's period
    }
    agent.reset();
    EXPECT_NE(readings.back(), readings.front()) << readings.size() << " polls, all:\n" << readings.front();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->status, 0) << tree->errors;
    EXPECT_EQ(tree->errors.find("not increasing"), std::string::npos) << tree->errors;
    ExpectWholeTree(tree->output, channels);
}

}  // namespace
