// Chooses the payload decoder for a stream message by the stream's kind and the message type.

#include "streams/decode/Decoders.h"
#include "streams/decode/Payload.h"

#include "wire/MessageTypes.h"

namespace sarn::detail {
namespace {

// The type is the 16-bit word in bytes 2 and 3, so four bytes are enough to read it; longer
// minimums are left to the individual decoders.
constexpr std::size_t HEADER_BYTES = 4;
constexpr std::size_t TYPE_OFFSET = 2;
constexpr std::size_t CLOSED_IDS_OFFSET = 8;

}  // namespace

// The kind is checked before the type because a type alone does not settle the decoder: STA_RECORD
// goes to decodeStaRecord on the event stream but to decodeStationRecord on the periodic one. A
// message under four bytes, an unlisted kind or a type that does not belong to its kind gives
// null, the same answer a decoder gives for a malformed message.
StreamMsgPtr<> decodeStreamMessage(sarn::RequestType kind, const DecodeInput& input,
                                   std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < HEADER_BYTES)
        return nullptr;
    const std::uint16_t type = payload.u16(TYPE_OFFSET);
    switch (kind) {
    case sarn::HW_FFT:
        if (type == msg::HWFFT_DATA)
            return decodeHwFft(input, message);
        break;
    case sarn::PVF:
        if (type == msg::PVF_DATA)
            return decodePvf(input, message);
        break;
    case sarn::PVT:
        if (type == msg::PVT_DATA)
            return decodePvt(input, message);
        break;
    case sarn::AQ:
        if (type == msg::AQ_DATA)
            return decodeAq(input, message);
        break;
    case sarn::INTERFERER:
        if (type == msg::INTERFERER_FLAGS)
            return decodeInterfererFlags(input, message);
        if (type == msg::INTERFERER_TAGS)
            return decodeInterfererTags(input, message);
        break;
    case sarn::WIFI802_EVENT:
        if (type == msg::WIFI802_EVENT)
            return decodeWifiEvent(input, message);
        if (type == msg::BSS_RECORD)
            return decodeBssRecord(input, message);
        if (type == msg::STA_RECORD)
            return decodeStaRecord(input, message);
        if (type == msg::NIC_STATUS)
            return decodeNicStatus(input, message);
        break;
    case sarn::WIFI802_PERIODIC:
        if (type == msg::STA_RECORD)
            return decodeStationRecord(input, message);
        break;
    case sarn::GEIGER_COUNTER:
        if (type == msg::GEIGER_DATA)
            return decodeGeiger(input, message);
        break;
    case sarn::SNAPSHOT_BUFFER:
        if (type == msg::SNAPSHOT_DATA)
            return decodeSnapshot(input, message);
        break;
    default:
        break;
    }
    return nullptr;
}

std::vector<std::uint32_t> decodeClosedStreamIds(std::span<const std::uint8_t> reply) {
    const Payload payload(reply);
    std::vector<std::uint32_t> ids;
    // Walks big-endian 32-bit ids up to the end of the reply. A 20-byte reply is read at offsets
    // 8, 12 and 16; one to three left-over bytes are ignored, and a reply under 12 bytes gives an
    // empty list.
    for (std::size_t offset = CLOSED_IDS_OFFSET; payload.holds(offset, 4); offset += 4) {
        // A zero entry is skipped without ending the walk, so ids after it are still collected.
        if (const std::uint32_t id = payload.u32(offset); id != 0)
            ids.push_back(id);
    }
    return ids;
}

}  // namespace sarn::detail
