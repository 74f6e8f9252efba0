#pragma once
// The streams one client has open on the sensor, with the parameters they were granted, and
// its Wi-Fi monitoring set-up. The client's stream pump reads this table (from its own
// thread) to know what to send on the client's connection.

#include "FrequencyRange.h"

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
    std::uint8_t bandByte = 0;            // AQ: band updates per duty-cycle report
    std::vector<FrequencyRange> ranges;   // AQ: the overall range, then one per channel
    bool triggered = false;  // PVF, PVT: a sweep only when the trigger fires while armed
    bool armed = false;
    bool singleShot = false;  // PVF, PVT: a fired trigger waits for ArmStream; else it stays armed
    float triggerDbm = 0;          // PVF, PVT, snapshot
    std::uint8_t triggerMode = 0;  // snapshot: 0 none, 2 level, 3 classifier
    std::uint32_t triggerDelayUs = 0;
    std::int32_t sweepDelayUs = 0;  // PVT: a triggered sweep starts this long after the trigger instant
    std::int8_t referenceDbm = 0;  // snapshot: the input's full scale
    std::vector<std::uint8_t> openCommand;  // everything else the open command carried
};

struct WifiMonitorState {
    std::vector<std::uint32_t> detectChannelsKHz;  // Wifi802Detect
    std::uint8_t detectFlags = 0;
    std::vector<std::uint16_t> monitorChannelsMHz;  // ProtoMonitor
    std::uint16_t recordPeriod = 0;
    bool apListAsked = false;  // a slave follows the master's monitoring once it asked
};

class StreamTable {
public:
    // Held while messages of these streams are built and sent. Removing streams and changing
    // the Wi-Fi set-up wait for it, so that once they return nothing more is sent for what
    // they ended.
    std::unique_lock<std::mutex> holdOutput() { return std::unique_lock<std::mutex>(outputMutex_); }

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
    std::mutex outputMutex_;  // taken before mutex_
    mutable std::mutex mutex_;
    std::vector<StreamInfo> streams_;
    WifiMonitorState wifi_;
};

}  // namespace brevind
