/*
 * Maps a record's runtime channel id to a chart position and a position back to its channel. The
 * constructor copies the selection into two maps, one for each direction, and PositionOf joins
 * them with the band manager's runtime ids.
 */
#include "charts/ChannelPositions.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "settings/CChannelSetSettings.h"

#include <limits>

namespace channelcharts {

ChannelPositions::ChannelPositions(const BBCManager& manager, const CChannelSetSettings& channelSet)
    : m_manager(manager), m_count(channelSet.GetSelectedChannelCount())
{
    for (const auto& [id, position] : channelSet.GetSelectedChannels()) {
        // Dropping positions outside the chart lets callers index arrays of Count() elements with
        // whatever PositionOf returns, once kNone is ruled out.
        if (position < 0 || position >= m_count)
            continue;
        m_positionById.emplace(id, position);
        m_idByPosition.emplace(position, id);
    }
}

int ChannelPositions::PositionOf(std::uint32_t runtimeId) const
{
    // Checked before the cast below, which would otherwise turn 65537 into 1 and find the wrong
    // channel.
    if (runtimeId > std::numeric_limits<std::uint16_t>::max())
        return kNone;
    const auto known = m_looked.find(runtimeId);
    if (known != m_looked.end())
        return known->second;
    int position = kNone;
    if (const BBCChannel* channel = m_manager.GetChannelByRuntimeId(static_cast<std::uint16_t>(runtimeId))) {
        const auto selected = m_positionById.find(channel->GetId().Text());
        if (selected != m_positionById.end())
            position = selected->second;
    }
    // Misses are stored as kNone too, so an unknown id is searched once; a channel that becomes
    // monitored later is not noticed by this object.
    m_looked.emplace(runtimeId, position);
    return position;
}

const BBCChannel* ChannelPositions::ChannelAt(int position) const
{
    const auto selected = m_idByPosition.find(position);
    if (selected == m_idByPosition.end())
        return nullptr;
    return m_manager.GetChannel(BBCChannelizationID(QStringView(selected->second)));
}

}  // namespace channelcharts
