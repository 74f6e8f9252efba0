#pragma once
// The channels the console defines for a session, in the order it added them. Ids are 1, 2,
// 3... and never reused within a session. GUI thread only, like the band list.

#include <Kestor/KestorRanges.h>

#include <cstdint>
#include <vector>

class ChannelMap;
class MonitoredBand;

namespace kestor {

class ChannelRegistry {
public:
    // A copy of the new channel; the name is cut to 31 units.
    const Channel& add(int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name);

    const std::vector<Channel>& channels() const { return channels_; }
    const Channel* find(int channelId) const;

    // Copies of the channels whose centre lies strictly between the edges.
    std::vector<Channel> strictlyInside(std::int64_t lowHz, std::int64_t highHz) const;
    int countStrictlyInside(std::int64_t lowHz, std::int64_t highHz) const;

    // A new map (the caller ends it with release()) of the channels whose centre lies within
    // the band's edges, both included: {id, centre kHz, half span kHz}. No band: every channel.
    ChannelMap* channelMapForBand(const ::MonitoredBand* band) const;

private:
    std::vector<Channel> channels_;
    std::uint32_t lastId_ = 0;
};

// Whether a centre lies strictly between two edges (a channel on an edge is in neither band).
inline bool strictlyBetween(std::int64_t centreHz, std::int64_t lowHz, std::int64_t highHz) {
    return centreHz > lowHz && centreHz < highHz;
}

}  // namespace kestor
