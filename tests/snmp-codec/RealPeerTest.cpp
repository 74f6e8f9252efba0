// The engine against net-snmp's command-line manager: its requests decode, our responses are
// understood.

#include "common/TestRun.h"
#include "SnmpTestSupport.h"

#include "common/ToolFolder.h"
#include "engine/SnmpTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace snmp_test;
using namespace std::chrono_literals;

// Plays the agent to net-snmp's command-line tools over loopback. A test starts the tool on
// another thread with runAsync, serves its single request on its own thread with answer, and only
// then collects the tool's output. The request that answer returns shows how the engine decodes a
// real manager's bytes, and the output shows how that manager reads the engine's response. The
// answer must go out while the tool is still waiting, so calling get() on the future before answer
// would only see the tool time out.
class SnmpRealPeer : public ::testing::Test {
protected:
    void SetUp() override {
        TESTS_REQUIRE_TOOLS("snmpget", "snmpbulkget");
        transport_.SetBindAddress(LOOPBACK);
        // Port 0 lets the system choose a free port, so test runs side by side do not collide.
        // Bind has to come before Start, and a result of 0 means that no port was bound.
        port_ = transport_.Bind(0, true);
        ASSERT_NE(port_, 0);
        transport_.Start();
    }

    // Answers the next request with a Response carrying the request's names and the value given.
    SnmpPdu answer(const std::function<void(SnmpVarBind&)>& setValue) {
        SnmpPdu request;
        SnmpIpAddress from{};
        std::uint16_t fromPort = 0;
        EXPECT_TRUE(transport_.ReceivePdu(request, nullptr, &from, &fromPort, 5s));
        // Copying the request keeps its request id, community and version. The manager matches a
        // response to its request by the id and would ignore one with another.
        SnmpPdu response = request;
        response.pduType = snmp_tag::RESPONSE;
        // In a GetBulkRequest these two fields carry non-repeaters and max-repetitions. Left as
        // copied, they would reach the manager as an error status and index.
        response.errorStatus = 0;
        response.errorIndex = 0;
        for (SnmpVarBind& b : response.varBinds)
            setValue(b);
        EXPECT_TRUE(transport_.SendPdu(port_, from, fromPort, response));
        return request;
    }

    std::string target() const { return "127.0.0.1:" + std::to_string(port_); }

    // Runs a manager of net-snmp's against the test's port, with its folders in the test's own:
    // the tool, its fixed options, then the further options and names given.
    std::future<testcommon::ProgramRun> runAsync(const char* tool, std::initializer_list<std::string> rest) {
        // With -r 0 the tool sends its request once and with -t 2 it waits two seconds, so one
        // call of answer serves one run. -On prints names as numbers, the form the expected texts
        // use.
        std::vector<std::string> line{tool, "-v2c", "-m", "", "-On", "-t", "2", "-r", "0", "-c", "public", target()};
        line.insert(line.end(), rest);
        // The command line is moved into the task, since the task outlives this call. The
        // destructor of a future from std::async waits for its task, so a test that ends early
        // still lets the tool finish before tools_ is destroyed.
        return std::async(std::launch::async, [this, line = std::move(line)] { return tools_.Run(line); });
    }

    testcommon::ToolFolder tools_;

    SnmpTransport transport_;
    std::uint16_t port_ = 0;
};

TEST_F(SnmpRealPeer, SnmpgetReadsTimeTicks) {
    std::future<testcommon::ProgramRun> peer = runAsync("snmpget", {"1.3.6.1.2.1.1.3.0"});
    // TimeTicks count hundredths of a second, so the manager shows 42 as 0:00:00.42.
    const SnmpPdu request = answer([](SnmpVarBind& b) { b.SetUnsigned32(snmp_tag::TIME_TICKS, 42); });
    EXPECT_EQ(request.version, SNMP_VERSION_2C);
    EXPECT_EQ(request.community, "public");
    EXPECT_EQ(request.pduType, snmp_tag::GET_REQUEST);
    ASSERT_EQ(request.varBinds.size(), 1u);
    EXPECT_EQ(request.varBinds[0].name(), "1.3.6.1.2.1.1.3.0");
    EXPECT_EQ(request.varBinds[0].type(), snmp_tag::NULL_VALUE);

    const testcommon::ProgramRun run = peer.get();
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find(".1.3.6.1.2.1.1.3.0 = Timeticks: (42) 0:00:00.42"), std::string::npos)
        << run.output << run.errors;
}

TEST_F(SnmpRealPeer, SnmpbulkgetCarriesRepetitionsInTheErrorFields) {
    std::future<testcommon::ProgramRun> peer =
        runAsync("snmpbulkget", {"-Cn1", "-Cr2", "1.3.6.1.2.1.1.3.0", "1.3.6.1.4.1.49307.1.4.1"});
    // One non-repeater and two repetitions of the other name would allow 1 + 2 * 1 = 3 bindings.
    // The answer carries two, one for each name asked, and the manager accepts the shorter
    // response.
    const SnmpPdu request = answer([](SnmpVarBind& b) { b.SetOctetString("bulk"); });
    EXPECT_EQ(request.pduType, snmp_tag::GET_BULK_REQUEST);
    EXPECT_EQ(request.errorStatus, 1);  // non-repeaters
    EXPECT_EQ(request.errorIndex, 2);   // max-repetitions
    ASSERT_EQ(request.varBinds.size(), 2u);
    EXPECT_EQ(request.varBinds[1].name(), "1.3.6.1.4.1.49307.1.4.1");

    const testcommon::ProgramRun run = peer.get();
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find(".1.3.6.1.4.1.49307.1.4.1 = STRING: \"bulk\""), std::string::npos)
        << run.output << run.errors;
}

// The name asked for is the same each time and only the type of the answer changes. For the
// 200-octet string just the start of the printed text is compared.
TEST_F(SnmpRealPeer, SnmpgetReadsEveryValueType) {
    // One request per type, so each answer is read back through the manager's own decoder.
    const struct {
        std::function<void(SnmpVarBind&)> set;
        const char* expected;
    } cases[] = {
        {[](SnmpVarBind& b) { b.SetInteger(-129); }, "INTEGER: -129"},
        {[](SnmpVarBind& b) { b.SetUnsigned32(snmp_tag::GAUGE32, 0xFFFFFFFF); }, "Gauge32: 4294967295"},
        {[](SnmpVarBind& b) { b.SetUnsigned32(snmp_tag::COUNTER32, 128); }, "Counter32: 128"},
        {[](SnmpVarBind& b) { b.SetCounter64(0x8000000000000000ull); }, "Counter64: 9223372036854775808"},
        {[](SnmpVarBind& b) { b.SetIpAddress({10, 20, 30, 40}); }, "IpAddress: 10.20.30.40"},
        {[](SnmpVarBind& b) { b.SetOid("1.3.6.1.4.1.49307.1"); }, "OID: .1.3.6.1.4.1.49307.1"},
        {[](SnmpVarBind& b) { b.SetOctetString(std::string(200, 'q')); }, "STRING: \"qqqq"},
        {[](SnmpVarBind& b) { b.SetNullValue(snmp_tag::NO_SUCH_INSTANCE); }, "No Such Instance"},
    };
    for (const auto& c : cases) {
        std::future<testcommon::ProgramRun> peer = runAsync("snmpget", {"1.3.6.1.2.1.1.3.0"});
        answer(c.set);
        const testcommon::ProgramRun run = peer.get();
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.expected << " in " << run.output << run.errors;
    }
}

}  // namespace
