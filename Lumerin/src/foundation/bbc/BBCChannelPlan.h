#pragma once
// A channel plan: a regional or user-edited selection of channels together with the bands
// they need. Only user-editable plans are kept in the settings file.

#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCIdentifiable.h"
#include "bbc/BBCRFRange.h"

#include <QString>

#include <cstdint>

class BBCManager;

class BBCChannelPlan : public BBCIdentifiable {
public:
    // The manager is borrowed and must outlive the plan. The band is the plan's first needed
    // band when its text parses to a non-empty id. Not user editable, the zero range.
    BBCChannelPlan(const BBCManager& manager, const QString& idText, const QString& name, const QString& bandIdText);
    BBCChannelPlan(const BBCManager& manager, const QString& idText, const QString& name, const QString& bandIdText,
                   std::int64_t startHz, std::int64_t endHz, bool userEditable);
    ~BBCChannelPlan() override = default;

    // By reference: the loader and the manager append to and replace them.
    BBCChannelIDList& GetChannelIds() { return m_channelIds; }
    const BBCChannelIDList& GetChannelIds() const { return m_channelIds; }
    BBCChannelIDList& GetBandIds() { return m_bandIds; }
    const BBCChannelIDList& GetBandIds() const { return m_bandIds; }
    const BBCRFRange& GetRFRange() const { return m_range; }
    bool IsUserEditable() const { return m_userEditable; }

    // Trace the channels and the needed bands that the manager knows.
    void DumpChannels() const;
    void DumpBands() const;

private:
    const BBCManager* m_manager;
    BBCRFRange m_range;
    BBCChannelIDList m_channelIds;
    BBCChannelIDList m_bandIds;
    bool m_userEditable = false;
};
