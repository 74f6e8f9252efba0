#pragma once
// Payload decoders: turn one sensor stream message into the record its request receives.
// Each takes the whole message (header included; its size is the message's length field).
// Every offset, count and size is checked against that length: a message that does not fit
// gives null, which the caller logs as "Dropped Corrupted %s Stream message".

#include <Sarn/SarnRequests.h>
#include <Sarn/StreamMsg.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sarn::detail {

struct StreamMsgRelease {
    void operator()(StreamMsg* message) const { message->release(); }
};
template <typename T = StreamMsg>
using StreamMsgPtr = std::unique_ptr<T, StreamMsgRelease>;

// What a decoder needs of its stream and session, taken under the session's lock.
struct DecodeInput {
    SarnStreamRequest* request = nullptr;
    std::uint32_t streamId = 0;  // host order

    // HwFFT streams.
    sarn::HwFftSubType hwFftSubType = sarn::HWFFT_SUBTYPE_0;
    std::uint32_t hwParamA = 0;
    std::uint32_t hwParamB = 0;

    // PVF and PVT streams: the open reply's radio usage and the granted sweep.
    float radioUsage = 0.0f;
    std::uint32_t centerKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint32_t resolutionHz = 0;
    std::uint8_t gated = 0;
    sarn::TriggerMode triggerMode = sarn::NO_TRIGGER;

    // AQ streams: the mask the sensor accepted and the band's edges.
    std::uint32_t aqAcceptedMask = 0;
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;

    // The stream's own channel map (AQ, interferer, 802.11 event); null when it has none.
    const ChannelMap* channels = nullptr;

    // The session's Wi-Fi capability byte.
    std::uint8_t wifiCaps = 6;
};

// 0x2213; sub-types 3 and 4 give HwFftHDData (12-bit points).
StreamMsgPtr<HwFftData> decodeHwFft(const DecodeInput& input, std::span<const std::uint8_t> message);
// 0x2220 and 0x2221: points are i16 / 128 dBm.
StreamMsgPtr<PvfData> decodePvf(const DecodeInput& input, std::span<const std::uint8_t> message);
StreamMsgPtr<PvtData> decodePvt(const DecodeInput& input, std::span<const std::uint8_t> message);
// 0x2215: the seven measurements laid out by the accepted mask over the stream's channels.
StreamMsgPtr<SmcAqData> decodeAq(const DecodeInput& input, std::span<const std::uint8_t> message);
// 0x2219 (flag word) and 0x221E (tagged elements).
StreamMsgPtr<InterfererEventData> decodeInterfererFlags(const DecodeInput& input,
                                                        std::span<const std::uint8_t> message);
StreamMsgPtr<InterfererEventData> decodeInterfererTags(const DecodeInput& input,
                                                       std::span<const std::uint8_t> message);
// The 802.11 event stream: 0x221B, BSSRecord 0x4202, STARecord 0x4203, NICStatus 0x4204 (kind 0).
StreamMsgPtr<Wifi802EventData> decodeWifiEvent(const DecodeInput& input, std::span<const std::uint8_t> message);
StreamMsgPtr<Wifi802EventData> decodeBssRecord(const DecodeInput& input, std::span<const std::uint8_t> message);
StreamMsgPtr<Wifi802EventData> decodeStaRecord(const DecodeInput& input, std::span<const std::uint8_t> message);
StreamMsgPtr<Wifi802EventData> decodeNicStatus(const DecodeInput& input, std::span<const std::uint8_t> message);
// 0x4203 on the 802.11 periodic stream.
StreamMsgPtr<Station802Data> decodeStationRecord(const DecodeInput& input, std::span<const std::uint8_t> message);
// 0x221C on a sensor Geiger stream.
StreamMsgPtr<GeigerEventData> decodeGeiger(const DecodeInput& input, std::span<const std::uint8_t> message);
// 0x221F: the whole message.
StreamMsgPtr<SnapshotBufferData> decodeSnapshot(const DecodeInput& input, std::span<const std::uint8_t> message);

// Picks the decoder for a stream of this request type by the message's type word;
// null for a type the stream does not carry.
StreamMsgPtr<> decodeStreamMessage(sarn::RequestType kind, const DecodeInput& input,
                                   std::span<const std::uint8_t> message);

// A station seen in a BSSRecord, STARecord or periodic record, for the Wi-Fi Geiger stream
// that watches its MAC.
struct StationSighting {
    std::array<std::uint8_t, 6> mac{};
    float rssi = 0.0f;
    bool stationLeft = false;  // a BSSRecord whose flag bit 0 is clear
};

// The sighting a 0x4202 or 0x4203 message carries (periodicStream: the 0x4203 goes to the
// periodic stream); none for other types or a message its decoder would refuse.
std::optional<StationSighting> findStationSighting(std::span<const std::uint8_t> message, bool periodicStream);

// The Wi-Fi Geiger stream's measurement {0, rssi, 0}; null for a zero RSSI.
StreamMsgPtr<GeigerEventData> makeWifiGeigerEvent(SarnStreamRequest* geigerRequest,
                                                  const StationSighting& sighting);

// The non-zero stream ids listed from offset 8 of a CloseStream reply (whole u32s only).
std::vector<std::uint32_t> decodeClosedStreamIds(std::span<const std::uint8_t> reply);

}  // namespace sarn::detail
