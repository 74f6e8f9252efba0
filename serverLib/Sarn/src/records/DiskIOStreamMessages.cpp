/*
 * Saves and loads stream records field by field, with one diskIO method per record serving both
 * directions. The IoFunc decides the direction, and DiskIOTransfer remembers the first failure, so
 * a method can list its fields in file order and test ok() where it matters. That order and the
 * field widths are the file format, so changing either breaks existing recordings. A failed read
 * can leave a record partly filled.
 */
#include <Sarn/Sarn.h>

#include "records/DiskIOTransfer.h"
#include "support/Log.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

using sarn::detail::DiskIOTransfer;
using sarn::detail::versionBefore;

namespace {

// Upper limit on channels in one record, applied to writing and to a count read from a file before
// memory is reserved for it.
constexpr std::uint32_t MAX_AQ_CHANNELS = 1000;
constexpr unsigned AQ_MEASUREMENTS = 7;
// Stored per channel: measurement 0 as a signed byte, measurement 2 as an unsigned byte.
constexpr unsigned AQ_SIGNED_BYTE_MEASUREMENT = 0;
constexpr unsigned AQ_UNSIGNED_BYTE_MEASUREMENT = 2;

// Recordings before 1.18 had no station code; it followed from the kind and flag A.
constexpr std::int32_t OLD_STATION_CODE_FLAG_SET = -2;
constexpr std::int32_t OLD_STATION_CODE_FLAG_CLEAR = -6;
constexpr std::int32_t OLD_STATION_CODE_OTHER = -1;

// A block of 32-bit values moved through dataIOFunc as little-endian bytes.
template <typename Value>
void transferWordBlock(DiskIOTransfer& t, std::vector<Value>& values) {
    // The code below copies exactly four bytes per value in both directions.
    static_assert(sizeof(Value) == 4);
    std::vector<std::uint8_t> raw(values.size() * 4);
    // This also runs when reading; the bytes are then replaced by the block from the file.
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], 4);
        sarn::wire::putLe32(&raw[4 * i], bits);
    }
    // On reading, block replaces both count and raw with what the file holds, so the old size of
    // values has no influence.
    auto count = static_cast<std::uint32_t>(values.size());
    t.block(raw, count, 4);
    // After a write, or a failed read, values stays as it was.
    if (!t.reading() || !t.ok())
        return;
    std::vector<Value> read(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t bits = sarn::wire::le32(&raw[4 * i]);
        std::memcpy(&read[i], &bits, 4);
    }
    values = std::move(read);
}

template <typename Value>
void transferOptional(DiskIOTransfer& t, OptionalValue<Value>& optional) {
    // The value is stored even when present is 0, so an optional takes five bytes in either case.
    t.u8(optional.present);
    if constexpr (std::is_same_v<Value, float>)
        t.f32(optional.value);
    else
        t.u32(optional.value);
}

// The float as the whole number a byte field keeps: truncated toward zero and held to the
// byte's range (a float outside it has no defined conversion).
template <typename Byte>
Byte truncatedToByte(float value) {
    constexpr float low = std::numeric_limits<Byte>::min();
    constexpr float high = std::numeric_limits<Byte>::max();
    // Without this test fmax would drop the NaN and return low, turning it into -128 for a signed
    // byte.
    if (std::isnan(value))
        return 0;
    // The value is clamped before the cast: for a signed byte -200.7 becomes -128, and 3.9 becomes
    // 3.
    return static_cast<Byte>(std::trunc(std::fmin(std::fmax(value, low), high)));
}

// Both branches move four bytes, so the record layout does not depend on the measurement; only the
// member of value that is used does.
void transferAqValue(DiskIOTransfer& t, AqValue& value, unsigned measurement) {
    if (SmcAqData::isCountMeasurement(measurement)) {
        std::uint32_t count = value.asCount;
        t.u32(count);
        value.asCount = count;
    } else {
        float level = value.asFloat;
        t.f32(level);
        value.asFloat = level;
    }
}

}  // namespace

bool HwFftData::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "HwFftData");
    t.u32(hwParamA);
    t.u32(hwParamB);
    // The file carries its own count, which on reading replaces both count and the contents of
    // data.
    t.block(data, count, 1);
    return t.ok();
}

bool HwFftHDData::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "HwFftHDData");
    t.u32(hwParamA);
    t.u32(hwParamB);
    // The block length passes through a local, and setCount receives it only once the whole block
    // has been read.
    std::uint32_t bytes = getSize();
    t.block(data, bytes, 1);
    if (t.reading() && t.ok())
        setCount(bytes);
    return t.ok();
}

bool InterfererEventData::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "InterfererEventData");
    t.u32(event);
    t.u32(deviceId);
    t.i32(extraByte);
    transferOptional(t, templateId);
    transferOptional(t, valueA);
    transferOptional(t, valueB);
    transferOptional(t, ratio);
    transferOptional(t, level16);
    transferOptional(t, count16);
    transferOptional(t, byteA);
    transferOptional(t, wordA);
    transferOptional(t, wordB);
    transferOptional(t, byteB);
    transferOptional(t, wordC);
    transferOptional(t, dbm8);
    transferOptional(t, wordD);
    // The local is needed only as the count argument; after a read the size of bytes itself tells
    // the length.
    auto byteCount = static_cast<std::uint32_t>(bytes.size());
    t.block(bytes, byteCount, 1);
    transferWordBlock(t, floats);
    transferWordBlock(t, words);
    transferWordBlock(t, words2);
    transferWordBlock(t, ints);
    t.u8(hasChannels);
    // Stops before hasChannels is trusted, since after a failure it may be an old value rather
    // than one from the file.
    if (!t.ok())
        return false;
    // The channel list follows in the file only when the flag is non-zero, and then its result
    // decides the whole call.
    if (hasChannels != 0)
        return channels.diskIO(io, file, major, minor);
    // Entries left from an earlier use of this object would otherwise appear to belong to the
    // record just read.
    if (t.reading())
        channels.entries.clear();
    return true;
}

