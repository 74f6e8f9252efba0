/*
 * Builds the replies to a client's information requests from the facts the scene gives, writing
 * each field at a fixed offset. Lists and texts follow the fixed part, and the replies carry the
 * offsets, counts or entry sizes that a reader needs to find them. The discovery datagram wraps
 * the poll reply, so a change to pollReply() changes both.
 */
#include "InfoReplies.h"

#include "Protocol.h"

#include <algorithm>

namespace brevind {

namespace {

constexpr std::size_t POLL_REPLY_SIZE = 48;
constexpr std::size_t RADIO_ENTRIES_OFFSET = 16;
constexpr std::size_t RADIO_ENTRY_SIZE = 44;
constexpr std::size_t RADIO_ENTRY_SIZE_BEFORE_ANTENNAS = 40;
constexpr std::size_t PLATFORM_TEXT_OFFSET = 76;
constexpr std::size_t NIC_CHANNELS_OFFSET = 32;
constexpr std::size_t KIND0_CHANNELS_OFFSET = 28;
constexpr std::size_t MAX_NIC_TEXT = 255;
constexpr std::size_t MAX_CHANNELS = 255;

// Cuts a text to 255 bytes because its length goes out in one byte. The view points into the
// string, which must outlive it.
std::span<const std::uint8_t> textBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), std::min(text.size(), MAX_NIC_TEXT)};
}

void putChannels(Message& reply, std::size_t offset, const std::vector<std::uint16_t>& channels) {
    for (std::size_t i = 0; i < channels.size(); ++i)
        reply.u16(offset + 2 * i, channels[i]);
}

}  // namespace

Message pollReply(const Scene& scene, const PollFacts& facts) {
    const PlatformFacts platform = scene.platform();
    const LoadFacts load = scene.load();
    Message reply = Message::reply(proto::POLL, proto::OK, POLL_REPLY_SIZE);
    reply.bytes(6, platform.mac);
    reply.u32(12, platform.platformVersion);
    reply.u32(20, proto::VERSION_FIRST);
    reply.u32(24, facts.highestVersion);
    reply.u32(28, facts.holderAddress);
    reply.u32(32, facts.uptimeSecs);
    reply.u8(40, load.cpuPercent);
    reply.u8(41, load.memPercent);
    reply.u8(42, load.smcPercent);
    return reply;
}

std::vector<std::uint8_t> discoveryReply(const Scene& scene, const PollFacts& facts) {
    const Message poll = pollReply(scene, facts);
    // The magic comes before the whole poll reply, so every poll field lies farther back here by
    // the length of the magic.
    std::vector<std::uint8_t> datagram(proto::MAGIC.begin(), proto::MAGIC.end());
    datagram.insert(datagram.end(), poll.view().begin(), poll.view().end());
    return datagram;
}

Message radioInfoReply(const Scene& scene, std::uint32_t version) {
    const std::vector<RadioBandFacts> bands = scene.radioBands();
    // Clients below VERSION_ANTENNAS get the shorter entry. Two bands make a reply of 16 + 2 * 44
    // = 104 bytes with antennas and 96 without.
    const bool antennas = version >= proto::VERSION_ANTENNAS;
    const std::size_t entrySize = antennas ? RADIO_ENTRY_SIZE : RADIO_ENTRY_SIZE_BEFORE_ANTENNAS;
    Message reply = Message::reply(proto::RADIO_INFO, proto::OK, RADIO_ENTRIES_OFFSET + bands.size() * entrySize);
    reply.u32(8, scene.platform().hardwareVersion);
    reply.u8(12, static_cast<std::uint8_t>(RADIO_ENTRIES_OFFSET));
    reply.u8(13, static_cast<std::uint8_t>(bands.size()));
    // The reader steps from band to band by this size, so it has to agree with the offsets
    // computed below.
    reply.u8(14, static_cast<std::uint8_t>(entrySize));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const RadioBandFacts& band = bands[i];
        const std::size_t at = RADIO_ENTRIES_OFFSET + i * entrySize;
        reply.u32(at + 0, band.leftKHz);
        reply.u32(at + 4, band.rightKHz);
        reply.u32(at + 8, band.bandwidthKHz);
        reply.u32(at + 12, band.resolutionLimit);
        reply.u32(at + 16, band.radioKind);
        reply.u32(at + 20, band.radioWord);
        reply.bytes(at + 24, band.info);
        reply.bytes(at + 30, band.serial);
        // The casts keep the bit pattern of a negative amplitude: -90 goes out as 166.
        reply.u8(at + 36, static_cast<std::uint8_t>(band.minRefAmplitude));
        reply.u8(at + 37, static_cast<std::uint8_t>(band.maxRefAmplitude));
        // Offset 40 is already the first byte of the next entry in the short form, so writing it
        // for an older client would damage the following band.
        if (antennas) {
            reply.u8(at + 38, band.antennaMask);
            reply.u8(at + 39, band.info39);
            reply.u8(at + 40, band.info40);
        }
    }
    return reply;
}

