/*
 * Builds the header of an outgoing command and supplies the default handling of its reply.
 * CommandExchange calls parseResponse for accepted replies; a command type whose reply has a body
 * needs an override, or its content is dropped with a warning.
 */
#include "wire/SensorCommand.h"

#include "support/Log.h"
#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/MessageTypes.h"
#include "wire/NameTables.h"

namespace sarn::detail {

namespace {

constexpr std::uint32_t CODE_NO_RESPONSE_HANDLER = 0x18070000;

// Commands whose reply carries nothing but the status.
bool hasBodylessReply(std::uint16_t type) {
    switch (type) {
    case msg::PING:
    case msg::KICK_OR_MASTER:
    case msg::RESTART:
    case msg::DEBUG:
    case msg::PUT_ZIP:
    case msg::SET_ANTENNA:
    case msg::WIFI802_DETECT:
    case msg::GEIGER_COUNTER:
    case msg::ARM_STREAM:
        return true;
    default:
        return false;
    }
}

}  // namespace

SensorCommand::SensorCommand(std::uint16_t commandType, std::uint16_t messageLength)
    : type(commandType), length(messageLength), buffer(messageLength, 0) {
    // A shorter buffer has no room for the header and stays zero; transmit later refuses it. Type
    // 0x2012 with length 8 starts 00 08 20 12.
    if (length >= 4) {
        wire::putBe16(buffer.data(), length);
        wire::putBe16(buffer.data() + 2, type);
    }
}

SensorCommand::~SensorCommand() = default;

void SensorCommand::parseResponse(CommandContext& context, const std::uint8_t*, std::size_t) {
    if (hasBodylessReply(type))
        return;
    log(context.sessionLog(), LOG_WARNING, CODE_NO_RESPONSE_HANDLER + status,
        "%s Command received without a response handler, status = %s", typeName(type).c_str(),
        statusName(status).c_str());
}

}  // namespace sarn::detail
