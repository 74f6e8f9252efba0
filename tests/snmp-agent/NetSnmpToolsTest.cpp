// The agent on loopback against net-snmp's command-line managers.

#include "AgentPeers.h"
#include "AgentTestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace agent_test;

class SnmpAgentTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolPresent("snmpget") || !ToolPresent("snmpbulkwalk"))
            GTEST_SKIP() << "net-snmp's programs are not installed";
        FillChannels(*m_source);
        Interferer seven;
        seven.instanceId = 0x05000007;
        seven.active = 1;
        m_source->SetInterferers({seven});
        m_source->SetStartTime(1700000000);
        m_agent = StartAgent(m_source);
        ASSERT_NE(m_agent, nullptr);
    }

    // The tool's output for the fixed options and arguments given.
    ToolRun Run(const std::string& tool, const std::string& arguments, const std::string& community = "tesvor",
                const std::string& version = "2c")
    {
        return RunTool(tool + " -v" + version + " -c " + community + " -On -t 1 -r 0 -m '' 127.0.0.1:" +
                       std::to_string(m_agent->GetPort()) + " " + arguments);
    }

    std::shared_ptr<SnmpFakeDataSource> m_source = std::make_shared<SnmpFakeDataSource>();
    std::unique_ptr<BSnmpAgent> m_agent;
};

struct ToolCase {
    const char* tool;
    std::string arguments;
    int status;
    std::string output;
};

TEST_F(SnmpAgentTools, ManagersReadTheTables)
{
    const std::string c = ".1.3.6.1.4.1.49307.1.3.1.1.";
    const std::string i = ".1.3.6.1.4.1.49307.1.4.1.1.";
    const std::string pastEnd = " = No more variables left in this MIB View (It is past the end of the MIB tree)\n";
    const ToolCase cases[] = {
        {"snmpget", c + "2.0", 0, c + "2.0 = INTEGER: 2412\n"},
        {"snmpget", ".1.3.6.1.4.1.49307.1.2.1.0", 0, ".1.3.6.1.4.1.49307.1.2.1 = Gauge32: 1700000000\n"},
        {"snmpgetnext", c + "2", 0, c + "2.0 = INTEGER: 2412\n"},
        {"snmpwalk", c + "2", 0,
         c + "2.0 = INTEGER: 2412\n" + c + "2.1 = INTEGER: 2437\n" + c + "2.2 = INTEGER: 2462\n" + c + "2.3" + pastEnd},
        {"snmpwalk", ".1.3.6.1.4.1.49307.1.3.1", 0, "End of MIB\n"},
        {"snmpbulkget", "-Cn0 -Cr3 " + c + "1 " + c + "2", 0,
         c + "1.0 = Gauge32: 1\n" + c + "2.0 = INTEGER: 2412\n" + c + "1.1 = Gauge32: 6\n" + c +
             "2.1 = INTEGER: 2437\n" + c + "1.2 = Gauge32: 11\n" + c + "2.2 = INTEGER: 2462\n"},
        {"snmpbulkget", "-Cn1 -Cr3 " + c + "1 " + c + "2", 0,
         c + "1.0 = Gauge32: 1\n" + c + "2.0 = INTEGER: 2412\n" + c + "2.1 = INTEGER: 2437\n" + c +
             "2.2 = INTEGER: 2462\n"},
        {"snmpbulkwalk", c + "2", 0,
         c + "2.0 = INTEGER: 2412\n" + c + "2.1 = INTEGER: 2437\n" + c + "2.2 = INTEGER: 2462\n" + c + "2.3" + pastEnd},
        {"snmpget", i + "1.0 " + i + "2.0", 0, i + "1.0 = Gauge32: 1792\n" + i + "2.0 = NULL\n"},
        {"snmpset", c + "2.0 i 5", 2, "Error in packet.\nReason: notWritable (That object does not support modification)\n"},
    };
    for (const ToolCase& t : cases) {
        const ToolRun run = Run(t.tool, t.arguments);
        EXPECT_EQ(run.status, t.status) << t.tool << " " << t.arguments;
        EXPECT_EQ(run.output, t.output) << t.tool << " " << t.arguments;
    }
}

TEST_F(SnmpAgentTools, WrongCommunityAndSnmpV1GetNoAnswer)
{
    const std::string noResponse = "Timeout: No Response from 127.0.0.1:" + std::to_string(m_agent->GetPort()) + ".\n";
    auto wrong = std::async(std::launch::async, [&] { return Run("snmpget", ".1.3.6.1.4.1.49307.1.2.1.0", "public"); });
    auto v1 = std::async(std::launch::async, [&] { return Run("snmpget", ".1.3.6.1.4.1.49307.1.2.1.0", "tesvor", "1"); });
    const ToolRun wrongRun = wrong.get();
    const ToolRun v1Run = v1.get();
    EXPECT_EQ(wrongRun.status, 1);
    EXPECT_EQ(wrongRun.output, noResponse);
    EXPECT_EQ(v1Run.status, 1);
    EXPECT_EQ(v1Run.output, noResponse);
}

}  // namespace
