#pragma once
// The console's single owner of band, channel, channel-group and channel-plan definitions.
// It loads them from the definitions file and the built-in tables, indexes them by id text and
// by the session's runtime ids, and at every session start works out which bands to ask the
// session for, registers the channels, and matches what the session monitors to its
// definitions.
//
// Every set-up of monitoring deletes and reloads the definitions: pointers from the manager are
// valid until the next Clear, which advances Generation(). No lock: the SNMP worker reads the
// manager only while the session runs, and set-up and Clear run only while it does not.

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCLists.h"
#include "bbc/BBCSettings.h"

#include <Kestor/KestorRanges.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class AppPaths;
class BBCChannelGroup;
class BBCChannelPlan;
class BBCSessionSource;
class BXmlElement;
class Kestor;

class BBCManager {
public:
    static constexpr const char* kDefinitionsFileName = "Definitions.bbc.all";
    // Capacity of one monitoring request.
    static constexpr int kMaxRequestedBands = 8;
    // GetRuntimeId's answer when nothing matches and nothing is monitored.
    static constexpr std::int32_t kNoRuntimeId = -1000;

    // settings, session: borrowed, they must outlive the manager. isSlaveSession: whether the
    // sensor reported that this console is not its master. definitionsFile: the file to load.
    BBCManager(BBCSettings& settings, const BBCSessionSource& session, std::function<bool()> isSlaveSession,
               std::filesystem::path definitionsFile);
    virtual ~BBCManager();
    BBCManager(const BBCManager&) = delete;
    BBCManager& operator=(const BBCManager&) = delete;

    // The program's manager on the store's settings group, the session holder and the
    // definitions beside the program; made on the first call.
    static BBCManager* GetInstance();
    // Ends the program's manager and forgets the folder given to UsePaths.
    static void ReleaseInstance();
    // Where the program's manager finds the definitions; call before the first GetInstance.
    static void UsePaths(const AppPaths& paths);
    // The sensor state machine's slave flag for the program's manager; false until set.
    static void UseSlaveSessionFlag(std::function<bool()> isSlaveSession);

    // Loads the definitions unless already initialised; the result becomes the flag.
    bool Init();
    bool IsInitialized() const { return m_initialised; }
    // Deletes every definition and the monitored state; the fallback copies stay.
    void Clear();
    // Advanced by every Clear: holders of definition pointers compare it to know they must
    // look their definition up again.
    std::uint64_t Generation() const { return m_generation; }

    // Building: each takes ownership and indexes by id text; false for null.
    bool AddBand(std::unique_ptr<BBCBand> band);
    bool AddChannel(std::unique_ptr<BBCChannel> channel);
    bool AddChannelPlan(std::unique_ptr<BBCChannelPlan> plan);
    bool AddChannelGroup(std::unique_ptr<BBCChannelGroup> group);
    // Plain appends to a known plan's lists; both texts must parse.
    bool AddChannelToPlan(const QString& planIdText, const QString& channelIdText);
    bool AddBandToPlan(const QString& planIdText, const QString& bandIdText);
    // AddAll of the plan's band ids into list; false for an unknown plan.
    bool AddPlanBandIds(const BBCChannelizationID& planId, BBCChannelIDList& list) const;
    void AddDefaultPlan(const QString& planIdText);

    // Lookups by id text (exact, lower-case canonical text) and by id.
    BBCBand* FindBand(const QString& idText) const;
    BBCBand* GetBand(const BBCChannelizationID& id) const;
    BBCChannel* FindChannel(const QString& idText) const;
    BBCChannel* GetChannel(const BBCChannelizationID& id) const;
    BBCChannelPlan* FindChannelPlan(const QString& idText) const;
    BBCChannelPlan* GetChannelPlan(const BBCChannelizationID& id) const;
    BBCChannelGroup* FindChannelGroup(const QString& idText) const;
    BBCChannelGroup* GetChannelGroup(const BBCChannelizationID& id) const;
    const BBCBandList& GetBandList() const { return m_bands; }
    const BBCChannelList& GetChannelList() const { return m_channels; }
    const BBCChannelPlanList& GetChannelPlanList() const { return m_plans; }
    const BBCChannelGroupList& GetChannelGroupList() const { return m_groups; }

    // The channel whose centre is nearest; ties keep the earlier one. Null when none.
    BBCChannel* FindNearestChannel(std::int64_t frequency, bool monitoredOnly) const;
    BBCChannel* FindNearestMonitoredChannel(std::int64_t frequency) const { return FindNearestChannel(frequency, true); }

    // Runtime ids are keyed by their low 16 bits.
    BBCChannel* GetChannelByRuntimeId(std::uint16_t runtimeId) const;
    // Calls `visit(runtimeId, channel)` for every channel registered under a runtime id.
    template <typename Visit>
    void ForEachRuntimeChannel(Visit visit) const
    {
        if (m_initialised)
            for (const auto& [runtimeId, channel] : m_channelByRuntimeId)
                visit(runtimeId, static_cast<const BBCChannel&>(*channel));
    }
    BBCBand* GetBandByRuntimeId(std::uint16_t runtimeId) const;
    bool GetChannelIdByRuntimeId(std::uint16_t runtimeId, BBCChannelizationID& id) const;
    bool GetBandRuntimeId(const BBCChannelizationID& id, std::int32_t& runtimeId) const;
    // The channel's or band's runtime id; otherwise false with the lowest session band's id,
    // or kNoRuntimeId when the session monitors nothing.
    bool GetRuntimeId(const BBCChannelizationID& id, std::int32_t& runtimeId) const;

