#pragma once
// What a command's reply parser may touch of the session. The live session implements it;
// tests implement it with a recording fake. Every call is made on the receive thread with
// the session's critical section held.

#include <Sarn/SarnRecords.h>
#include <Sarn/SarnRequests.h>

#include <cstdint>
#include <vector>

namespace sarn::detail {

class SessionLog;

// One entry of a RadioInfo reply, already mapped (antenna mask rules applied).
struct RadioBandInfo {
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
    std::uint32_t bandwidth = 0;
    std::uint32_t resolutionLimit = 0;
    std::uint32_t radioKind = 0;
    std::uint32_t radioWord = 0;
    std::uint8_t infoBytes24to29[6] = {};
    std::uint8_t serial[6] = {};
    std::int8_t minRefAmplitude = 0;
    std::int8_t maxRefAmplitude = 0;
    std::uint8_t antennaMask = 1;
    std::uint8_t byte39 = 0;
    std::uint8_t byte40 = 0;
    bool fiveGHz = false;  // left + right in [10000000, 11800001]
    bool lowBand = false;  // left + right below 4000002
};

// The first 12 bytes of the last master-ID message.
struct MasterInfo {
    std::uint8_t address[4] = {};  // in text order
    std::uint16_t port = 0;
    std::uint8_t flags = 0;  // bit 0: this client is master
};

class CommandContext {
public:
    virtual ~CommandContext() = default;

    virtual SessionLog* sessionLog() = 0;
    virtual std::uint32_t vspVersion() const = 0;

    virtual SensorStatus& sensorStatus() = 0;
    virtual WifiNICs& wifiNICs() = 0;
    virtual void setNicKind(std::uint16_t kind) = 0;
    virtual void setWifiCaps(std::uint8_t caps) = 0;
    virtual const MasterInfo& masterInfo() const = 0;

    // RadioInfo reply: replaces the session's radio bands.
    virtual void setRadioBands(const std::vector<RadioBandInfo>& bands) = 0;
    // Reply to an asynchronous Poll: writes the "(%.1f kbps, ...)" status line.
    virtual void writeStatusLine() = 0;
    // APList reply: one whole entry handed to the stream dispatch as a BSSRecord (0x4202).
    virtual void dispatchStreamMessage(const std::uint8_t* message, std::size_t length) = 0;
    // CloseStream reply (solicited, with the id asked for) or unsolicited CloseStream response.
    virtual void streamsClosed(const std::uint8_t* message, std::size_t length, std::uint32_t expectedId,
                               bool solicited) = 0;
    // Queues a notification to target (the session callback when null).
    virtual void notify(SarnCallback* target, sarn::NotificationType type, std::uint32_t code) = 0;
};

}  // namespace sarn::detail
