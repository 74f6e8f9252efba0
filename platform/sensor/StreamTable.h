#pragma once
// The streams one client has open on the sensor, with the parameters they were granted, and
// its Wi-Fi monitoring set-up. Stream generators read this table (from their own threads)
// to know what to send on the client's connection.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace brevind {

constexpr std::size_t MAX_STREAMS_PER_CLIENT = 64;

// The request types of the streams a command opens with an id of its own.
enum class StreamKind : std::uint8_t { HwFft = 2, Pvf = 3, Pvt = 4, Aq = 5, Geiger = 8, Snapshot = 10 };

struct StreamInfo {
    std::uint32_t id = 0;
    StreamKind kind = StreamKind::HwFft;
    std::uint32_t bandId = 0;  // the monitored band it belongs to, 0 for none
    std::uint32_t centreKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint16_t points = 0;
    std::uint32_t updateUs = 0;
    std::uint32_t resolutionHz = 0;
    std::uint32_t sweepUsecs = 0;
    std::uint32_t mask = 0;      // AQ: accepted measurements
    std::uint32_t targetId = 0;  // Geiger: counter target
    std::uint8_t subType = 0;    // HwFFT
    std::uint8_t antenna = 0;
    std::uint8_t radioUsage = 0;
    bool armed = false;
    std::vector<std::uint8_t> openCommand;  // everything else the open command carried
};

struct WifiMonitorState {
    std::vector<std::uint32_t> detectChannelsKHz;  // Wifi802Detect
    std::uint8_t detectFlags = 0;
    std::vector<std::uint16_t> monitorChannelsMHz;  // ProtoMonitor
    std::uint16_t recordPeriod = 0;
};

class StreamTable {
public:
    // OK, or the refusal status (id 0 or taken: invalid stream id; table full: out of resources).
    std::uint16_t add(StreamInfo stream);
    bool remove(std::uint32_t id);
    // Removes every stream of that band and returns their ids.
    std::vector<std::uint32_t> removeBand(std::uint32_t bandId);
    std::optional<StreamInfo> find(std::uint32_t id) const;
    // Applies change to the stream of that id; false when there is none.
    bool modify(std::uint32_t id, const std::function<void(StreamInfo&)>& change);
    std::vector<StreamInfo> snapshot() const;

    void modifyWifi(const std::function<void(WifiMonitorState&)>& change);
    WifiMonitorState wifi() const;

private:
    mutable std::mutex mutex_;
    std::vector<StreamInfo> streams_;
    WifiMonitorState wifi_;
};

}  // namespace brevind
