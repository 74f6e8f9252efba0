/*
 * Guards one client's streams and Wi-Fi set-up with two mutexes. Reads and edits of a stream take
 * mutex_ briefly and lookups hand out copies, while removals and Wi-Fi changes first take
 * outputMutex_ and so wait for a sender that holds it through holdOutput(). The order is fixed:
 * taking mutex_ first could deadlock with a sender that reads the table while holding the output.
 */
#include "StreamTable.h"

#include "Protocol.h"

#include <algorithm>

namespace brevind {

// The id is checked before the capacity, so a duplicate id is refused as invalid even when the
// table is full. With 63 streams one more fits, with 64 none does.
std::uint16_t StreamTable::add(StreamInfo stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool taken = std::any_of(streams_.begin(), streams_.end(),
                                   [&](const StreamInfo& s) { return s.id == stream.id; });
    if (stream.id == 0 || taken)
        return proto::INVALID_STREAM_ID;
    if (streams_.size() >= MAX_STREAMS_PER_CLIENT)
        return proto::OUT_OF_RESOURCES;
    streams_.push_back(std::move(stream));
    return proto::OK;
}

bool StreamTable::remove(std::uint32_t id) {
    std::lock_guard<std::mutex> output(outputMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(streams_.begin(), streams_.end(), [&](const StreamInfo& s) { return s.id == id; });
    if (it == streams_.end())
        return false;
    streams_.erase(it);
    return true;
}

std::vector<std::uint32_t> StreamTable::removeBand(std::uint32_t bandId) {
    std::lock_guard<std::mutex> output(outputMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    // Gathered before the erase, which leaves nothing to read the ids from. Band 0 would match
    // every stream that belongs to no band.
    std::vector<std::uint32_t> ended;
    for (const StreamInfo& s : streams_)
        if (s.bandId == bandId)
            ended.push_back(s.id);
    std::erase_if(streams_, [&](const StreamInfo& s) { return s.bandId == bandId; });
    return ended;
}

std::optional<StreamInfo> StreamTable::find(std::uint32_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(streams_.begin(), streams_.end(), [&](const StreamInfo& s) { return s.id == id; });
    if (it == streams_.end())
        return std::nullopt;
    return *it;
}

bool StreamTable::modify(std::uint32_t id, const std::function<void(StreamInfo&)>& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(streams_.begin(), streams_.end(), [&](const StreamInfo& s) { return s.id == id; });
    if (it == streams_.end())
        return false;
    // Runs under mutex_, which is not recursive, so change must not call back into this table. The
    // output is not held, so a sender may still be working from an earlier copy.
    change(*it);
    return true;
}

std::vector<StreamInfo> StreamTable::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_;
}

void StreamTable::modifyWifi(const std::function<void(WifiMonitorState&)>& change) {
    std::lock_guard<std::mutex> output(outputMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    change(wifi_);
}

WifiMonitorState StreamTable::wifi() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wifi_;
}

}  // namespace brevind
