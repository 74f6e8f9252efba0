/*
 * Fails a command whose reply cannot be parsed, setting its flag and status before logging the
 * command type's name.
 */
#include "commands/ReplyCommand.h"

#include "wire/CommandContext.h"
#include "wire/NameTables.h"

namespace sarn::detail {

void ReplyCommand::rejectReply(CommandContext& context, int logType, std::uint32_t code) {
    malformed = true;
    status = STATUS_MALFORMED_REPLY;
    log(context.sessionLog(), logType, code, "Malformed %s Command response", typeName(type).c_str());
}

}  // namespace sarn::detail
