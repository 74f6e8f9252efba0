/*
 * Keeps the session's channels and answers searches by id or by centre frequency, each under the
 * registry's lock. The lock is a plain mutex, so a method holding it must not call another one
 * that takes it.
 */
#include "bands/ChannelRegistry.h"

#include <Sarn/SarnRecords.h>

namespace kestor {

// The id is raised before use, so the first channel gets 1. The result refers to the stored
// channel itself, which later additions at the back of the deque do not move.
const Channel& ChannelRegistry::add(int channelNumber, std::int64_t lowHz, std::int64_t highHz,
                                    const char16_t* name) {
    std::lock_guard guard(lock_);
    ++lastId_;
    channels_.emplace_back(static_cast<int>(lastId_), channelNumber, lowHz, highHz, name);
    return channels_.back();
}

std::vector<Channel> ChannelRegistry::channels() const {
    std::lock_guard guard(lock_);
    return {channels_.begin(), channels_.end()};
}

// The pointer is used after the lock is released; that works because channels are appended and
// never removed or moved.
const Channel* ChannelRegistry::find(int channelId) const {
    std::lock_guard guard(lock_);
    for (const Channel& channel : channels_)
        if (channel.id == channelId)
            return &channel;
    return nullptr;
}

std::vector<Channel> ChannelRegistry::strictlyInside(std::int64_t lowHz, std::int64_t highHz) const {
    std::lock_guard guard(lock_);
    std::vector<Channel> inside;
    for (const Channel& channel : channels_)
        if (strictlyBetween(channel.centerFrequency(), lowHz, highHz))
            inside.push_back(channel);
    return inside;
}

// Applies the same test as strictlyInside without copying the channels.
int ChannelRegistry::countStrictlyInside(std::int64_t lowHz, std::int64_t highHz) const {
    std::lock_guard guard(lock_);
    int count = 0;
    for (const Channel& channel : channels_)
        count += strictlyBetween(channel.centerFrequency(), lowHz, highHz) ? 1 : 0;
    return count;
}

ChannelMap* ChannelRegistry::channelMapForBand(const ::MonitoredBand* band) const {
    std::lock_guard guard(lock_);
    auto* map = new ChannelMap;
    for (const Channel& channel : channels_) {
        const std::int64_t centre = channel.centerFrequency();
        // Unlike strictlyBetween, this keeps a channel centred exactly on an edge. The edges are
        // widened first, as 5 GHz in Hz exceeds 32 bits.
        if (band != nullptr && (centre < std::int64_t{band->getLeftBandEdgeKHz()} * 1000 ||
                                centre > std::int64_t{band->getRightBandEdgeKHz()} * 1000))
            continue;
        // A channel from 2402 to 2422 MHz gives centre 2412000 and half span 20000000 / 2000 =
        // 10000, both in kHz.
        map->entries.push_back(ChannelEntry{static_cast<std::uint32_t>(channel.id),
                                            static_cast<std::uint32_t>(centre / 1000),
                                            static_cast<std::uint32_t>(channel.frequencySpan() / 2000)});
    }
    return map;
}

}  // namespace kestor
