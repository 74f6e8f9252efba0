/*
 * Collects channel ids through the manager and grows one enclosing range as they arrive. The
 * counting methods look up plans and monitored state on each call, so their answers follow the
 * manager's current state.
 */
#include "bbc/BBCChannelGroup.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"

BBCChannelGroup::BBCChannelGroup(const BBCManager& manager, const QString& name, const QString& idText)
    : BBCIdentifiable(BBCChannelizationID(QStringView(idText)), name), m_manager(&manager)
{
}

bool BBCChannelGroup::AddChannel(const QString& channelIdText)
{
    const BBCChannel* channel = m_manager->FindChannel(channelIdText);
    if (!channel)
        return false;
    m_channelIds.AddUnique(channel->GetId());
    const BBCRFRange& added = channel->GetRFRange();
    // The first channel replaces the initial range; widening from a start of 0 would keep the
    // group starting at 0 Hz.
    if (m_channelIds.size() == 1) {
        m_range = added;
        return true;
    }
    // Each end moves on its own: 2401-2423 MHz joined by 2426-2448 becomes 2401-2448, gap
    // included.
    if (m_range.GetStartFreq() > added.GetStartFreq())
        m_range.SetStartEnd(added.GetStartFreq(), m_range.GetEndFreq());
    if (m_range.GetEndFreq() < added.GetEndFreq())
        m_range.SetStartEnd(m_range.GetStartFreq(), added.GetEndFreq());
    return true;
}

int BBCChannelGroup::CountInPlan(const BBCChannelizationID& planId) const
{
    const BBCChannelPlan* plan = m_manager->GetChannelPlan(planId);
    if (!plan)
        return 0;
    int count = 0;
    for (const BBCChannelizationID& id : m_channelIds) {
        if (plan->GetChannelIds().Contains(id))
            ++count;
    }
    return count;
}

bool BBCChannelGroup::IsFullyInPlan(const BBCChannelizationID& planId) const
{
    // An unknown plan counts 0, so it fails for a group with channels but passes for an empty one.
    return static_cast<std::size_t>(CountInPlan(planId)) == m_channelIds.size();
}

int BBCChannelGroup::CountMonitored() const
{
    int count = 0;
    for (const BBCChannelizationID& id : m_channelIds) {
        if (m_manager->IsMonitored(id))
            ++count;
    }
    return count;
}

bool BBCChannelGroup::IsFullyMonitored() const
{
    // An empty group compares 0 with 0 and counts as fully monitored.
    return static_cast<std::size_t>(CountMonitored()) == m_channelIds.size();
}
