/*
 * Lays out the messages the sensor builds about sessions, writing each field at a fixed byte
 * offset. The builders touch no shared state, so Sensor can call them under its lock and send the
 * results later. In the two lists a header carries the entry count and the offset of the first
 * entry, and the entries follow back to back.
 */
#include "SessionMessages.h"

#include "Protocol.h"

#include <algorithm>
#include <string_view>

namespace brevind {

namespace {

constexpr std::size_t MASTER_ID_SIZE = 12;
constexpr std::size_t BAND_ENTRIES_OFFSET = 8;
constexpr std::size_t BAND_ENTRY_SIZE = 20;
constexpr std::size_t TEMPLATE_IDS_OFFSET = 12;
// The count travels in a single byte, so a longer list is cut to its first 255 entries to keep
// count and contents in step.
constexpr std::size_t MAX_LIST_ENTRIES = 255;
constexpr std::size_t FAULT_SIZE = 8;
constexpr std::size_t KICK_NAME_OFFSET = 12;
constexpr std::size_t CLOSED_IDS_OFFSET = 8;
constexpr std::string_view STAND_IN_NAME = "brevind";

}  // namespace

// Master address and port are the same for every receiver; only the flag differs, so each client
// needs its own message.
Message masterIdMessage(const ClientInfo& master, bool receiverIsMaster) {
    Message message(proto::MASTER_ID, MASTER_ID_SIZE);
    message.u32(4, master.peer.address);
    message.u16(8, master.peer.port);
    message.u8(10, receiverIsMaster ? 1 : 0);
    return message;
}

Message bandListMessage(const std::vector<MonitoredBand>& bands) {
    const std::size_t count = std::min(bands.size(), MAX_LIST_ENTRIES);
    // Two bands make 8 + 2 * 20 = 48 bytes, with the second entry at offset 28. The header repeats
    // the offset and entry size used here, so the constants must change together with the field
    // offsets below.
    Message message(proto::BAND_LIST, BAND_ENTRIES_OFFSET + count * BAND_ENTRY_SIZE);
    message.u8(4, static_cast<std::uint8_t>(BAND_ENTRIES_OFFSET));
    message.u8(5, static_cast<std::uint8_t>(count));
    message.u8(6, static_cast<std::uint8_t>(BAND_ENTRY_SIZE));
    for (std::size_t i = 0; i < count; ++i) {
        const MonitoredBand& band = bands[i];
        const std::size_t at = BAND_ENTRIES_OFFSET + i * BAND_ENTRY_SIZE;
        message.u32(at, band.id);
        message.u32(at + 4, band.centreKHz);
        message.u32(at + 8, band.spanKHz);
        message.u32(at + 12, band.updateUs);
        message.u16(at + 16, band.points);
        message.u8(at + 18, band.antenna);
    }
    return message;
}

Message templateListMessage(const std::vector<std::uint32_t>& templateIds) {
    const std::size_t count = std::min(templateIds.size(), MAX_LIST_ENTRIES);
    Message message(proto::TEMPLATE_LIST_MSG, TEMPLATE_IDS_OFFSET + 4 * count);
    message.u16(4, static_cast<std::uint16_t>(TEMPLATE_IDS_OFFSET));
    message.u8(8, static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        message.u32(TEMPLATE_IDS_OFFSET + 4 * i, templateIds[i]);
    return message;
}

Message systemFaultMessage(std::uint16_t status) {
    Message message(proto::SYSTEM_FAULT, FAULT_SIZE);
    message.u16(4, status);
    return message;
}

Message kickMessage(std::uint32_t kickerAddress, const ClientName& kickerName) {
    Message message = systemFaultMessage(proto::KICKED_OFF);
    message.u32(8, kickerAddress);
    message.bytes(KICK_NAME_OFFSET, kickerName);
    return message;
}

Message closedStreamsMessage(std::uint16_t status, const std::vector<std::uint32_t>& ids) {
    // Room for one id is kept even when the list is empty, so the length is at least 12 bytes;
    // three ids make 20.
    const std::size_t length = CLOSED_IDS_OFFSET + 4 * std::max<std::size_t>(1, ids.size());
    Message message = Message::reply(proto::CLOSE_STREAM, status, length);
    for (std::size_t i = 0; i < ids.size(); ++i)
        message.u32(CLOSED_IDS_OFFSET + 4 * i, ids[i]);
    return message;
}

ClientName standInName() {
    // UTF-16 in the client's own byte order (little-endian), zero-padded.
    ClientName name{};
    // Each ASCII character fills the low byte of its 16-bit unit and the zeroed array supplies the
    // high byte, so the seven letters take 14 bytes. A character outside ASCII would need real
    // conversion.
    for (std::size_t i = 0; i < STAND_IN_NAME.size(); ++i)
        name[2 * i] = static_cast<std::uint8_t>(STAND_IN_NAME[i]);
    return name;
}

}  // namespace brevind
