#pragma once
// The console's side of the agent: the SNMP settings group of the settings store, the sensor
// state machine's live state, and the session data source, whose copy of the monitored channels
// is taken from the band and channel manager each time the agent starts (a session's channels
// change only while the agent is stopped).

#include "agent/SnmpAgentHost.h"
#include "agent/SnmpSessionDataSource.h"

#include <memory>

class SnmpConsoleAgentHost : public SnmpAgentHost {
public:
    // source: the data source shared with the traps; the program's (SnmpSessionDataSource::Program) if null.
    explicit SnmpConsoleAgentHost(std::shared_ptr<SnmpSessionDataSource> source = nullptr);

    SnmpAgentSettings GetAgentSettings() override;
    bool IsLive() override;
    std::shared_ptr<SnmpDataSource> GetDataSource() override;

    const std::shared_ptr<SnmpSessionDataSource>& Source() const { return m_source; }

private:
    std::shared_ptr<SnmpSessionDataSource> m_source;
};
