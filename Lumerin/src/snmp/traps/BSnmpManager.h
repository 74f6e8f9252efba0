#pragma once
// Decides when the console's traps go out: an alarm when an active interferer first passes the
// trap filters, a clear when an alarmed interferer ends. Fed by the devices view, told of the
// SNMP settings by their group. GUI thread only.

#include "agent/SnmpDataSource.h"
#include "settings/BSettingsContainerSNMP.h"
#include "traps/BSNMPTrapGenerator.h"
#include "traps/TrapContext.h"
#include "traps/TrapTracking.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class BSnmpManager : public SnmpTrapSettingsListener {
public:
    // The console's manager, made on the first call with the console's settings group; null
    // sender: the real trap generator. Later calls return it.
    static BSnmpManager& GetInstance(TrapContext& context, SnmpDataSource* session,
                                     std::unique_ptr<TrapSender> sender = nullptr);
    // The manager made by GetInstance, or null.
    static BSnmpManager* GetExisting();
    static void ReleaseInstance();

    // Registers with the settings group and reads it.
    BSnmpManager(BSettingsContainerSNMP& settings, TrapContext& context, SnmpDataSource* session,
                 std::unique_ptr<TrapSender> sender = nullptr);
    // Clears every alarm that went out and unregisters.
    ~BSnmpManager() override;
    BSnmpManager(const BSnmpManager&) = delete;
    BSnmpManager& operator=(const BSnmpManager&) = delete;

    virtual void OnSessionRunning(bool running);
    // Every interferer record the devices view receives; null is ignored.
    void OnInterfererUpdate(const Interferer* record);
    void ReloadSettings() override;

    bool TrapsEnabled() const { return m_trapsEnabled; }
    const std::list<interferAlarmTrackingInfo_tag>& Tracking() const { return m_tracking; }

private:
    struct Snapshot {
        bool held = false;
        std::unique_ptr<SnmpChannelSummaryFeed> summaryFeed;
        std::vector<ChannelSummary> summaries;
        std::unique_ptr<SnmpInterfererFeed> interfererFeed;
        std::vector<Interferer> interferers;
    };

    void SetTrapsEnabled(bool on);
    void ProcessInterferer(interferAlarmTrackingInfo_tag& entry, const Interferer& record, bool snapshotTaken);
    bool PassesFilters(interferAlarmTrackingInfo_tag& entry, const Interferer& record);
    void ResendActiveAlarms();
    void TakeSnapshot();
    void FreeSnapshot();
    void ClearAlarms();
    std::string Target() const;
    int ChannelNumber(std::uint32_t runtimeId);

    BSettingsContainerSNMP& m_settings;
    TrapContext& m_context;
    SnmpDataSource* m_session;
    Snapshot m_snapshot;
    std::vector<TopBssEntry> m_topBss;
    bool m_trapsEnabled = false;
    std::string m_lastTrapTarget;
    std::list<interferAlarmTrackingInfo_tag> m_tracking;
    std::unique_ptr<TrapSender> m_generator;
};
