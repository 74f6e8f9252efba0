#pragma once
// The band and channel settings group of LocalSettings.xml ("ChannelSettings"): for each
// sensor type (WIFI, RFID) the selected plans, the selected bands and whether the bands follow
// the plans, and the channel lists of the user-edited plans. The default plans live here too,
// filled by the definitions loader and never saved.

#include "bbc/BBCChannelIDList.h"
#include "settings/BSettingsContainer.h"

#include <array>
#include <cstddef>
#include <vector>

class BBCManager;
class BLocalSettings;
class BXmlElement;

class BBCSettings : public BSettingsContainer {
public:
    enum class Block : std::size_t { Wifi = 0, Rfid = 1 };

    // One user-edited plan's channels, as read from the file or set by the user.
    struct CustomPlanRecord {
        BBCChannelizationID planId;
        BBCChannelIDList channelIds;
    };

    BBCSettings();
    ~BBCSettings() override;

    // The store's group, made and handed to the store when it has none.
    static BBCSettings& CreateInstance(BLocalSettings& store);
    // The store's group; null before CreateInstance.
    static BBCSettings* GetInstance(const BLocalSettings& store);

    bool Read(const BXmlElement& root) override;
    bool Write(BXmlDocument& document) override;

    BBCChannelIDList& SelectedPlans(Block block) { return m_selectedPlans[index(block)]; }
    BBCChannelIDList& SelectedBands(Block block) { return m_selectedBands[index(block)]; }
    bool GetBandsFollowChannelPlan(Block block) const { return m_bandsFollowPlans[index(block)]; }
    void SetBandsFollowChannelPlan(Block block, bool follow) { m_bandsFollowPlans[index(block)] = follow; }
    BBCChannelIDList& DefaultPlans() { return m_defaultPlans; }
    // Appended by every read; the last record of a plan is its current list.
    std::vector<CustomPlanRecord>& CustomPlans() { return m_customPlans; }
    const std::vector<CustomPlanRecord>& CustomPlans() const { return m_customPlans; }
    // The last record of the plan, or null.
    const CustomPlanRecord* LastCustomPlan(const BBCChannelizationID& planId) const;

    // The manager whose user-editable plans Write saves (borrowed); null detaches it.
    void AttachManager(const BBCManager* manager) { m_manager = manager; }

private:
    static constexpr std::size_t index(Block block) { return static_cast<std::size_t>(block); }
    void readBlock(const BXmlElement& block, Block into);
    void writeBlock(BXmlDocument& document, Block block) const;
    void writeCustomPlans(BXmlDocument& document) const;
    void writeCustomPlan(BXmlDocument& document, const BBCChannelizationID& planId, const QString& planName,
                         const BBCChannelIDList& channelIds) const;

    std::array<BBCChannelIDList, 2> m_selectedPlans;
    std::array<BBCChannelIDList, 2> m_selectedBands;
    std::array<bool, 2> m_bandsFollowPlans{false, false};
    BBCChannelIDList m_defaultPlans;
    std::vector<CustomPlanRecord> m_customPlans;
    const BBCManager* m_manager = nullptr;
};
