/*
 * Builds the requests and records the agent tests feed in, and turns the answers into text they
 * can compare. Request and the record builders make the input; Describe renders a response as one
 * line per binding. The fixture gives a test a trace log in its own folder: SetUp opens the
 * singleton there, CloseLog releases it and reads the file back, and Count searches that text.
 */
#include "AgentTestSupport.h"

#include "support/Trace.h"

#include <QString>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace agent_test {

SnmpPdu Request(std::uint8_t type, const std::vector<std::string>& names, std::int32_t errorStatus,
                std::int32_t errorIndex)
{
    SnmpPdu request;
    request.community = kCommunity;
    request.pduType = type;
    request.requestId = 4711;
    // In a GetBulk request these two fields carry non-repeaters and max-repetitions, so a caller
    // passing 0, 4 asks for four repetitions.
    request.errorStatus = errorStatus;
    request.errorIndex = errorIndex;
    for (const std::string& name : names) {
        SnmpVarBind binding(name);
        binding.SetNullValue();
        request.varBinds.push_back(binding);
    }
    return request;
}

SnmpPdu Request(std::uint8_t type, std::initializer_list<std::string> names, std::int32_t errorStatus,
                std::int32_t errorIndex)
{
    return Request(type, std::vector<std::string>(names), errorStatus, errorIndex);
}

ChannelSummary Summary(int runtimeId, std::int64_t frequencyHz)
{
    ChannelSummary summary(runtimeId);
    summary.centerFrequencyHz = frequencyHz;
    return summary;
}

void FillChannels(SnmpFakeDataSource& source)
{
    source.SetChannelSummaries({Summary(1, 2412000000), Summary(6, 2437000000), Summary(9, 2452000000),
                                Summary(11, 2462000000)});
    source.SetMonitoredChannels({1, 6, 11});
}

Interferer ActiveInterferer(std::uint64_t instanceId, bool active)
{
    Interferer record;
    record.instanceId = instanceId;
    record.firstSeen = 5;
    record.active = active ? 1 : 0;
    return record;
}

std::string Describe(const SnmpVarBind& binding)
{
    std::string value;
    switch (binding.type()) {
    case snmp_tag::INTEGER:
        value = "INTEGER:" + std::to_string(binding.AsInteger());
        break;
    case snmp_tag::GAUGE32:
        value = "Gauge32:" + std::to_string(binding.AsUnsigned32());
        break;
    case snmp_tag::NULL_VALUE:
        value = "NULL";
        break;
    case snmp_tag::NO_SUCH_INSTANCE:
        value = "noSuchInstance";
        break;
    case snmp_tag::END_OF_MIB_VIEW:
        value = "endOfMibView";
        break;
    default:
        value = "type " + std::to_string(binding.type());
    }
    return binding.name() + " = " + value;
}

std::vector<std::string> Describe(const SnmpPdu& response)
{
    std::vector<std::string> lines;
    for (const SnmpVarBind& binding : response.varBinds)
        lines.push_back(Describe(binding));
    return lines;
}

void TraceLogFixture::SetUp()
{
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    // Process id and test name keep test processes that run side by side out of each other's logs.
    m_folder = base / ("snmp-agent-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_folder);
    ASSERT_TRUE(BTraceLogSingleton::GetInstance(m_folder).HasFile());
}

void TraceLogFixture::TearDown()
{
    // Released before the folder is removed; after CloseLog this is a second release.
    BTraceLogSingleton::ReleaseInstance();
    // The overload with an error code does not throw, so a failed removal does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string TraceLogFixture::CloseLog()
{
    BTraceLogSingleton::ReleaseInstance();
    std::ifstream in(m_folder / "QVConsole.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string units;
    // The file holds UTF-16, low byte first: 41 00 becomes 0x0041. The unsigned casts stop bytes
    // from 0x80 up from spreading sign bits into the other half; an odd last byte is dropped.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                              static_cast<unsigned char>(bytes[at + 1]) << 8));
    return QString::fromStdU16String(units).toStdString();
}

int TraceLogFixture::Count(const std::string& log, const std::string& text)
{
    int count = 0;
    // Matches do not overlap: "aa" occurs twice in "aaaa". The text must not be empty, or the
    // search would never advance.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

}  // namespace agent_test
