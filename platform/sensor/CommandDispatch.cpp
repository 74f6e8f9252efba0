/*
 * Routes one received command through a constant table to its handler. The handler gets a context
 * of references to the connection, the sensor and the command bytes, valid only during the call,
 * so it must copy what it wants to keep. Commands that fail the checks are logged and answered
 * here and reach no handler.
 */
#include "CommandDispatch.h"

#include "CommandHandlers.h"
#include "Connection.h"
#include "Sensor.h"

#include <algorithm>
#include <array>

namespace brevind {

namespace {

using Handler = void (*)(const CommandContext&);

// One row per command type. The search takes the first match, so a second row with the same type
// would never be reached.
struct CommandEntry {
    std::uint16_t type;
    std::size_t length;      // the command's fixed length, or the fixed part of a variable one
    bool needsClientManagement;   // ClientList, Kick, TemplateList: newer sensors only
    Handler handle;
};

// The lengths are minimums: a longer command passes, and a handler of a variable-length one must
// check the rest itself. A handler that reads further into the fixed part needs its length raised
// here, since this is the check made before it runs.
constexpr std::array COMMANDS = {
    CommandEntry{proto::POLL, 4, false, handlePoll},
    CommandEntry{proto::PING, 4, false, handlePing},
    CommandEntry{proto::CLIENT_LIST, 4, true, handleClientList},
    CommandEntry{proto::KICK_OR_MASTER, 12, true, handleKickOrMaster},
    CommandEntry{proto::RESTART, 8, false, handleRestart},
    CommandEntry{proto::PLATFORM_INFO, 4, false, handlePlatformInfo},
    CommandEntry{proto::DEBUG, 8, false, handleDebug},
    CommandEntry{proto::PUT_ZIP, 4, false, handlePutZip},
    CommandEntry{proto::GET_ZIP, 4, false, handleGetZip},
    CommandEntry{proto::RADIO_INFO, 4, false, handleRadioInfo},
    CommandEntry{proto::MONITOR_BAND, 36, false, handleMonitorBand},
    CommandEntry{proto::CLOSE_STREAM, 8, false, handleCloseStream},
    CommandEntry{proto::HW_FFT, 24, false, handleHwFft},
    CommandEntry{proto::AQ, 28, false, handleAq},
    CommandEntry{proto::CLASS_LOAD, 24, false, handleClassLoad},
    CommandEntry{proto::SET_ANTENNA, 12, false, handleSetAntenna},
    CommandEntry{proto::WIFI802_DETECT, 8, false, handleWifi802Detect},
    CommandEntry{proto::GEIGER_COUNTER, 12, false, handleGeigerCounter},
    CommandEntry{proto::TEST_ANTENNA, 20, false, handleTestAntenna},
    CommandEntry{proto::SNAPSHOT_BUFFER, 28, false, handleSnapshotBuffer},
    CommandEntry{proto::PVF, 40, false, handlePvf},
    CommandEntry{proto::PVT, 44, false, handlePvt},
    CommandEntry{proto::ARM_STREAM, 8, false, handleArmStream},
    CommandEntry{proto::TEMPLATE_LIST, 8, true, handleTemplateList},
    CommandEntry{proto::PROTO_INFO, 4, false, handleProtoInfo},
    CommandEntry{proto::PROTO_MONITOR, 18, false, handleProtoMonitor},
    CommandEntry{proto::AP_LIST, 4, false, handleApList},
};

}  // namespace

void CommandContext::replyStatus(std::uint16_t status) const { connection.reply(replyMessage(status)); }

void dispatchCommand(Connection& connection, Sensor& sensor, const MessageView& command) {
    const CommandContext context{connection, sensor, command};
    const auto entry = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                    [&](const CommandEntry& e) { return e.type == command.type(); });
    // A session at or below VERSION_BEFORE_CLIENTS gets the same answer for a client management
    // command as for a type that does not exist. This comes before the length test, so a short one
    // is also reported as unknown.
    const bool known = entry != COMMANDS.end() &&
                       (!entry->needsClientManagement || connection.version() > proto::VERSION_BEFORE_CLIENTS);
    if (!known) {
        sensor.log().malformed("client %u: unknown command %04X", connection.id(), command.type());
        context.replyStatus(proto::UNKNOWN_COMMAND);
        return;
    }
    // A MonitorBand command of 35 bytes is refused here; one of 36 or more goes to its handler.
    if (command.size() < entry->length) {
        sensor.log().malformed("client %u: command %04X of %zu bytes is too short", connection.id(), command.type(),
                               command.size());
        context.replyStatus(proto::INVALID_LENGTH);
        return;
    }
    entry->handle(context);
}

}  // namespace brevind
