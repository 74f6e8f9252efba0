/*
 * Derives 64-bit identifiers, average powers, address text and equality from the fields of device
 * records. The identifiers pack an address or number into the low bits and a distinguishing value
 * above it, so changing a shift changes the ids of existing devices.
 */
#include <Kestor/KestorDevices.h>

#include <cstdlib>

namespace {

constexpr std::uint64_t LOW_56_BITS = 0x00FFFFFFFFFFFFFFull;
constexpr std::uint64_t STATION_TAG = 0xFFFF;

std::uint64_t macBits(const std::uint8_t mac[6]) {
    std::uint64_t bits = 0;
    // Going from the last byte down puts mac[0] in the lowest byte: 00:11:22:33:44:55 becomes
    // 0x554433221100.
    for (int i = 5; i >= 0; --i)
        bits = (bits << 8) | mac[i];
    return bits;
}

}  // namespace

NetworkDevice::~NetworkDevice() = default;

std::uint64_t NetworkDevice::makeIntfId(long kind, std::int64_t id) {
    const auto kindBits = static_cast<std::uint64_t>(static_cast<std::int64_t>(kind));
    const auto idBits = static_cast<std::uint64_t>(id);
    // The id starts at bit 8 and the kind at bit 40, so ids below 2^32 do not touch the kind. Kind
    // 1 and id 2 give 0x10000000200. The mask clears the top byte, which also cuts a negative kind
    // to 16 bits.
    return ((kindBits << 40) | (idBits << 8)) & LOW_56_BITS;
}

std::uint64_t NetworkDevice::makeBSSId(const std::uint8_t bssid[6], long tag) {
    // Only the tag's low 16 bits are kept, above the 48 address bits.
    return macBits(bssid) | ((static_cast<std::uint64_t>(tag) & 0xFFFF) << 48);
}

std::uint64_t NetworkDevice::makeStationId(const std::uint8_t mac[6]) {
    return macBits(mac) | (STATION_TAG << 48);
}

std::uint64_t Interferer::uniqueId() const {
    return makeIntfId(firstSeen, static_cast<std::int64_t>(instanceId));
}

std::uint64_t Interferer::geigerId() const {
    return instanceId;
}

float Interferer::getAvgPower() const {
    return transmitters[0].power;
}

const char16_t* Interferer::getNetworkStr() {
    static constexpr char16_t HEX[] = u"0123456789ABCDEF";
    const int length = addressLength < 0 ? 0 : (addressLength > MAX_INTF_ADDR ? MAX_INTF_ADDR : addressLength);
    // 20 bytes take 59 units and the terminator: the text never runs past its 60 units.
    int unit = 0;
    for (int i = 0; i < length; ++i) {
        if (i > 0)
            networkText[unit++] = u':';
        networkText[unit++] = HEX[address[i] >> 4];
        networkText[unit++] = HEX[address[i] & 0x0F];
    }
    networkText[unit] = u'\0';
    // The text lives in the object and the next call overwrites it. Bytes 0x0A and 0x1B read
    // "0A:1B"; no address gives an empty text.
    return networkText;
}

bool Interferer::operator==(const Interferer& other) const {
    // An id of 0 does not identify anything, so such records are compared by template and address.
    // Different nonzero ids can still be equal that way.
    if (instanceId != 0 && instanceId == other.instanceId)
        return true;
    if (templateId != other.templateId || addressLength != other.addressLength)
        return false;
    const int length = addressLength > MAX_INTF_ADDR ? MAX_INTF_ADDR : addressLength;
    for (int i = 0; i < length; ++i)
        if (address[i] != other.address[i])
            return false;
    return true;
}

std::uint64_t Bss::uniqueId() const {
    return makeBSSId(mac, firstSeen);
}

std::uint64_t Bss::geigerId() const {
    // With a tag of 0 this id does not depend on firstSeen, unlike uniqueId.
    return makeBSSId(mac, 0);
}

float Bss::getAvgPower() const {
    return rssi;
}

float Bss::getPower(int frequencyMHz) const {
    // For a channel at 2437, 2443 is 6 away and gets the full power, 2447 loses 4, 2452 loses 10
    // and 2457 gets -100.
    const long distance = std::labs(static_cast<long>(frequencyMHz) - static_cast<long>(channelMHz));
    if (distance < 7)
        return rssi;
    if (distance < 12)
        return rssi - 4.0f;
    if (distance < 17)
        return rssi - 10.0f;
    return -100.0f;
}

std::uint64_t Station::uniqueId() const {
    return makeStationId(mac);
}

std::uint64_t Station::geigerId() const {
    return makeStationId(mac);
}

float Station::getAvgPower() const {
    return power;
}
