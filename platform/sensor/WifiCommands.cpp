// Wi-Fi commands: the NIC report, and the channel set-up of 802.11 monitoring and detection,
// kept in the client's stream table for the 802.11 streams.

#include "CommandHandlers.h"
#include "Connection.h"
#include "InfoReplies.h"
#include "Sensor.h"

namespace brevind {

namespace {

constexpr std::uint8_t WIFI_CAPABILITIES = 6;  // traffic counters absent, no extra record fields
constexpr std::size_t MONITOR_CHANNELS_MIN_OFFSET = 18;
constexpr std::size_t DETECT_CHANNELS_MIN_OFFSET = 8;
constexpr std::size_t AP_ENTRIES_OFFSET = 12;
constexpr std::size_t AP_ENTRY_SIZE = 60;

}  // namespace

void handleProtoInfo(const CommandContext& context) {
    context.connection.reply(protoInfoReply(context.sensor.scene()));
}

void handleProtoMonitor(const CommandContext& context) {
    const MessageView& command = context.command;
    const std::size_t count = command.u8(15);
    const std::size_t offset = command.u16(16);
    if (count > 0 && (offset < MONITOR_CHANNELS_MIN_OFFSET || command.slice(offset, 2 * count).empty())) {
        context.replyStatus(proto::INVALID_LENGTH);
        return;
    }
    context.connection.streams().modifyWifi([&](WifiMonitorState& wifi) {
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

// The static scene has no access points yet: an empty list.
void handleApList(const CommandContext& context) {
    Message reply = context.replyMessage(proto::OK, AP_ENTRIES_OFFSET);
    reply.u8(6, static_cast<std::uint8_t>(AP_ENTRIES_OFFSET));
    reply.u8(8, static_cast<std::uint8_t>(AP_ENTRY_SIZE));
    context.connection.reply(reply);
}

}  // namespace brevind
