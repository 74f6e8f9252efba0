#pragma once
// The sensor's answer to each command. Every handler replies exactly once (the connection may
// still withhold or delay the reply) and leaves the sensor's shared state consistent.

#include "Message.h"
#include "Protocol.h"

#include <cstddef>
#include <cstdint>

namespace brevind {

class Connection;
class Sensor;

struct CommandContext {
    Connection& connection;
    Sensor& sensor;
    const MessageView& command;

    Message replyMessage(std::uint16_t status, std::size_t length = 8) const {
        return Message::reply(command.type(), status, length);
    }
    // A reply that carries nothing but its status.
    void replyStatus(std::uint16_t status) const;
};

// System and platform commands.
void handlePoll(const CommandContext& context);
void handlePing(const CommandContext& context);
void handleClientList(const CommandContext& context);
void handleKickOrMaster(const CommandContext& context);
void handleRestart(const CommandContext& context);
void handlePlatformInfo(const CommandContext& context);
void handleDebug(const CommandContext& context);
void handlePutZip(const CommandContext& context);
void handleGetZip(const CommandContext& context);

// Spectrum engine: radio, bands, antennas, templates.
void handleRadioInfo(const CommandContext& context);
void handleMonitorBand(const CommandContext& context);
void handleCloseStream(const CommandContext& context);
void handleClassLoad(const CommandContext& context);
void handleSetAntenna(const CommandContext& context);
void handleTestAntenna(const CommandContext& context);
void handleTemplateList(const CommandContext& context);

// Spectrum engine: streams with ids of their own.
void handleHwFft(const CommandContext& context);
void handleAq(const CommandContext& context);
void handleGeigerCounter(const CommandContext& context);
void handleSnapshotBuffer(const CommandContext& context);
void handlePvf(const CommandContext& context);
void handlePvt(const CommandContext& context);
void handleArmStream(const CommandContext& context);

// Wi-Fi.
void handleProtoInfo(const CommandContext& context);
void handleProtoMonitor(const CommandContext& context);
void handleWifi802Detect(const CommandContext& context);
void handleApList(const CommandContext& context);

}  // namespace brevind
