#pragma once
// The channels the console defines for a session, in the order it added them. Ids are 1, 2,
// 3... and never reused within a session. Defined on the GUI thread; the 802.11 request looks
// channels up on the delivery thread, so every access takes the registry's lock, and a channel
// keeps its address for the registry's life (found pointers stay valid while others are added).

#include <Kestor/KestorRanges.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class ChannelMap;
class MonitoredBand;

namespace kestor {

class ChannelRegistry {
public:
    // A copy of the new channel; the name is cut to 31 units.
    const Channel& add(int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name);

    // A copy, in the order added.
    std::vector<Channel> channels() const;
    const Channel* find(int channelId) const;

    // Copies of the channels whose centre lies strictly between the edges.
    std::vector<Channel> strictlyInside(std::int64_t lowHz, std::int64_t highHz) const;
    int countStrictlyInside(std::int64_t lowHz, std::int64_t highHz) const;

    // A new map (the caller ends it with release()) of the channels whose centre lies within
    // the band's edges, both included: {id, centre kHz, half span kHz}. No band: every channel.
    ChannelMap* channelMapForBand(const ::MonitoredBand* band) const;

private:
    mutable std::mutex lock_;
    std::deque<Channel> channels_;
    std::uint32_t lastId_ = 0;
};

// Whether a centre lies strictly between two edges (a channel on an edge is in neither band).
inline bool strictlyBetween(std::int64_t centreHz, std::int64_t lowHz, std::int64_t highHz) {
    return centreHz > lowHz && centreHz < highHz;
}

}  // namespace kestor
