// The ProtoInfo reply: the sensor's Wi-Fi channels and NICs, in one of three layouts chosen
// by the NIC kind.

#include "commands/WifiCommands.h"

#include "support/Text.h"
#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/MessageTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace sarn::detail {

using wire::be16;
using wire::be32;

namespace {

constexpr std::size_t HEADER_SIZE = 26;  // the channel offset at 24 is the last header field
constexpr std::uint16_t MIN_CHANNEL_OFFSET = 26;
constexpr std::uint16_t MIN_KIND1_OFFSET = 29;
constexpr std::uint32_t CODE_NO_NICS = 0xF0000000;

constexpr std::uint16_t KIND_0 = 0;
constexpr std::uint16_t KIND_1 = 1;
constexpr std::uint16_t KIND_NONE = 0xFFFF;

// A kind-1 NIC entry: version word, MAC, the two text lengths, then the texts.
constexpr std::size_t NIC_ENTRY_FIXED = 12;

// The 18 characters hold six hex pairs, five colons and the terminator.
std::string macText(const std::uint8_t* mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// An 8-bit text of count bytes up to its terminator; counts of 0 and 1 hold no text.
std::u16string nicText(const std::uint8_t* bytes, std::size_t count) {
    if (count < 2)
        return {};
    // Without a terminator find returns the end, so the whole count is taken.
    const std::size_t n = std::find(bytes, bytes + count, 0) - bytes;
    return fromLatin1(bytes, n);
}

// Returns false only when the channel list runs past the reply. A kind-1 reply with no channels,
// or with an offset below the minimum, is well formed and leaves the list empty.
bool readChannels(const std::uint8_t* m, std::size_t length, std::uint16_t kind, WifiNICs& nics) {
    std::size_t count = m[6];
    std::size_t offset = be16(m + 24);
    // Kind 1 has its own count and offset, which replace those at 6 and 24, though the caller has
    // already required the latter to be usable.
    if (kind == KIND_1) {
        count = m[16];
        offset = be16(m + 18);
        if (count == 0 || offset < MIN_KIND1_OFFSET)
            return true;
    }
    if (!fits(length, offset, 2 * count))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        nics.channels.push_back(be16(m + offset + 2 * i));
    return true;
}

// Needs no length: the last byte read is 23, inside the header the caller has checked.
void readKind0Nic(const std::uint8_t* m, WifiNICs& nics) {
    WifiNIC& nic = nics.nics[0];
    nic.vendor = u"Keltrix";
    const std::uint16_t version = be16(m + 22);
    if (version <= 1)
        nic.version = version == 0 ? u"2.4.2.33.0" : u"2.4.2.33.1";
    else
        nic.version = toU16("Unknown_" + std::to_string(version));
    // The EEPROM word splits into a 4-bit and a 12-bit number, the other fields into two 4-bit
    // halves: a word of 0x4012 prints as 4.18, a byte of 0x53 as 5.3.
    const std::uint16_t eeprom = be16(m + 18);
    char details[64];
    std::snprintf(details, sizeof details, "MAC=%u.%u,PHY=%u.%u,EEPROM=%u.%u,RADIO=%u.%u", m[16] >> 4, m[16] & 0xFu,
                  m[17] >> 4, m[17] & 0xFu, eeprom >> 12, eeprom & 0xFFFu, m[20] >> 4, m[20] & 0xFu);
    nic.details = toU16(details);
    copyToFixed(nic.macText, std::size(nic.macText), toU16(macText(m + 8)));
    nic.nicKind = m[7];
    nics.nicCount = 1;
}

// Walks entries of varying size, so each start depends on the text lengths of the entry before it
// and none can be skipped unchecked.
bool readKind1Nics(const std::uint8_t* m, std::size_t length, WifiNICs& nics) {
    std::size_t at = be16(m + 20);
    if (at < MIN_KIND1_OFFSET)
        return true;
    // Entries beyond the fixed array's size are ignored, not treated as an error.
    const std::size_t count = std::min<std::size_t>(m[17], WifiNICs::MAX_NICS);
    for (std::size_t i = 0; i < count; ++i) {
        // Must come before the two text lengths are read, since they lie in the fixed part; a
        // second check then covers the texts themselves.
        if (!fits(length, at, NIC_ENTRY_FIXED))
            return false;
        const std::uint8_t* entry = m + at;
        const std::size_t detailsLength = entry[10];
        const std::size_t vendorLength = entry[11];
        if (!fits(length, at + NIC_ENTRY_FIXED, detailsLength + vendorLength))
            return false;
        WifiNIC& nic = nics.nics[i];
        char version[16];
        std::snprintf(version, sizeof version, "0x%08x", static_cast<unsigned>(be32(entry)));
        nic.version = toU16(version);
        copyToFixed(nic.macText, std::size(nic.macText), toU16(macText(entry + 4)));
        nic.details = nicText(entry + NIC_ENTRY_FIXED, detailsLength);
        nic.vendor = nicText(entry + NIC_ENTRY_FIXED + detailsLength, vendorLength);
        nic.nicKind = m[7];
        nics.nicCount = static_cast<std::uint32_t>(i + 1);
        // Texts of 10 and 6 bytes put the next entry 12 + 10 + 6 = 28 bytes further on.
        at += NIC_ENTRY_FIXED + detailsLength + vendorLength;
    }
    return true;
}

// Shows the eight bytes from 16 as raw hex, since the kind gives no known layout for them. The MAC
// text and NIC kind keep their defaults.
void readUnknownNic(const std::uint8_t* m, WifiNICs& nics) {
    char text[32];
    std::snprintf(text, sizeof text, "Unknown_0x%02x%02x%02x%02x%02x%02x%02x%02x", m[16], m[17], m[18], m[19], m[20],
                  m[21], m[22], m[23]);
    WifiNIC& nic = nics.nics[0];
    nic.vendor = u"Unknown";
    nic.version = toU16(text);
    nic.details = nic.version;
    nics.nicCount = 1;
}

}  // namespace

PrtQueryCmd::PrtQueryCmd() : ReplyCommand(msg::PROTO_INFO, 4) {}

void PrtQueryCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    WifiNICs& nics = context.wifiNICs();
    // The session's list is emptied first and assigned again only after the whole reply has parsed
    // into a local copy, so a rejected reply leaves it empty, never half filled.
    nics = WifiNICs{};
    // The length test must stay first, because the others read up to byte 25. This outcome is
    // logged as having no NICs and does not mark the command malformed.
    if (length < HEADER_SIZE || message[6] == 0 || be16(message + 24) < MIN_CHANNEL_OFFSET || message[7] == 0) {
        log(context.sessionLog(), LOG_INFO, CODE_NO_NICS, "No useable Wifi NICs found");
        return;
    }
    const std::uint16_t kind = be16(message + 14);
    WifiNICs parsed;
    bool wellFormed = readChannels(message, length, kind, parsed);
    if (wellFormed) {
        // KIND_NONE matches no branch: the channels are kept and no NIC is added.
        if (kind == KIND_0)
            readKind0Nic(message, parsed);
        else if (kind == KIND_1)
            wellFormed = readKind1Nics(message, length, parsed);
        else if (kind != KIND_NONE)
            readUnknownNic(message, parsed);
    }
    if (!wellFormed) {
        rejectReply(context);
        return;
    }
    // Reached only on success; the early returns leave the session's earlier kind in place.
    context.setNicKind(kind);
    nics = parsed;
}

}  // namespace sarn::detail
