// The agent's answers to decoded requests: which requests are answered, the error statuses and
// indexes, and the bindings of Get, GetNext and GetBulk over the fake source.

#include "AgentTestSupport.h"

#include "agent/SnmpRequestHandler.h"
#include "engine/SnmpCodec.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace agent_test;
using namespace snmp_tag;

// Passes decoded request PDUs straight to the request handler and compares the PDU it returns, so
// no socket takes part. The fixture fills a fake source with three channel rows (ids 1, 6 and 11)
// and two interferers; the handler reads that source when asked, so a test may replace the tables
// after the handler is built. An empty optional from the handler means that the request gets no
// answer. Encoding is a separate step: Respond does not measure its reply in bytes, and
// EncodeResponse applies the datagram limit afterwards.
class SnmpRequestHandlerTest : public TraceLogFixture {
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the base set-up has to be called by hand,
        // before anything is put into the source.
        TraceLogFixture::SetUp();
        // Instances count from 0 in the order of these rows: column 2 reads 2412, 2437 and 2462 at
        // instances 0, 1 and 2, and instance 3 is already past the end.
        FillChannels(m_source);
        m_source.SetInterferers({ActiveInterferer(1), ActiveInterferer(2)});
        m_source.SetStartTime(1700000000);
    }

    std::optional<SnmpPdu> Respond(const SnmpPdu& request) { return m_handler.Respond(kManager, request); }

    SnmpFakeDataSource m_source;
    // Must stay declared after m_source, because members are built in declaration order. The read
    // community comes first and the write community second; they are equal here, so a Get and a
    // Set both pass the community check and the tests see the answer behind it.
    SnmpRequestHandler m_handler{m_source, {"tesvor", "tesvor"}};
};

// One request with its expected answer. The bindings are written as Describe prints them, "name =
// type:value", and are compared only when errorStatus is 0.
struct AnswerCase {
    const char* what;
    SnmpPdu request;
    std::int32_t errorStatus;
    std::int32_t errorIndex;
    std::vector<std::string> bindings;  // empty: the request's own bindings come back
};

