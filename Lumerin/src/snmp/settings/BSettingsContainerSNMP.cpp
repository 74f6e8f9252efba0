/*
 * Loads and saves the SNMP settings as named XML values and passes changes on to the running SNMP
 * parts. CreateInstance obtains the group registered with a settings store and remembers it for
 * GetInstance. Read and Write both reload the trap manager, if one is set; Write also has a live
 * agent apply the settings.
 */
#include "settings/BSettingsContainerSNMP.h"

#include "agent/BSnmpAgent.h"
#include "settings/GroupRegistration.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

namespace {

// The group registered last, not owned here; null before the first CreateInstance and after that
// group's destruction.
BSettingsContainerSNMP* g_instance = nullptr;

}  // namespace

BSettingsContainerSNMP& BSettingsContainerSNMP::CreateInstance()
{
    return CreateInstance(BLocalSettings::GetInstance());
}

BSettingsContainerSNMP& BSettingsContainerSNMP::CreateInstance(BLocalSettings& store)
{
    BSettingsContainerSNMP& group = RegisteredGroup<BSettingsContainerSNMP>(store, &BLocalSettings::GetSnmpSettings,
                                                                           &BLocalSettings::SetSnmpSettings);
    g_instance = &group;
    return group;
}

BSettingsContainerSNMP* BSettingsContainerSNMP::GetInstance() { return g_instance; }

BSettingsContainerSNMP::~BSettingsContainerSNMP()
{
    // Compared first, so that destroying an older group does not clear the pointer to a newer one.
    if (g_instance == this)
        g_instance = nullptr;
}

bool BSettingsContainerSNMP::Read(const BXmlElement& root)
{
    root.ReadBool(m_agentEnabled, "SNMPAgentEnabled");
    root.ReadInt(m_agentPort, "SNMPAgentPort");
    root.ReadBool(m_sendTraps, "SendSNMPTraps");
    root.ReadString(m_trapTarget, "SNMPTrapTargetIPAddr");
    root.ReadBool(m_apFilter, "SNMP_Filter_AP_Switch");
    root.ReadBool(m_powerFilter, "SNMP_Power_Filter_Switch");
    root.ReadInt(m_powerAbsolute, "SNMP_Power_Absolute");
    root.ReadInt(m_powerDeltaDB, "SNMP_Power_DeltaDB");
    root.ReadBool(m_channelUtilFilter, "SNMP_Channel_Util_Filter_Switch");
    root.ReadInt(m_channelUtilPct, "SNMP_ChannelUtilPct");
    // Comes after the last field is read, so that the trap manager does not reload a half-read mix
    // of old and new values.
    if (m_trapManager != nullptr)
        m_trapManager->ReloadSettings();
    return true;
}

bool BSettingsContainerSNMP::Write(BXmlDocument& document)
{
    document.WriteBool(m_agentEnabled, "SNMPAgentEnabled");
    document.WriteInt(m_agentPort, "SNMPAgentPort");
    document.WriteBool(m_sendTraps, "SendSNMPTraps");
    document.WriteString(m_trapTarget, "SNMPTrapTargetIPAddr");
    document.WriteBool(m_apFilter, "SNMP_Filter_AP_Switch");
    document.WriteBool(m_channelUtilFilter, "SNMP_Channel_Util_Filter_Switch");
    document.WriteInt(m_channelUtilPct, "SNMP_ChannelUtilPct");
    document.WriteBool(m_powerFilter, "SNMP_Power_Filter_Switch");
    document.WriteInt(m_powerAbsolute, "SNMP_Power_Absolute");
    document.WriteInt(m_powerDeltaDB, "SNMP_Power_DeltaDB");
    if (m_trapManager != nullptr)
        m_trapManager->ReloadSettings();
    // The agent is told on Write alone; Read leaves it as it is.
    if (BSnmpAgent::IsSensorLive())
        BSnmpAgent::ApplySettings();
    return true;
}
