/*
 * Builds the requests that concern the sensor as a whole, such as polling, client handling,
 * restart, platform information and archive transfer, and parses the replies that carry data. Poll
 * and platform replies write into the session's shared sensor status, whereas the client list and
 * a fetched archive stay in the command object. Numbers are big-endian, but the client names are
 * little-endian UTF-16. The parsers that need fixed fields check the length before reading them
 * and before touching the shared status.
 */
#include "commands/SystemCommands.h"

#include "support/Text.h"
#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/MessageTypes.h"

#include <cstring>
#include <iterator>

namespace sarn::detail {

using wire::be16;
using wire::be32;

namespace {

// Poll reply: the fields read for every Poll end with the SMC load at byte 42.
constexpr std::size_t POLL_REPLY_MIN = 43;

// ClientList entry: address, port, two words, then 32 UTF-16 units of name.
constexpr std::size_t CLIENT_ENTRY_FIXED = 80;
constexpr std::size_t CLIENT_NAME_OFFSET = 16;
constexpr std::size_t CLIENT_NAME_UNITS = 32;
constexpr std::size_t CLIENT_LIST_HEADER = 8;

// PltfrmInfo reply: the fixed fields end with the platform word at 72.
constexpr std::size_t PLATFORM_REPLY_MIN = 76;
// The offset field itself occupies bytes 6 and 7, so text cannot start before 8.
constexpr std::size_t PLATFORM_TEXT_MIN_OFFSET = 8;

constexpr std::size_t REPLY_BODY_OFFSET = 6;

// Text up to its first zero byte, at most count bytes.
std::u16string latin1Text(const std::uint8_t* bytes, std::size_t count) {
    // A count of 0 finds no zero byte and gives an empty text.
    const void* zero = std::memchr(bytes, 0, count);
    std::size_t n = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes) : count;
    return fromLatin1(bytes, n);
}

// Client names travel as the clients sent them in their connect messages: UTF-16 units in
// little-endian order.
void copyClientName(char16_t* destination, std::size_t units, const std::uint8_t* wireName) {
    std::u16string name;
    // Stops at the first zero unit or after 32 units, so a name filling the whole field needs no
    // terminator. The reads end at 16 + 64 = 80, the smallest entry size the caller accepts.
    for (std::size_t i = 0; i < CLIENT_NAME_UNITS; ++i) {
        char16_t unit = static_cast<char16_t>(wire::le16(wireName + 2 * i));
        if (unit == 0)
            break;
        name.push_back(unit);
    }
    copyToFixed(destination, units, name);
}

}  // namespace

SysPollCmd::SysPollCmd() : ReplyCommand(msg::POLL, 4) {}

void SysPollCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < POLL_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    SensorStatus& status = context.sensorStatus();
    status.uptimeSecs = be32(message + 32);
    status.cpuPercent = message[40];
    status.memPercent = message[41];
    status.smcPercent = message[42];
    // Only a synchronous poll refreshes the MAC, platform version and VSP limits; the others write
    // a status line from the load figures just stored. Both branches stay within the minimum
    // length checked above.
    if (sync) {
        std::memcpy(status.mac, message + 6, sizeof status.mac);
        status.platformVersion = be32(message + 12);
        status.sensorVspMin = be32(message + 20);
        status.sensorVspMax = be32(message + 24);
    } else {
        context.writeStatusLine();
    }
}

SysPingCmd::SysPingCmd() : SensorCommand(msg::PING, 8) {}

GetClientsCmd::GetClientsCmd() : ReplyCommand(msg::CLIENT_LIST, 4) {}

void GetClientsCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    clients.clear();
    if (length < CLIENT_LIST_HEADER) {
        rejectReply(context);
        return;
    }
    const std::size_t entrySize = message[6];
    const std::size_t offset = message[7];
    // The minimum entry size also keeps the division below from dividing by zero, and the last
    // test keeps length - offset from wrapping. Larger entries are accepted and their extra bytes
    // skipped.
    if (entrySize < CLIENT_ENTRY_FIXED || offset < CLIENT_LIST_HEADER || offset > length) {
        rejectReply(context);
        return;
    }
    const MasterInfo& master = context.masterInfo();
    // The count comes from the message length: 250 bytes with offset 8 and 80-byte entries give
    // 242 / 80 = 3 clients, and the 2 bytes left over are ignored.
    const std::size_t count = (length - offset) / entrySize;
    clients.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = message + offset + i * entrySize;
        VspClient& client = clients[i];
        client.port = be16(entry + 4);
        client.wordA = be32(entry + 8);
        client.wordB = be32(entry + 12);
        // Both address and port must match, as clients may share an address. The port must already
        // be set above.
        client.isMaster = std::memcmp(entry, master.address, sizeof master.address) == 0 && client.port == master.port;
        copyToFixed(client.address, std::size(client.address), toU16(ipv4Text(entry)));
        copyClientName(client.name, std::size(client.name), entry + CLIENT_NAME_OFFSET);
    }
}

KickCmd::KickCmd(const std::array<std::uint8_t, 4>& address, std::uint16_t port, std::uint8_t flag)
    : SensorCommand(msg::KICK_OR_MASTER, 12) {
    // The address goes out in array order, while the port after it is written big-endian.
    std::memcpy(body() + 4, address.data(), address.size());
    wire::putBe16(body() + 8, port);
    body()[10] = flag;
}

PltRestartCmd::PltRestartCmd(std::uint32_t argument) : SensorCommand(msg::RESTART, 8) {
    wire::putBe32(body() + 4, argument);
}

PltInfoCmd::PltInfoCmd() : ReplyCommand(msg::PLATFORM_INFO, 4) {}

void PltInfoCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < PLATFORM_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    const std::size_t textOffset = be16(message + 6);
    // An offset equal to the length is allowed and gives an empty text. Both checks come before
    // the status is touched, so a rejected reply leaves the earlier values whole.
    if (textOffset < PLATFORM_TEXT_MIN_OFFSET || textOffset > length) {
        rejectReply(context);
        return;
    }
    SensorStatus& status = context.sensorStatus();
    status.platformText = latin1Text(message + textOffset, length - textOffset);
    status.debugLevel = be32(message + 12);
    status.platformWord = be32(message + 72);
    // Each version counts only when its own flag byte is 1; otherwise the status keeps the value
    // it had.
    if (message[68] == 1)
        status.driverVersion = be32(message + 56);
    if (message[69] == 1)
        status.appVersion = be32(message + 60);
}

PltDebugCmd::PltDebugCmd(std::uint32_t level) : SensorCommand(msg::DEBUG, 8) { wire::putBe32(body() + 4, level); }

// A null or oversized archive gives length 0, the mark of a command that is not to be sent.
// Otherwise the 4 bytes added are the header the base writes.
PutZipCmd::PutZipCmd(const std::uint8_t* archive, std::size_t size)
    : SensorCommand(msg::PUT_ZIP, archive && size <= MAX_ARCHIVE_BYTES ? static_cast<std::uint16_t>(size + 4) : 0) {
    // An empty archive that is not null still makes a 4-byte message, with nothing to copy.
    if (length != 0 && size != 0)
        std::memcpy(body() + 4, archive, size);
}

GetZipCmd::GetZipCmd() : ReplyCommand(msg::GET_ZIP, 4) {}

// Never rejects: a reply with nothing after byte 6 gives an empty archive, and a longer one
// replaces the earlier contents.
void GetZipCmd::parseResponse(CommandContext&, const std::uint8_t* message, std::size_t length) {
    if (length > REPLY_BODY_OFFSET)
        archive.assign(message + REPLY_BODY_OFFSET, message + length);
    else
        archive.clear();
}

}  // namespace sarn::detail