Message platformInfoReply(const Scene& scene, std::uint32_t debugLevel) {
    const PlatformFacts platform = scene.platform();
    Message reply = Message::reply(proto::PLATFORM_INFO, proto::OK, PLATFORM_TEXT_OFFSET);
    reply.u16(6, static_cast<std::uint16_t>(PLATFORM_TEXT_OFFSET));
    reply.u32(12, debugLevel);
    reply.u32(56, platform.driverVersion);
    reply.u32(60, platform.appVersion);
    reply.u8(68, 1);
    reply.u8(69, 1);
    reply.u32(72, platform.platformWord);
    // The text starts where the fixed part ends, and no length is written for it here.
    reply.bytes(PLATFORM_TEXT_OFFSET,
                {reinterpret_cast<const std::uint8_t*>(platform.text.data()), platform.text.size()});
    return reply;
}

Message protoInfoReply(const Scene& scene) {
    const WifiFacts wifi = scene.wifi();
    std::vector<std::uint16_t> channels = wifi.channelsMHz;
    // The count goes out in one byte, so channels beyond the first 255 are dropped to keep count
    // and list in step.
    channels.resize(std::min(channels.size(), MAX_CHANNELS));
    const auto channelCount = static_cast<std::uint8_t>(channels.size());
    // At most eight NICs are reported; the loop below uses this count too, not the size of the
    // list.
    const auto nicCount = static_cast<std::uint8_t>(std::min<std::size_t>(wifi.nics.size(), 8));

    // Kind 0 has a layout of its own: it carries the address of the first NIC only and no entries
    // per NIC.
    if (wifi.nicKind == 0) {
        Message reply = Message::reply(proto::PROTO_INFO, proto::OK, KIND0_CHANNELS_OFFSET);
        reply.u8(6, channelCount);
        reply.u8(7, nicCount);
        // front() on an empty list would be undefined; without a NIC the address is not written.
        if (nicCount > 0)
            reply.bytes(8, wifi.nics.front().mac);
        reply.u16(14, 0);
        reply.u8(16, wifi.kind0MacRevision);
        reply.u8(17, wifi.kind0PhyRevision);
        reply.u16(18, wifi.kind0EepromRevision);
        reply.u8(20, wifi.kind0RadioRevision);
        reply.u16(22, wifi.kind0VersionWord);
        reply.u16(24, static_cast<std::uint16_t>(KIND0_CHANNELS_OFFSET));
        // The reply was created only up to this offset, so the list relies on Message growing as
        // it is written.
        putChannels(reply, KIND0_CHANNELS_OFFSET, channels);
        return reply;
    }

    // Kind 1: the channel list, then one entry per NIC with its two texts behind it.
    const std::size_t nicsOffset = (NIC_CHANNELS_OFFSET + 2 * channels.size() + 3) & ~std::size_t{3};
    Message reply = Message::reply(proto::PROTO_INFO, proto::OK, nicsOffset);
    reply.u8(6, channelCount);
    reply.u8(7, nicCount);
    reply.bytes(8, scene.platform().mac);
    reply.u16(14, wifi.nicKind);
    reply.u8(16, channelCount);
    reply.u8(17, nicCount);
    reply.u16(18, static_cast<std::uint16_t>(NIC_CHANNELS_OFFSET));
    reply.u16(20, static_cast<std::uint16_t>(nicsOffset));
    reply.u16(24, static_cast<std::uint16_t>(NIC_CHANNELS_OFFSET));
    putChannels(reply, NIC_CHANNELS_OFFSET, channels);
    std::size_t at = nicsOffset;
    for (std::size_t i = 0; i < nicCount; ++i) {
        const NicFacts& nic = wifi.nics[i];
        const auto details = textBytes(nic.details);
        const auto vendor = textBytes(nic.vendor);
        reply.u32(at, nic.version);
        reply.bytes(at + 4, nic.mac);
        // Both lengths stand before the texts, and they are the sizes after cutting, so they match
        // the bytes that follow.
        reply.u8(at + 10, static_cast<std::uint8_t>(details.size()));
        reply.u8(at + 11, static_cast<std::uint8_t>(vendor.size()));
        reply.bytes(at + 12, details);
        reply.bytes(at + 12 + details.size(), vendor);
        // Entries differ in length, so each starts where the last one ended: texts of 5 and 3
        // bytes make an entry of 20. Only the first entry is sure to start on a multiple of 4.
        at += 12 + details.size() + vendor.size();
    }
    return reply;
}

}  // namespace brevind