    // Monitored state.
    const BBCBandList& GetMonitoredBands() const { return m_monitoredBands; }
    const BBCChannelList& GetMonitoredChannels() const { return m_monitoredChannels; }
    const BBCChannelGroupList& GetMonitoredChannelGroups() const { return m_monitoredGroups; }
    int GetMonitoredBandCount() const { return static_cast<int>(m_monitoredBands.size()); }
    int GetMonitoredChannelCount() const { return static_cast<int>(m_monitoredChannels.size()); }
    bool IsMonitored(const BBCChannelizationID& id) const;
    // Exact, case-sensitive names.
    BBCChannel* GetMonitoredChannelByName(const QString& name) const;
    BBCBand* GetMonitoredBandByName(const QString& name) const;
    BBCBand* GetMonitoredBandByFrequency(std::int64_t frequency) const;
    const BBCChannel& GetFallbackChannel() const { return m_fallbackChannel; }
    const BBCBand& GetFallbackBand() const { return m_fallbackBand; }
    // For the property grid's combo box: each monitored band's name followed by the names of
    // the monitored channels within it.
    QStringList AddMonitoredNameConstraints() const;
    // The names of the monitored bands.
    QStringList AddMonitoredBandConstraints() const;
    // A sensor range of the last set-up spans the whole 902-928 MHz band.
    bool IsRunningWithLBR() const;
    // A sensor range of the last set-up holds the whole band; true while no range is known.
    bool CanSensorReceiveBand(const BBCChannelizationID& bandId) const;

    // Settings of the current sensor type: the WIFI block while a Wi-Fi session is open, else
    // the RFID block (whose bands always follow the plans while no session is open).
    bool GetBandsFollowChannelPlan() const;
    void SetBandsFollowChannelPlan(bool follow);
    BBCChannelIDList& GetSelectedChannelPlanIds();
    BBCChannelIDList& GetSelectedBandIds();
    // The bands the selected plans need that a sensor range holds; false when not initialised.
    bool CollectNeededBandIds(BBCChannelIDList& list) const;
    // The channels of every selected plan, each once, in plan order; false when not initialised.
    bool CollectSelectedChannelIds(BBCChannelIDList& list) const;
    // Replaces a plan's channels and keeps them in the settings' custom plan records.
    bool SetNewCustomChannelPlanChannels(const QString& planIdText, const BBCChannelIDList& channelIds);

    // Reloads the definitions and sets up monitoring on the open session. alreadyStarted: the
    // session's sensor was already started (channels and bands are not asked for again).
    bool SetupMonitoring(bool alreadyStarted);
    bool HandleKestorShutdown();
    // The manager's contents, to the trace log.
    void Dump() const;

private:
    // Reads the definitions file and builds the built-in plans and groups (BBCDefinitionsLoader.cpp).
    bool LoadDefinitions();
    void loadBands(const BXmlElement& root);
    void loadChannels(const BXmlElement& root);
    void buildPlans();
    void applyCustomPlans();
    void tellCustomPlanLosses();
    void buildGroups();

    BBCSettings::Block currentBlock() const;
    Kestor* openSession() const;
    void FilterSupportedBands(BBCChannelIDList& list) const;
    bool sensorRangeHolds(const BBCRFRange& range) const;
    BBCChannelIDList chooseNeededBands();
    void applyDefaultPlans(BBCChannelIDList& needed);
    std::vector<kestor::RfRange> buildRequest(const BBCChannelIDList& needed) const;
    void registerChannels(Kestor& session, bool alreadyStarted);
    void readSessionState(Kestor& session);
    void MatchMonitoredBands(const BBCChannelIDList& needed);
    void MatchMonitoredChannels();
    void RebuildMonitoredGroups();

    BBCSettings& m_settings;
    const BBCSessionSource& m_session;
    std::function<bool()> m_isSlaveSession;
    std::filesystem::path m_definitionsFile;

    bool m_initialised = false;
    std::uint64_t m_generation = 0;
    BBCBandList m_bands;
    BBCChannelList m_channels;
    BBCChannelPlanList m_plans;
    BBCChannelGroupList m_groups;
    std::unordered_map<std::uint16_t, BBCChannel*> m_channelByRuntimeId;
    std::unordered_map<std::uint16_t, BBCBand*> m_bandByRuntimeId;
    QHash<QString, BBCBand*> m_bandById;
    QHash<QString, BBCChannel*> m_channelById;
    QHash<QString, BBCChannelPlan*> m_planById;
    QHash<QString, BBCChannelGroup*> m_groupById;
    // Plans (by id text) whose losses the user was told of.
    QSet<QString> m_toldPlanLosses;
    std::vector<kestor::RfRange> m_sensorRanges;
    std::vector<kestor::MonitoredBand> m_sessionBands;
    std::vector<Channel> m_sessionChannels;
    BBCBandList m_monitoredBands;
    BBCChannelList m_monitoredChannels;
    BBCChannelGroupList m_monitoredGroups;
    BBCChannel m_fallbackChannel;
    BBCBand m_fallbackBand;
};