// Errors come back with status 2 (noSuchName) and a 1-based index of the offending binding, or
// index 0 when there is no binding to blame. Running past the end of the data is no error: the
// binding carries endOfMibView and the status stays 0.
TEST_F(SnmpRequestHandlerTest, AnswersFollowTheGroupsAndRows)
{
    // Each turn adds 8 characters, so the name ends between 300 and 307 long. It begins like a
    // channel column and is refused as an unknown name at its own index, 2.
    std::string tooLong = kChannel + "99";
    while (tooLong.size() < 300)
        tooLong += ".1234567";
    // Some cases guard number edges. Instance 2147483648 would turn negative in a signed 32-bit
    // row number, and adding 1 to 4294967295 would wrap to 0 and give 2.0 again instead of moving
    // on to 3.0. In the mixed Get the first binding sets the group; bindings 2 and 3 lie outside
    // it and the later one is reported, hence index 3. In GetBulk the two numbers after the names
    // are the non-repeaters and the repetitions: 1 and 2 over two columns give one binding for the
    // first and two for the second.
    const AnswerCase cases[] = {
        {"Get of the first row names the same instance", Request(GET_REQUEST, {kChannel + "2.0"}), 0, 0,
         {kChannel + "2.0 = INTEGER:2412"}},
        {"GetNext of a bare column reads row 0", Request(GET_NEXT_REQUEST, {kChannel + "2"}), 0, 0,
         {kChannel + "2.0 = INTEGER:2412"}},
        {"GetNext of row 0 reads row 1", Request(GET_NEXT_REQUEST, {kChannel + "2.0"}), 0, 0,
         {kChannel + "2.1 = INTEGER:2437"}},
        {"GetNext past the last row goes on to the next column", Request(GET_NEXT_REQUEST, {kChannel + "2.2"}), 0, 0,
         {kChannel + "3.0 = INTEGER:2"}},
        {"Get past the last row", Request(GET_REQUEST, {kChannel + "2.3"}), 0, 0,
         {kChannel + "2.3 = endOfMibView"}},
        {"instance 2^31 is past the last row", Request(GET_REQUEST, {kChannel + "2.2147483648"}), 0, 0,
         {kChannel + "2.2147483648 = endOfMibView"}},
        {"GetNext of the largest instance", Request(GET_NEXT_REQUEST, {kChannel + "2.4294967295"}), 0, 0,
         {kChannel + "3.0 = INTEGER:2"}},
        {"GetNext of the table itself", Request(GET_NEXT_REQUEST, {"1.3.6.1.4.1.49307.1.3.1"}), 0, 0,
         {kChannel + "1.0 = Gauge32:1"}},
        {"GetNext of the enterprise", Request(GET_NEXT_REQUEST, {"1.3.6.1.4.1.49307"}), 0, 0,
         {kStartTime + " = Gauge32:1700000000"}},
        {"GetNext of a name before the tree", Request(GET_NEXT_REQUEST, {"1.3.6.1.2.1.1.3.0"}), 0, 0,
         {kStartTime + " = Gauge32:1700000000"}},
        {"GetNext past the tree", Request(GET_NEXT_REQUEST, {"1.3.6.1.4.1.49307.2"}), 0, 0,
         {"1.3.6.1.4.1.49307.2 = endOfMibView"}},
        {"GetNext of bindings in two groups", Request(GET_NEXT_REQUEST, {kChannel + "2.0", kInterferer + "1.0"}), 0, 0,
         {kChannel + "2.1 = INTEGER:2437", kInterferer + "1.1 = Gauge32:512"}},
        {"Get outside every group", Request(GET_REQUEST, {"1.3.6.1.2.1.1.3.0"}), 2, 1, {}},
        {"Get in the trap sub-tree", Request(GET_REQUEST, {"1.3.6.1.4.1.49307.1.1.1.0"}), 2, 1, {}},
        {"no bindings", Request(GET_REQUEST, std::vector<std::string>{}), 2, 0, {}},
        {"no bindings to GetNext", Request(GET_NEXT_REQUEST, std::vector<std::string>{}), 2, 0, {}},
        {"Get of mixed groups: the last stranger counts",
         Request(GET_REQUEST, {kChannel + "2.0", kInterferer + "1.0", kInterferer + "1.1", kChannel + "1.0"}), 2, 3,
         {}},
        {"Get of a name that is no column of the group", Request(GET_REQUEST, {kChannel + "2.0", kChannel + "14.0"}),
         2, 2, {}},
        {"a 300-character name under a group", Request(GET_REQUEST, {kChannel + "1.0", tooLong}), 2, 2, {}},
        {"scalar by its instance", Request(GET_REQUEST, {kStartTime + ".0"}), 0, 0,
         {kStartTime + " = Gauge32:1700000000"}},
        {"GetNext of the scalar's instance", Request(GET_NEXT_REQUEST, {kStartTime + ".0"}), 0, 0,
         {kChannel + "1.0 = Gauge32:1"}},
        {"GetBulk of two columns goes row by row",
         Request(GET_BULK_REQUEST, {kChannel + "1", kChannel + "2"}, 0, 3), 0, 0,
         {kChannel + "1.0 = Gauge32:1", kChannel + "2.0 = INTEGER:2412", kChannel + "1.1 = Gauge32:6",
          kChannel + "2.1 = INTEGER:2437", kChannel + "1.2 = Gauge32:11", kChannel + "2.2 = INTEGER:2462"}},
        {"GetBulk runs from one table into the next", Request(GET_BULK_REQUEST, {kChannel + "13.1"}, 0, 3), 0, 0,
         {kChannel + "13.2 = INTEGER:0", kInterferer + "1.0 = Gauge32:256", kInterferer + "1.1 = Gauge32:512"}},
        {"GetBulk ends after the pass that ran past the last object",
         Request(GET_BULK_REQUEST, {kInterferer + "22.4.0"}, 0, 10), 0, 0,
         {kInterferer + "22.4.1 = NULL", kInterferer + "22.4.1 = endOfMibView"}},
        {"a repeater past the end repeats its name while another goes on",
         Request(GET_BULK_REQUEST, {kInterferer + "22.4.1", kChannel + "1"}, 0, 3), 0, 0,
         {kInterferer + "22.4.1 = endOfMibView", kChannel + "1.0 = Gauge32:1", kInterferer + "22.4.1 = endOfMibView",
          kChannel + "1.1 = Gauge32:6", kInterferer + "22.4.1 = endOfMibView", kChannel + "1.2 = Gauge32:11"}},
        {"GetBulk answers its non-repeater once",
         Request(GET_BULK_REQUEST, {kChannel + "1", kChannel + "2"}, 1, 2), 0, 0,
         {kChannel + "1.0 = Gauge32:1", kChannel + "2.0 = INTEGER:2412", kChannel + "2.1 = INTEGER:2437"}},
        {"a non-repeater past the end does not end the repeats",
         Request(GET_BULK_REQUEST, {kInterferer + "22.4.1", kChannel + "2"}, 1, 2), 0, 0,
         {kInterferer + "22.4.1 = endOfMibView", kChannel + "2.0 = INTEGER:2412", kChannel + "2.1 = INTEGER:2437"}},
        {"only non-repeaters", Request(GET_BULK_REQUEST, {kChannel + "1"}, 5, 4), 0, 0,
         {kChannel + "1.0 = Gauge32:1"}},
        {"negative bulk fields count as none", Request(GET_BULK_REQUEST, {kChannel + "1"}, -3, -3), 0, 0,
         {kChannel + "1.0 = Gauge32:1"}},
        {"repeats come only from GetBulk", Request(GET_NEXT_REQUEST, {kChannel + "1"}, 0, 3), 0, 0,
         {kChannel + "1.0 = Gauge32:1"}},
        {"SetRequest is not writable", Request(SET_REQUEST, {kChannel + "2.0"}), 17, 0, {}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto response = Respond(c.request);
        // Has to be an ASSERT, since the lines below dereference the optional; a missing answer
        // therefore ends the whole table at that case.
        ASSERT_TRUE(response);
        EXPECT_EQ(response->pduType, RESPONSE);
        EXPECT_EQ(response->requestId, c.request.requestId);
        EXPECT_EQ(response->community, c.request.community);
        EXPECT_EQ(response->errorStatus, c.errorStatus);
        EXPECT_EQ(response->errorIndex, c.errorIndex);
        // An error must return the request's bindings untouched, so they are compared as objects
        // and not as text.
        if (c.errorStatus != 0)
            EXPECT_EQ(response->varBinds, c.request.varBinds);
        else
            EXPECT_EQ(Describe(*response), c.bindings);
    }
}

// The values set here differ from those in the source (2412 for 2.0), so a reply filled from the
// source instead of from the request would fail. Status 17 is notWritable, and its index stays 0
// although two bindings were sent.
TEST_F(SnmpRequestHandlerTest, ErrorResponsesCarryTheRequestsValues)
{
    SnmpPdu set = Request(SET_REQUEST, {kChannel + "2.0", kChannel + "3.0"});
    set.varBinds[0].SetInteger(5000);
    set.varBinds[1].SetOctetString("new name");
    const auto response = Respond(set);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->errorStatus, 17);
    EXPECT_EQ(response->errorIndex, 0);
    EXPECT_EQ(response->varBinds, set.varBinds);
}

