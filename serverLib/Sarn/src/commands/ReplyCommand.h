#pragma once
// Base of the commands whose reply carries data: the bounds check every reply parser makes
// before it reads, and the path of a reply whose fields do not fit.

#include "support/Log.h"
#include "wire/SensorCommand.h"

#include <cstddef>
#include <cstdint>

namespace sarn::detail {

// Status a command takes when its reply is malformed ("Invalid Length" in the status table),
// so that a synchronous sender sees the command fail.
constexpr std::uint16_t STATUS_MALFORMED_REPLY = 0x0F07;

constexpr std::uint32_t CODE_MALFORMED_REPLY = 0x180D0000 + STATUS_MALFORMED_REPLY;
constexpr std::uint32_t CODE_MALFORMED_RADIO_INFO = 0xF80D0000;

// true when the size bytes from offset lie inside a message of length bytes.
constexpr bool fits(std::size_t length, std::size_t offset, std::size_t size) {
    return offset <= length && size <= length - offset;
}

class ReplyCommand : public SensorCommand {
public:
    using SensorCommand::SensorCommand;

    // Set when the reply did not hold the fields it names; the results are then left empty.
    bool malformed = false;

protected:
    // Logs "Malformed %s Command response" and fails the command.
    void rejectReply(CommandContext& context, int logType = LOG_WARNING,
                     std::uint32_t code = CODE_MALFORMED_REPLY);
};

}  // namespace sarn::detail
