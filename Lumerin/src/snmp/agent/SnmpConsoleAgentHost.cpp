/*
 * Connects the agent to the console's settings, sensor state and session data.
 */
#include "agent/SnmpConsoleAgentHost.h"

#include "bbc/BBCManager.h"
#include "session/BSensorStateMachine.h"
#include "settings/BSettingsContainerSNMP.h"

#include <utility>

SnmpConsoleAgentHost::SnmpConsoleAgentHost(std::shared_ptr<SnmpSessionDataSource> source)
    : m_source(source ? std::move(source) : SnmpSessionDataSource::Program())
{
}

SnmpAgentSettings SnmpConsoleAgentHost::GetAgentSettings()
{
    return BSettingsContainerSNMP::CreateInstance().GetAgentSettings();
}

bool SnmpConsoleAgentHost::IsLive()
{
    // Existing may return null, which counts as not live.
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    return machine && machine->IsState(BSensorStateMachine::kLive);
}

std::shared_ptr<SnmpDataSource> SnmpConsoleAgentHost::GetDataSource()
{
    // The update precedes the return, so the caller receives a source whose monitored channels are
    // already current.
    m_source->UpdateMonitoredChannels(BBCManager::GetInstance());
    return m_source;
}
