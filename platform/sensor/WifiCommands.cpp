// Wi-Fi commands: the NIC report, the channel set-up of 802.11 monitoring and detection,
// kept in the client's stream table for the 802.11 streams, and the access point list.

#include "CommandHandlers.h"
#include "Connection.h"
#include "InfoReplies.h"
#include "Sensor.h"
#include "WifiMessages.h"

namespace brevind {

namespace {

constexpr std::size_t MONITOR_CHANNELS_MIN_OFFSET = 18;
constexpr std::size_t DETECT_CHANNELS_MIN_OFFSET = 8;
constexpr std::size_t AP_ENTRIES_OFFSET = 12;

}  // namespace

void handleProtoInfo(const CommandContext& context) {
    context.connection.reply(protoInfoReply(context.sensor.scene()));
}

void handleProtoMonitor(const CommandContext& context) {
    const MessageView& command = context.command;
    const std::size_t count = command.u8(15);
    const std::size_t offset = command.u16(16);
    // Each channel takes two bytes, and the list may not overlap the fixed fields: three channels
    // at offset 18 need bytes 18 to 23. A count of zero skips the check, so the offset is then
    // ignored.
    if (count > 0 && (offset < MONITOR_CHANNELS_MIN_OFFSET || command.slice(offset, 2 * count).empty())) {
        context.replyStatus(proto::INVALID_LENGTH);
        return;
    }
    // Reached only once the list has been checked, so a rejected command leaves the client's
    // earlier set-up as it was. The new list replaces the old one, and an empty list ends
    // monitoring on these channels.
    context.connection.streams().modifyWifi([&](WifiMonitorState& wifi) {
        // In seconds; WifiReporter takes zero as its default of 20 seconds.
        wifi.recordPeriod = command.u16(4);
        wifi.monitorChannelsMHz.clear();
        for (std::size_t i = 0; i < count; ++i)
            wifi.monitorChannelsMHz.push_back(command.u16(offset + 2 * i));
    });
    Message reply = context.replyMessage(proto::OK);
    reply.u8(6, WIFI_CAPABILITIES);
    context.connection.reply(reply);
}

void handleWifi802Detect(const CommandContext& context) {
    const MessageView& command = context.command;
    const std::size_t offset = command.u16(4);
    const std::size_t count = command.u8(6);
    // Detection channels are 32-bit kHz values, four bytes each, unlike the 16-bit MHz values of
    // the monitor command. Two channels at offset 8 therefore need bytes 8 to 15.
    if (count > 0 && (offset < DETECT_CHANNELS_MIN_OFFSET || command.slice(offset, 4 * count).empty())) {
        context.replyStatus(proto::INVALID_LENGTH);
        return;
    }
    context.connection.streams().modifyWifi([&](WifiMonitorState& wifi) {
        wifi.detectFlags = command.u8(7);
        wifi.detectChannelsKHz.clear();
        for (std::size_t i = 0; i < count; ++i)
            wifi.detectChannelsKHz.push_back(command.u32(offset + 4 * i));
    });
    context.replyStatus(proto::OK);
}

// One BSS record per access point on air, whatever the monitor set-up. A slave asks for
// the list when it opens its 802.11 stream and from then on hears the master's monitoring.
void handleApList(const CommandContext& context) {
    const RadioScene& radio = context.sensor.radio();
    const SceneTime now = context.sensor.sceneTime();
    // The records are gathered first because the reply's size depends on how many access points
    // are on air.
    std::vector<Message> entries;
    for (std::size_t i = 0; i < radio.accessPoints().size(); ++i) {
        if (!radio.accessPointPresence(i, now).onAir)
            continue;
        unsigned stations = 0;
        for (std::size_t s = 0; s < radio.stations().size(); ++s)
            stations += radio.stations()[s].accessPoint == i && radio.stationPresence(s, now).onAir ? 1 : 0;
        const AccessPoint& ap = radio.accessPoints()[i];
        entries.push_back(bssRecord(ap, true, ap.levelDbm, static_cast<std::uint8_t>(stations)));
    }
    // Two access points give 12 + 2 * 60 = 132 bytes; with none on air the reply is just the
    // 12-byte head. The offset and the record size are also written into the head, at bytes 6 and
    // 8.
    Message reply = context.replyMessage(proto::OK, AP_ENTRIES_OFFSET + entries.size() * BSS_RECORD_SIZE);
    reply.u8(6, static_cast<std::uint8_t>(AP_ENTRIES_OFFSET));
    reply.u8(8, static_cast<std::uint8_t>(BSS_RECORD_SIZE));
    for (std::size_t i = 0; i < entries.size(); ++i)
        reply.bytes(AP_ENTRIES_OFFSET + i * BSS_RECORD_SIZE, entries[i].view());
    // Set before the reply is handed over, so the stream table already knows of the request by the
    // time the client can react to the list.
    context.connection.streams().modifyWifi([](WifiMonitorState& wifi) { wifi.apListAsked = true; });
    context.connection.reply(reply);
}

}  // namespace brevind
