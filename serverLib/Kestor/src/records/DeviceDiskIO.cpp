/*
 * Moves network devices, interferers and access point records to or from a recording, the same
 * calls serving both directions. The call order is the file layout; version tests choose which
 * base members are present and where the channel list stands. Counts are clamped right after they
 * are transferred, so that code using them later stays within the fixed arrays. The arrays
 * themselves are transferred whole, whatever the count says, which keeps a record's size
 * independent of its contents.
 */
#include <Kestor/KestorDevices.h>

#include "records/RecordTransfer.h"

using kestor::records::clampCount;
using kestor::records::transferInt;
using sarn::DiskIOTransfer;
using sarn::versionBefore;

namespace {

// Categories older recordings imply from a network's ad-hoc flag.
constexpr int CATEGORY_AD_HOC = -2;
constexpr int CATEGORY_IN_NETWORK = -6;

void transferChannels(DiskIOTransfer& t, NetworkDevice& device) {
    transferInt(t, device.channelCount);
    // NO_CHANNELS is the lower bound, so that value passes unchanged as a count.
    clampCount(t, device.channelCount, NetworkDevice::NO_CHANNELS, NetworkDevice::MAX_CHANNELS, "channel count");
    for (std::uint32_t& id : device.channelIds)
        t.u32(id);
}

// The base members after the channel list, then (from 1.4) the channel list itself.
void transferDevicePart(DiskIOTransfer& t, NetworkDevice& device, unsigned major, unsigned minor) {
    transferInt(t, device.category);
    transferInt(t, device.active);
    t.i32(device.firstSeen);
    t.i32(device.lastSeen);
    if (!versionBefore(major, minor, 1, 4))
        transferChannels(t, device);
}

void transferTransmitter(DiskIOTransfer& t, Transmitter& transmitter) {
    transferInt(t, transmitter.kind);
    t.f32(transmitter.power);
    t.u64(transmitter.wideValue);
    t.i64(transmitter.signedWideValue);
}

}  // namespace

bool NetworkDevice::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "NetworkDevice");
    transferDevicePart(t, *this, major, minor);
    return t.ok();
}

bool Interferer::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "Interferer");
    // Before 1.2 an interferer has no base members in the file, and a read leaves them as they
    // were.
    if (!versionBefore(major, minor, 1, 2))
        transferDevicePart(t, *this, major, minor);
    transferInt(t, templateId);
    transferInt(t, instanceNumber);
    // Before 1.4 the channel list stands here; from 1.4 transferDevicePart has already moved it.
    // The two tests are opposites, so it is transferred exactly once.
    if (versionBefore(major, minor, 1, 4))
        transferChannels(t, *this);
    t.bytes(address, sizeof address);
    transferInt(t, addressLength);
    clampCount(t, addressLength, 0, MAX_INTF_ADDR, "address length");
    transferInt(t, transmitterCount);
    clampCount(t, transmitterCount, 0, MAX_TRNSMIT_CNT, "transmitter count");
    for (Transmitter& transmitter : transmitters)
        transferTransmitter(t, transmitter);
    transferInt(t, deviceType);
    t.f32(ratio);
    t.f32(level16);
    t.f32(dbm8);
    // The order of this list and of the flags below is the order in the file. The two differ, so
    // neither can be sorted to match the other.
    for (std::uint64_t* value : {&valueB, &valueA, &instanceId, &count16, &byteA, &wordA, &wordB, &byteB, &wordC, &wordD})
        t.u64(*value);
    for (std::uint8_t* present : {&hasValueA, &hasValueB, &hasRatio, &hasLevel16, &hasCount16, &hasByteA, &hasWordA,
                                  &hasWordB, &hasByteB, &hasWordC, &hasDbm8, &hasWordD})
        t.u8(*present);
    return t.ok();
}

bool Bss::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "Bss");
    if (!versionBefore(major, minor, 1, 3))
        transferDevicePart(t, *this, major, minor);
    t.u32(channelId);
    // From 1.4 the list came with the base members and must not be overwritten.
    if (t.reading() && t.ok() && versionBefore(major, minor, 1, 4)) {
        // Older recordings knew one channel per network.
        channelCount = 1;
        channelIds[0] = channelId;
    }
    t.u32(channelMHz);
    t.u8(macValid);
    t.bytes(mac, sizeof mac);
    t.u8(flagA);
    // From 1.3 a category has already been read with the base members, but before 1.18 the flag
    // replaces it: a nonzero flag gives -2, zero gives -6.
    if (t.reading() && t.ok() && versionBefore(major, minor, 1, 18))
        category = flagA != 0 ? CATEGORY_AD_HOC : CATEGORY_IN_NETWORK;
    t.u8(flagB);
    t.u32(ssidLength);
    // The limit is the array's size, so a full-length SSID has no terminator and the length must
    // be used.
    clampCount(t, ssidLength, SSID_BYTES, "SSID length");
    t.bytes(ssid, sizeof ssid);
    t.f32(rssi);
    t.u8(flagC);
    t.u32(byteB);
    t.u32(wordB);
    t.u32(rateCount);
    clampCount(t, rateCount, RATE_BYTES, "rate count");
    t.bytes(rates, sizeof rates);
    return t.ok();
}
