#pragma once
// The SNMP settings of LocalSettings.xml, kept directly under the file's root: the agent's
// switch and port, the traps' switch and target, and the three trap filters. Reading and
// writing the group also bring the trap manager, and while the sensor is live the agent, in
// line with the values. GUI thread only.

#include "agent/SnmpAgentHost.h"
#include "settings/BSettingsContainer.h"

#include <QString>

#include <array>
#include <cstdint>

class BLocalSettings;

// The trap manager's side of the group: told whenever the values may have changed.
class SnmpTrapSettingsListener {
public:
    virtual ~SnmpTrapSettingsListener() = default;
    virtual void ReloadSettings() = 0;
};

class BSettingsContainerSNMP : public BSettingsContainer {
public:
    // The keys in the order they are written.
    static constexpr std::array<const char*, 10> kValueNames = {
        "SNMPAgentEnabled",         "SNMPAgentPort",          "SendSNMPTraps",
        "SNMPTrapTargetIPAddr",     "SNMP_Filter_AP_Switch",  "SNMP_Channel_Util_Filter_Switch",
        "SNMP_ChannelUtilPct",      "SNMP_Power_Filter_Switch", "SNMP_Power_Absolute",
        "SNMP_Power_DeltaDB"};

    // The group of the console's settings store, made with the defaults and registered on the
    // first call; later calls return it.
    static BSettingsContainerSNMP& CreateInstance();
    // The same for a store of its own.
    static BSettingsContainerSNMP& CreateInstance(BLocalSettings& store);
    // The group made last, or null before CreateInstance.
    static BSettingsContainerSNMP* GetInstance();

    BSettingsContainerSNMP() = default;
    ~BSettingsContainerSNMP() override;
    BSettingsContainerSNMP(const BSettingsContainerSNMP&) = delete;
    BSettingsContainerSNMP& operator=(const BSettingsContainerSNMP&) = delete;

    // Missing keys leave their values; a bool is true only for "true". Tells the trap manager.
    bool Read(const BXmlElement& root) override;
    // Writes every key; tells the trap manager, and applies the agent's settings while live.
    bool Write(BXmlDocument& document) override;

    bool IsAgentEnabled() const { return m_agentEnabled; }
    void SetAgentEnabled(bool value) { m_agentEnabled = value; }
    std::int32_t GetAgentPort() const { return m_agentPort; }
    void SetAgentPort(std::int32_t value) { m_agentPort = value; }
    bool IsSendTraps() const { return m_sendTraps; }
    void SetSendTraps(bool value) { m_sendTraps = value; }
    const QString& GetTrapTarget() const { return m_trapTarget; }
    void SetTrapTarget(const QString& value) { m_trapTarget = value; }
    bool GetApFilterSwitch() const { return m_apFilter; }
    void SetApFilterSwitch(bool value) { m_apFilter = value; }
    bool GetChannelUtilFilterSwitch() const { return m_channelUtilFilter; }
    void SetChannelUtilFilterSwitch(bool value) { m_channelUtilFilter = value; }
    std::int32_t GetChannelUtilPct() const { return m_channelUtilPct; }
    void SetChannelUtilPct(std::int32_t value) { m_channelUtilPct = value; }
    bool GetPowerFilterSwitch() const { return m_powerFilter; }
    void SetPowerFilterSwitch(bool value) { m_powerFilter = value; }
    std::int32_t GetPowerAbsolute() const { return m_powerAbsolute; }
    void SetPowerAbsolute(std::int32_t value) { m_powerAbsolute = value; }
    std::int32_t GetPowerDeltaDB() const { return m_powerDeltaDB; }
    void SetPowerDeltaDB(std::int32_t value) { m_powerDeltaDB = value; }

    // The agent's two values, as the agent's host hands them over.
    SnmpAgentSettings GetAgentSettings() const { return {m_agentEnabled, m_agentPort}; }

    // The trap manager registers at construction and clears itself (null) at destruction.
    void SetTrapManager(SnmpTrapSettingsListener* manager) { m_trapManager = manager; }
    SnmpTrapSettingsListener* GetTrapManager() const { return m_trapManager; }

private:
    bool m_agentEnabled = false;
    std::int32_t m_agentPort = 161;
    bool m_sendTraps = false;
    QString m_trapTarget;
    bool m_apFilter = false;
    bool m_channelUtilFilter = true;
    std::int32_t m_channelUtilPct = 10;
    bool m_powerFilter = true;
    std::int32_t m_powerAbsolute = -70;
    std::int32_t m_powerDeltaDB = 16;
    SnmpTrapSettingsListener* m_trapManager = nullptr;
};
