#pragma once
// Shared by the agent tests: requests built from names, the channel rows of the fake source,
// and the trace log opened in a temporary folder.

#include "agent/SnmpMibGroups.h"
#include "agent/SnmpRequestHandler.h"
#include "engine/SnmpPdu.h"
#include "snmp-agent/SnmpFakeDataSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace agent_test {

inline const std::string kChannel = "1.3.6.1.4.1.49307.1.3.1.1.";
inline const std::string kInterferer = "1.3.6.1.4.1.49307.1.4.1.1.";
inline const std::string kStartTime = "1.3.6.1.4.1.49307.1.2.1";
inline constexpr char kCommunity[] = "tesvor";
// The manager the requests come from.
inline constexpr SnmpRequester kManager{0x7F000001, 40000};

// A v2c request of the type with one binding per name (NULL values).
SnmpPdu Request(std::uint8_t type, std::initializer_list<std::string> names, std::int32_t errorStatus = 0,
                std::int32_t errorIndex = 0);
SnmpPdu Request(std::uint8_t type, const std::vector<std::string>& names, std::int32_t errorStatus = 0,
                std::int32_t errorIndex = 0);

// A summary of a monitored 2.4 GHz channel.
ChannelSummary Summary(int runtimeId, std::int64_t frequencyHz);
// Four summaries (runtime ids 1, 6, 9, 11) of which 1, 6 and 11 are monitored.
void FillChannels(SnmpFakeDataSource& source);
// An active (or ended) interferer whose unique id has the low word given.
Interferer ActiveInterferer(std::uint64_t instanceId, bool active = true);

// "name = type:value" per binding, values as decimal numbers or "null" forms; easy to compare.
std::string Describe(const SnmpVarBind& binding);
std::vector<std::string> Describe(const SnmpPdu& response);

// Opens the console's trace log in a temporary folder for the test and closes it after.
class TraceLogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The log so far, as UTF-8; closes it (later traces go nowhere).
    std::string CloseLog();
    // How often text occurs in the closed log.
    static int Count(const std::string& log, const std::string& text);

    std::filesystem::path m_folder;
};

}  // namespace agent_test
