#pragma once
// A named set of channels, such as the Wi-Fi channels 1, 6 and 11, with the smallest range
// that holds them all. It asks its manager for the channels, plans and monitored state.

#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCIdentifiable.h"
#include "bbc/BBCRFRange.h"

#include <QString>

class BBCManager;

class BBCChannelGroup : public BBCIdentifiable {
public:
    // The manager is borrowed and must outlive the group.
    BBCChannelGroup(const BBCManager& manager, const QString& name, const QString& idText);
    ~BBCChannelGroup() override = default;

    const BBCChannelIDList& GetChannelIds() const { return m_channelIds; }
    const BBCRFRange& GetRFRange() const { return m_range; }

    // Adds a channel the manager knows and widens the range to hold it; false (nothing
    // changed) for a channel it does not know. Adding a channel again changes nothing.
    bool AddChannel(const QString& channelIdText);
    bool Overlaps(const BBCRFRange& range) const { return m_range.Overlaps(range); }

    // How many of the group's channels the plan holds; 0 for a plan the manager does not know.
    int CountInPlan(const BBCChannelizationID& planId) const;
    // An empty group is fully in any plan.
    bool IsFullyInPlan(const BBCChannelizationID& planId) const;
    int CountMonitored() const;
    bool IsFullyMonitored() const;

private:
    const BBCManager* m_manager;
    BBCChannelIDList m_channelIds;
    BBCRFRange m_range;
};
