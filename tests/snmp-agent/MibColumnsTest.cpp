// The values of the three groups' columns, read through the agent's request path from the
// fake source's records.

#include "AgentTestSupport.h"

#include "agent/SnmpRequestHandler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace agent_test;
using namespace snmp_tag;

// The answer to one GetRequest for column.row of the channel table.
std::string ChannelCell(const ChannelSummary& summary, int column)
{
    // The summary is the only row, so its cell is always row 0 of the column.
    SnmpFakeDataSource source;
    source.SetChannelSummaries({summary});
    // The table shows monitored channels only, so the summary's own id, which a case may have
    // changed to 0x40000006, has to be listed here.
    source.SetMonitoredChannels({static_cast<std::uint32_t>(summary.channelNumber)});
    SnmpRequestHandler handler(source, {});
    const auto response = handler.Respond(kManager, Request(GET_REQUEST, {kChannel + std::to_string(column) + ".0"}));
    EXPECT_TRUE(response);
    EXPECT_EQ(response->errorStatus, 0);
    const std::string text = response ? Describe(response->varBinds.at(0)) : std::string();
    const std::string prefix = kChannel + std::to_string(column) + ".0 = ";
    // The name is cut off so that a case needs to state only type and value. An answer under
    // another name is returned whole, which makes the failed comparison show it.
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

// One change to a default summary and the cell it must produce. The setter is a plain function
// pointer, so the lambdas cannot capture anything.
struct CellCase {
    const char* what;
    void (*set)(ChannelSummary&);
    int column;
    const char* expected;
};

const CellCase kCellCases[] = {
    {"runtime id", [](ChannelSummary& s) { s.channelNumber = 0x40000006; }, 1, "Gauge32:1073741830"},
    {"2.412 GHz in MHz", [](ChannelSummary& s) { s.centerFrequencyHz = 2412000000; }, 2, "INTEGER:2412"},
    {"5.1805 GHz truncated", [](ChannelSummary& s) { s.centerFrequencyHz = 5180500000; }, 2, "INTEGER:5180"},
    {"frequency 0", [](ChannelSummary& s) { s.centerFrequencyHz = 0; }, 2, "NULL"},
    {"below 1 MHz", [](ChannelSummary& s) { s.centerFrequencyHz = 999999; }, 2, "NULL"},
    {"far beyond 32 bits of MHz", [](ChannelSummary& s) { s.centerFrequencyHz = INT64_MAX; }, 2,
     "INTEGER:2147483647"},
    {"Wi-Fi present", [](ChannelSummary& s) { s.wifiPresent = 1; }, 3, "INTEGER:1"},
    {"no Wi-Fi", [](ChannelSummary& s) { s.wifiPresent = 0; }, 3, "INTEGER:2"},
    {"duty cycle 37", [](ChannelSummary& s) { s.measuredDutyCycle = 37; }, 4, "INTEGER:37"},
    {"duty cycle 0", [](ChannelSummary& s) { s.measuredDutyCycle = 0; }, 4, "NULL"},
    {"trusted power -45.7", [](ChannelSummary& s) { s.inNetworkApPower = -45.7f; }, 5, "INTEGER:-45"},
    {"trusted power -0.9 truncates to 0", [](ChannelSummary& s) { s.inNetworkApPower = -0.9f; }, 5, "NULL"},
    {"no trusted BSS", [](ChannelSummary& s) { s.inNetworkApPower = 0.0f; }, 5, "NULL"},
    {"interference at the floor", [](ChannelSummary& s) { s.maxInterferencePower = -93.0f; }, 6, "NULL"},
    {"interference -92.0", [](ChannelSummary& s) { s.maxInterferencePower = -92.0f; }, 6, "INTEGER:-92"},
    {"interference -91.5", [](ChannelSummary& s) { s.maxInterferencePower = -91.5f; }, 6, "INTEGER:-91"},
    {"interference not a number", [](ChannelSummary& s) { s.maxInterferencePower = NAN; }, 6, "NULL"},
    {"SNR without trusted APs", [](ChannelSummary& s) { s.signalMargin = 30.0f; }, 7, "NULL"},
    {"SNR 23.9 with one trusted AP",
     [](ChannelSummary& s) {
         // The margin counts only when a trusted AP is there: the case before sets 30.0 without
         // one and gets NULL.
         s.inNetworkApCount = 1;
         s.signalMargin = 23.9f;
     },
     7, "INTEGER:23"},
    {"trusted APs 0", [](ChannelSummary&) {}, 8, "INTEGER:0"},
    {"trusted APs", [](ChannelSummary& s) { s.inNetworkApCount = 3; }, 8, "INTEGER:3"},
    {"known APs", [](ChannelSummary& s) { s.knownApCount = 4; }, 9, "INTEGER:4"},
    {"unknown APs", [](ChannelSummary& s) { s.otherApCount = 5; }, 10, "INTEGER:5"},
    {"interferers", [](ChannelSummary& s) { s.interfererCount = 6; }, 11, "INTEGER:6"},
    {"ad hoc", [](ChannelSummary& s) { s.adHocBssCount = 7; }, 12, "INTEGER:7"},
    {"overlapping", [](ChannelSummary& s) { s.overlappingBssCount = 8; }, 13, "INTEGER:8"},
};

TEST(SnmpMibColumns, ChannelCellsFollowTheirSummaryField)
{
    for (const CellCase& cell : kCellCases) {
        // Built anew for each case, so that one setter's change cannot reach the next.
        ChannelSummary summary = Summary(1, 2412000000);
        cell.set(summary);
        EXPECT_EQ(ChannelCell(summary, cell.column), cell.expected) << cell.what;
    }
}

TEST(SnmpMibColumns, ChannelTableHoldsTheMonitoredChannelsInSessionOrder)
{
    SnmpFakeDataSource source;
    FillChannels(source);
    SnmpRequestHandler handler(source, {});
    // Channel 9 has a summary but is not monitored, so it takes no row, and 11 moves up to row 2.
    // Three rows answer three of the four repetitions; the fourth runs on to the first cell of
    // column 2.
    const auto response = handler.Respond(kManager, Request(GET_BULK_REQUEST, {kChannel + "1"}, 0, 4));
    ASSERT_TRUE(response);
    EXPECT_EQ(Describe(*response), (std::vector<std::string>{
                                       kChannel + "1.0 = Gauge32:1",
                                       kChannel + "1.1 = Gauge32:6",
                                       kChannel + "1.2 = Gauge32:11",
                                       kChannel + "2.0 = INTEGER:2412",
                                   }));
}

TEST(SnmpMibColumns, InterfererTableAnswersTheLowWordOfActiveDevicesOnly)
{
    SnmpFakeDataSource source;
    Interferer highWordFive;
    highWordFive.instanceId = 0x05000007;  // unique id 0x00000005'00000700
    highWordFive.active = 1;
    ASSERT_EQ(highWordFive.uniqueId(), 0x0000000500000700u);
    // The ended device comes first to show that it takes no row number: the next record is row 0.
    // Its low word 0x700 reads 1792, without the 5 of the high word, and id 2 reads 0x200, or 512.
    source.SetInterferers({ActiveInterferer(1, false), highWordFive, ActiveInterferer(2)});
    SnmpRequestHandler handler(source, {});

    // Two rows use two of the three repetitions, so the last one shows the step into column 2.
    const auto ids = handler.Respond(kManager, Request(GET_BULK_REQUEST, {kInterferer + "1"}, 0, 3));
    ASSERT_TRUE(ids);
    EXPECT_EQ(Describe(*ids), (std::vector<std::string>{
                                  kInterferer + "1.0 = Gauge32:1792",
                                  kInterferer + "1.1 = Gauge32:512",
                                  kInterferer + "2.0 = NULL",
                              }));

    // Every other column has a declared type but answers NULL.
    std::vector<std::string> names;
    for (int column = 2; column <= 18; ++column)
        names.push_back(kInterferer + std::to_string(column) + ".0");
    // These columns have one more arc before the row, as in 19.1.0. They add 4 * 4 = 16 names to
    // the 17 of columns 2 to 18, which makes the 33 bindings expected below.
    for (int column = 19; column <= 22; ++column)
        for (int sub = 1; sub <= 4; ++sub)
            names.push_back(kInterferer + std::to_string(column) + "." + std::to_string(sub) + ".0");
    const auto others = handler.Respond(kManager, Request(GET_REQUEST, names));
    ASSERT_TRUE(others);
    ASSERT_EQ(others->errorStatus, 0);
    ASSERT_EQ(others->varBinds.size(), 33u);
    // Answers must come back in the order of the names asked, since they are compared by position.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Describe(others->varBinds[i]), names[i] + " = NULL");
}

TEST(SnmpMibColumns, StartTimeIsReadAtEachRequestWithoutASnapshot)
{
    SnmpFakeDataSource source;
    // Above the signed 32-bit range, so a value that passed through a signed integer would come
    // back negative.
    source.SetStartTime(0xFFFFFFF0);
    // The start time must be answered even while the source refuses its feeds; the zero copies
    // checked at the end show that no table data was taken for it.
    source.SetRefuseFeeds(true);
    SnmpRequestHandler handler(source, {});
    const auto first = handler.Respond(kManager, Request(GET_REQUEST, {kStartTime + ".0"}));
    ASSERT_TRUE(first);
    // The request names instance .0, but the answer carries the object's name without it.
    EXPECT_EQ(Describe(*first), std::vector<std::string>{kStartTime + " = Gauge32:4294967280"});
    // The same handler is asked again, so a start time remembered from the first request would
    // show here.
    source.SetStartTime(1700000000);
    // GetNext from the group's node, which has no value itself, must arrive at the start time.
    const auto second = handler.Respond(kManager, Request(GET_NEXT_REQUEST, {"1.3.6.1.4.1.49307.1.2"}));
    ASSERT_TRUE(second);
    EXPECT_EQ(Describe(*second), std::vector<std::string>{kStartTime + " = Gauge32:1700000000"});
    EXPECT_EQ(source.Copies(), 0);
}

}  // namespace
