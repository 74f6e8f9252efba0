#pragma once
// What the agent asks of the rest of the console, always on the GUI thread: its settings,
// whether the sensor is live, the session's data for the worker, and the communities.

#include "agent/SnmpCommunities.h"
#include "agent/SnmpDataSource.h"

#include <memory>

// SNMPAgentEnabled and SNMPAgentPort of the SNMP settings group.
struct SnmpAgentSettings {
    bool enabled = false;
    int port = 161;
};

class SnmpAgentHost {
public:
    virtual ~SnmpAgentHost() = default;

    virtual SnmpAgentSettings GetAgentSettings() = 0;
    // The sensor state machine is in the live state.
    virtual bool IsLive() = 0;
    // The session's data; null gives empty tables.
    virtual std::shared_ptr<SnmpDataSource> GetDataSource() = 0;
    // The registry values unless a host knows better.
    virtual SnmpCommunities GetCommunities() { return ReadSnmpCommunities(); }
};