// Uses its own handler with two different communities, because the fixture's equal pair could not
// show which one a request type is checked against. The version is the number on the wire: 0 is
// SNMPv1 and 1 is v2c. A Set with the write community counts as answered even though that answer
// is an error.
TEST_F(SnmpRequestHandlerTest, OnlyRequestsOfV2cWithTheRightCommunityAreAnswered)
{
    SnmpFakeDataSource source;
    SnmpRequestHandler handler(source, {"reader", "writer"});
    struct Case {
        const char* what;
        std::int32_t version;
        std::uint8_t type;
        const char* community;
        bool answered;
    };
    const Case cases[] = {
        {"Get with the read community", 1, GET_REQUEST, "reader", true},
        {"Get with the write community", 1, GET_REQUEST, "writer", false},
        {"SNMPv1", 0, GET_REQUEST, "reader", false},
        {"SNMPv3 number", 3, GET_NEXT_REQUEST, "reader", false},
        {"community compared as bytes", 1, GET_REQUEST, "Reader", false},
        {"community prefix", 1, GET_REQUEST, "read", false},
        {"Set with the write community", 1, SET_REQUEST, "writer", true},
        {"Set with the read community", 1, SET_REQUEST, "reader", false},
        {"a Response is never answered", 1, RESPONSE, "reader", false},
        {"nor an Inform", 1, INFORM_REQUEST, "reader", false},
        {"nor a v2 Trap", 1, TRAP_V2, "reader", false},
        {"nor a Report", 1, REPORT, "reader", false},
    };
    for (const Case& c : cases) {
        // The start time needs no table rows, so the empty local source is enough. Version and
        // community are overwritten afterwards to fit the case.
        SnmpPdu request = Request(c.type, {kStartTime + ".0"});
        request.version = c.version;
        request.community = c.community;
        EXPECT_EQ(handler.Respond(kManager, request).has_value(), c.answered) << c.what;
    }
    // The first line of each kind; the rest, within seconds, are only counted.
    const std::string log = CloseLog();
    // Two cases have a wrong version and four a wrong community, yet each kind leaves a single
    // line. The communities themselves must not reach the log.
    EXPECT_EQ(Count(log, "Non-SNMPv2C packet received and discarded."), 1);
    EXPECT_EQ(Count(log, "Authentication failure."), 1);
    EXPECT_EQ(Count(log, "reader"), 0);
    EXPECT_EQ(Count(log, "writer"), 0);
}

