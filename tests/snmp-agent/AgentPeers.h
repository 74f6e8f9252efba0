#pragma once
// Running agents on loopback for tests: free ports and a fake console host.

#include "agent/BSnmpAgent.h"
#include "snmp-agent/SnmpFakeDataSource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace agent_test {

// A UDP port that was free on every address a moment ago.
std::uint16_t FreeUdpPort();

// Starts an agent on a free port of 127.0.0.1 over source; retries when the port was taken.
std::unique_ptr<BSnmpAgent> StartAgent(std::shared_ptr<SnmpDataSource> source, SnmpAgentOptions options = {});

// The console's side of the agent, as a test sets it.
class FakeHost : public SnmpAgentHost {
public:
    SnmpAgentSettings GetAgentSettings() override { return settings; }
    bool IsLive() override { return live; }
    std::shared_ptr<SnmpDataSource> GetDataSource() override { return source; }
    SnmpCommunities GetCommunities() override { return communities; }

    SnmpAgentSettings settings;
    bool live = true;
    std::shared_ptr<SnmpFakeDataSource> source = std::make_shared<SnmpFakeDataSource>();
    SnmpCommunities communities;
};

}  // namespace agent_test