bool Wifi802EventData::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "Wifi802EventData");
    t.u32(kind);
    t.u32(channelId);
    t.u32(channelMHz);
    t.u32(infoCount);
    t.u16(infoA);
    t.u16(infoB);
    t.bytes(info, sizeof info);
    t.u8(macValid);
    t.bytes(mac, sizeof mac);
    t.u8(flagA);
    // For a version below 1.18 the field is neither read nor written, which keeps the later fields
    // at their old positions.
    if (!versionBefore(major, minor, 1, 18)) {
        t.i32(stationCode);
    } else if (t.reading() && t.ok()) {
        // Rebuilt only after a good read, because kind and flagA must come from the file. Kind 1
        // with flagA 0 gives -6.
        if (kind == 1)
            stationCode = flagA != 0 ? OLD_STATION_CODE_FLAG_SET : OLD_STATION_CODE_FLAG_CLEAR;
        else
            stationCode = OLD_STATION_CODE_OTHER;
    }
    t.u8(flagB);
    t.u32(byteA);
    t.bytes(ssid, sizeof ssid);
    t.f32(rssi);
    t.u8(flagC);
    t.u32(byteB);
    t.u32(wordB);
    t.u32(rateCount);
    t.bytes(rates, sizeof rates);
    // A caller loops to these counts over the fixed arrays: a corrupt file must not take it
    // past their ends, also when the record ends early after a count was read.
    if (t.reading() && (infoCount > std::size(info) || rateCount > std::size(rates))) {
        sarn::detail::log(nullptr, sarn::detail::LOG_WARNING, 0,
                          "Wifi802EventData read with infoCount %u and rateCount %u, clamped to %zu and %zu",
                          infoCount, rateCount, std::size(info), std::size(rates));
        infoCount = std::min<std::uint32_t>(infoCount, std::size(info));
        rateCount = std::min<std::uint32_t>(rateCount, std::size(rates));
    }
    // Clamped counts do not fail the record; only a failed transfer does.
    return t.ok();
}

bool SmcAqData::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "SmcAqData");
    std::uint32_t channelCount = count;
    // Checked before the first byte goes out, so a refused record leaves nothing in the file. The
    // second test keeps the copy of channels further down within the vector.
    if (!t.reading() && (channelCount > MAX_AQ_CHANNELS || channelCount > channels.size())) {
        sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0,
                          "Failed to do IO on very large SmcAqData data block: %u", channelCount);
        return false;
    }
    t.u32(channelCount);
    if (!t.ok())
        return false;
    // Matters for reading, where the count has just come from the file and is about to size a
    // vector.
    if (channelCount > MAX_AQ_CHANNELS) {
        sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0,
                          "Failed to do IO on very large SmcAqData data block: %u", channelCount);
        return false;
    }
    t.bytes(measured, sizeof measured);
    t.u32(leftKHz);
    t.u32(rightKHz);
    for (unsigned k = 0; k < AQ_MEASUREMENTS; ++k)
        transferAqValue(t, bandValue[k], k);

    // Channels are moved through a copy, so a failed read leaves channels and count as they were,
    // although the band fields above have already been overwritten.
    std::vector<AqChannelEntry> transferred;
    if (t.reading())
        transferred.resize(channelCount);
    else
        transferred.assign(channels.begin(), channels.begin() + channelCount);
    for (AqChannelEntry& entry : transferred) {
        // Only these two elements of values are stored per channel, and their fractions are lost:
        // -71.6 is written as -71, the byte 0xB9. With id, centre and half width a channel takes
        // 14 bytes.
        auto signedByte = static_cast<std::uint8_t>(
            truncatedToByte<std::int8_t>(entry.values[AQ_SIGNED_BYTE_MEASUREMENT].asFloat));
        std::uint8_t unsignedByte = truncatedToByte<std::uint8_t>(entry.values[AQ_UNSIGNED_BYTE_MEASUREMENT].asFloat);
        t.u8(signedByte);
        t.u8(unsignedByte);
        t.u32(entry.id);
        t.u32(entry.centerKHz);
        t.u32(entry.halfWidthKHz);
        if (t.reading()) {
            // The cast back to a signed byte restores the sign: 0xB9 becomes -71, not 185.
            entry.values[AQ_SIGNED_BYTE_MEASUREMENT].asFloat = static_cast<std::int8_t>(signedByte);
            entry.values[AQ_UNSIGNED_BYTE_MEASUREMENT].asFloat = unsignedByte;
        }
    }
    if (!t.ok())
        return false;
    if (t.reading()) {
        // Both change together, after the last transfer succeeded, so count matches the size of
        // channels.
        channels = std::move(transferred);
        count = channelCount;
    }
    return true;
}
