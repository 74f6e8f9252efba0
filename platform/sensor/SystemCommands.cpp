// System and platform commands: polling, clients and kicks, restart, platform facts, debug
// level and the classifier archive that the master leaves for its slaves.

#include "CommandHandlers.h"
#include "Connection.h"
#include "InfoReplies.h"
#include "Sensor.h"
#include "SessionMessages.h"

#include <algorithm>

namespace brevind {

namespace {

// An entry keeps address, port, version and seconds in its first 16 bytes, which leaves 68 for the
// name. Entry 2, for example, starts at 8 + 2 * 84 = 176.
constexpr std::size_t CLIENT_ENTRY_SIZE = 84;
constexpr std::size_t CLIENT_ENTRIES_OFFSET = 8;
constexpr std::size_t ZIP_OFFSET_IN_COMMAND = 4;
// Two bytes further in than in the command, so an archive makes a longer reply than the command
// that brought it; handlePutZip checks against this larger offset.
constexpr std::size_t ZIP_OFFSET_IN_REPLY = 6;
constexpr std::uint8_t KICK_FLAG_MAKE_MASTER = 0x01;

}  // namespace

void handlePoll(const CommandContext& context) {
    context.connection.reply(pollReply(context.sensor.scene(), context.sensor.pollFacts()));
}

void handlePing(const CommandContext& context) { context.replyStatus(proto::OK); }

void handleClientList(const CommandContext& context) {
    std::vector<ClientInfo> clients = context.sensor.state()->clients.clients();
    // The division rounds down, so only whole entries are sent. Clients beyond that number are
    // left out and the status is still OK.
    const std::size_t maxEntries = (proto::MAX_MESSAGE_SIZE - CLIENT_ENTRIES_OFFSET) / CLIENT_ENTRY_SIZE;
    clients.resize(std::min(clients.size(), maxEntries));
    Message reply = context.replyMessage(proto::OK, CLIENT_ENTRIES_OFFSET + clients.size() * CLIENT_ENTRY_SIZE);
    // The entry size and the offset of the first entry travel in the reply, so a reader can step
    // through the list without fixed numbers. Each has to fit in one byte.
    reply.u8(6, static_cast<std::uint8_t>(CLIENT_ENTRY_SIZE));
    reply.u8(7, static_cast<std::uint8_t>(CLIENT_ENTRIES_OFFSET));
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const ClientInfo& client = clients[i];
        const std::size_t at = CLIENT_ENTRIES_OFFSET + i * CLIENT_ENTRY_SIZE;
        reply.u32(at, client.peer.address);
        reply.u16(at + 4, client.peer.port);
        // The client's protocol version, then its seconds connected.
        reply.u32(at + 8, client.version);
        // Measured on the steady clock, so a change of the wall clock does not alter the seconds
        // reported.
        reply.u32(at + 12, static_cast<std::uint32_t>(
                               std::chrono::duration_cast<std::chrono::seconds>(now - client.joined).count()));
        reply.bytes(at + 16, client.name);
    }
    context.connection.reply(reply);
}

// Address 0 names every other client and port 0 any port. Flag bit 0 hands the master role
// to the named client instead of kicking it.
void handleKickOrMaster(const CommandContext& context) {
    const std::uint32_t address = context.command.u32(4);
    const std::uint16_t port = context.command.u16(8);
    const std::uint8_t flag = context.command.u8(10);
    const std::uint32_t self = context.connection.id();

    std::vector<std::uint32_t> targets;
    ClientInfo kicker;
    bool master = false;
    {
        // The state handle lives only in this block. Ids and the kicker's details are copied out,
        // so the role change, the kick messages and the replies below work without it.
        auto state = context.sensor.state();
        master = state->clients.isMaster(self);
        if (master)
            kicker = *state->clients.find(self);
        // The sender is skipped even when its own address and port are given, so a master cannot
        // kick itself. Address 0 with port 5000 picks every other client on port 5000; 0 and 0
        // picks all the others.
        for (const ClientInfo& client : state->clients.clients())
            if (client.connectionId != self && (address == 0 || address == client.peer.address) &&
                (port == 0 || port == client.peer.port))
                targets.push_back(client.connectionId);
    }
    // Tested before the target list, so a client that is not master gets the same refusal whether
    // or not its target exists.
    if (!master) {
        context.replyStatus(proto::INSUFFICIENT_PRIVILEGES);
        return;
    }
    if (targets.empty()) {
        context.replyStatus(proto::INVALID_VALUE);
        return;
    }
    if (flag & KICK_FLAG_MAKE_MASTER) {
        // There is one master role, so when several clients match, the first in the client list
        // gets it and the rest are left alone. The ids were collected earlier, so makeMaster has
        // the last word on whether the change succeeds.
        context.replyStatus(context.sensor.makeMaster(targets.front()) ? proto::OK : proto::INVALID_VALUE);
        return;
    }
    // Targets are matched by connection id, not by address again. One that has left since the ids
    // were collected is simply not found here, and the command still answers OK.
    for (const auto& connection : context.sensor.connections()) {
        if (std::find(targets.begin(), targets.end(), connection->id()) == targets.end())
            continue;
        context.sensor.log().info("client %u kicked by client %u", connection->id(), self);
        connection->sendAndClose(kickMessage(kicker.peer.address, kicker.name));
    }
    context.replyStatus(proto::OK);
}

void handleRestart(const CommandContext& context) {
    const std::uint32_t argument = context.command.u32(4);
    context.sensor.observations().restart(argument);
    context.sensor.log().info("client %u: restart %u", context.connection.id(), argument);
    context.replyStatus(proto::OK);
}

void handlePlatformInfo(const CommandContext& context) {
    // Read in a statement of its own, so the temporary state handle is gone before the reply is
    // built and sent.
    const std::uint32_t debugLevel = context.sensor.state()->debugLevel;
    context.connection.reply(platformInfoReply(context.sensor.scene(), debugLevel));
}

void handleDebug(const CommandContext& context) {
    context.sensor.state()->debugLevel = context.command.u32(4);
    context.replyStatus(proto::OK);
}

void handlePutZip(const CommandContext& context) {
    const auto archive = context.command.slice(ZIP_OFFSET_IN_COMMAND, context.command.size() - ZIP_OFFSET_IN_COMMAND);
    // Only an archive that a GetZip reply can carry back is worth keeping.
    if (archive.size() + ZIP_OFFSET_IN_REPLY > proto::MAX_MESSAGE_SIZE) {
        context.replyStatus(proto::INVALID_LENGTH);
        return;
    }
    // The role check and the store share one state handle. A new archive replaces the old one
    // whole, and a refused one leaves it untouched.
    bool kept = false;
    {
        auto state = context.sensor.state();
        kept = state->clients.isMaster(context.connection.id());
        if (kept)
            state->archive.assign(archive.begin(), archive.end());
    }
    context.replyStatus(kept ? proto::OK : proto::INSUFFICIENT_PRIVILEGES);
}

void handleGetZip(const CommandContext& context) {
    // Copied out first, so the state handle is not kept while the reply is filled and sent. No
    // role is needed to fetch it, and an empty archive is still answered with OK.
    const std::vector<std::uint8_t> archive = context.sensor.state()->archive;
    Message reply = context.replyMessage(proto::OK, ZIP_OFFSET_IN_REPLY);
    reply.bytes(ZIP_OFFSET_IN_REPLY, archive);
    context.connection.reply(reply);
}

}  // namespace brevind
