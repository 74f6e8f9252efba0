#pragma once
// Where a session record's channel stands on a channel chart: record channel ids are the
// runtime ids of monitored channels (32 bits in the records, 16 in the band manager, so an id
// above 65 535 names no channel), matched to the chart's selected channels by their
// channelization id. Made for one refresh: it remembers each id it looked up.

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <unordered_map>

class BBCChannel;
class BBCManager;
class CChannelSetSettings;

namespace channelcharts {

class ChannelPositions {
public:
    static constexpr int kNone = -1;

    // Both borrowed for the object's life.
    ChannelPositions(const BBCManager& manager, const CChannelSetSettings& channelSet);

    // The number of selected channels: the chart's positions.
    int Count() const { return m_count; }
    // The position of the monitored channel with the runtime id among the selected ones; kNone
    // for an id of no monitored channel, an unselected channel or a position outside the chart.
    int PositionOf(std::uint32_t runtimeId) const;
    // The channel selected at the position; null when none is or the manager no longer has it.
    const BBCChannel* ChannelAt(int position) const;

private:
    const BBCManager& m_manager;
    int m_count = 0;
    std::unordered_map<QString, int> m_positionById;
    std::unordered_map<int, QString> m_idByPosition;
    mutable std::unordered_map<std::uint32_t, int> m_looked;
};

}  // namespace channelcharts