// The limit of 100 bindings is checked between passes, never inside one, so a repeater is not cut
// off in the middle of a row.
TEST_F(SnmpRequestHandlerTest, HugeRepetitionsStopAtAHundredBindingsInWholePasses)
{
    std::vector<ChannelSummary> many;
    std::set<std::uint32_t> monitored;
    for (int id = 1; id <= 500; ++id) {
        many.push_back(Summary(id, 2400000000 + id * 1000000LL));
        // The summaries and the monitored set are filled together, as the table lists only
        // channels that are in both.
        monitored.insert(static_cast<std::uint32_t>(id));
    }
    m_source.SetChannelSummaries(many);
    m_source.SetMonitoredChannels(monitored);
    const auto one = Respond(Request(GET_BULK_REQUEST, {kChannel + "1"}, 0, 100000));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->varBinds.size(), 100u);
    const auto three = Respond(Request(GET_BULK_REQUEST, {kChannel + "1", kChannel + "2", kChannel + "3"}, 0, 100000));
    ASSERT_TRUE(three);
    // Three columns make 33 whole passes, 99 bindings; a 34th pass would reach 102. Rows count
    // from 0, so the last one is 32.
    EXPECT_EQ(three->varBinds.size(), 99u);
    EXPECT_EQ(three->varBinds.back().name(), kChannel + "3.32");
    // One pass is answered whole, however long.
    std::vector<std::string> names(150, kChannel + "4");
    const auto wide = Respond(Request(GET_BULK_REQUEST, names, 0, 5));
    ASSERT_TRUE(wide);
    // The first pass alone gives 150 bindings, above the limit, and the other four requested
    // passes are dropped.
    EXPECT_EQ(wide->varBinds.size(), 150u);
}

// The same instance is asked for many times, which makes a long answer without a large table. The
// limit of 100 bindings belongs to GetBulk; a Get keeps all 4000 until it is encoded.
TEST_F(SnmpRequestHandlerTest, AResponseAboveOneDatagramBecomesTooBig)
{
    std::vector<std::string> names(4000, kInterferer + "19.1.0");
    auto response = Respond(Request(GET_REQUEST, names));
    ASSERT_TRUE(response);
    ASSERT_EQ(response->varBinds.size(), 4000u);
    const std::vector<std::uint8_t> bytes = SnmpRequestHandler::EncodeResponse(*response);
    SnmpPdu decoded;
    // The replacement is read back from its bytes: it keeps the request id, so the manager can
    // match it, but drops every binding.
    DecodeMessage(bytes.data(), bytes.size(), decoded);
    EXPECT_EQ(decoded.errorStatus, snmp_error::kTooBig);
    EXPECT_EQ(decoded.errorIndex, 0);
    EXPECT_TRUE(decoded.varBinds.empty());
    EXPECT_EQ(decoded.requestId, 4711);

    // Just under the limit it stays whole.
    names.resize(1800);
    response = Respond(Request(GET_REQUEST, names));
    ASSERT_TRUE(response);
    const std::vector<std::uint8_t> fits = SnmpRequestHandler::EncodeResponse(*response);
    EXPECT_LE(fits.size(), SnmpRequestHandler::kMaxResponseBytes);
    // Decodes into the PDU that still holds the tooBig result, so the status of 0 below also shows
    // that the old fields are overwritten.
    DecodeMessage(fits.data(), fits.size(), decoded);
    EXPECT_EQ(decoded.errorStatus, 0);
    EXPECT_EQ(decoded.varBinds.size(), 1800u);
}

}  // namespace
