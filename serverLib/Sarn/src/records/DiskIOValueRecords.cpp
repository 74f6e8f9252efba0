/*
 * Moves value records between memory and a recording, with one diskIO method per record serving
 * both directions: the io function decides whether DiskIOTransfer fills the fields or writes them
 * out. The transfer calls pass no field names, so their order and widths are the file format, and
 * changing either breaks existing recordings. The major and minor version select an older layout
 * where a record has one. Variable-length lists are read into temporaries and moved into the
 * record after their read has succeeded.
 */
#include <Sarn/Sarn.h>

#include "records/DiskIOTransfer.h"
#include "support/ConfigFields.h"
#include "support/Log.h"

#include <algorithm>

using sarn::detail::DiskIOTransfer;
using sarn::detail::versionBefore;

namespace {

// Tested before writing and again after the count is read, so 1000 entries pass and 1001 fail in
// either direction.
constexpr std::uint32_t MAX_CHANNEL_MAP_ENTRIES = 1000;
// These widths count char16_t units, not bytes. They belong to the recorded layout, so a different
// value would shift each field that follows.
constexpr std::size_t OLD_CLASSIFIER_TEXT_UNITS = 64;
constexpr std::size_t OLD_CLASSIFIER_DESCRIPTION_UNITS = 512;
constexpr std::size_t OLD_CLASSIFIER_DEVICE_UNITS = 32;
// Recordings before 1.10 kept the monitored band's byte as a flag: 1 meant 6, anything else 20.
constexpr std::uint32_t OLD_BAND_BYTE_SET = 6;
constexpr std::uint32_t OLD_BAND_BYTE_CLEAR = 20;

// A terminated text in a fixed field; what is read is terminated even when the file's is not.
void transferFixedUnits(DiskIOTransfer& t, char16_t* text, std::size_t units) {
    t.units(text, units);
    // The last unit is overwritten even if the transfer failed, so units must be at least 1. A
    // text that fills the whole field loses its last unit on reading.
    if (t.reading())
        text[units - 1] = u'\0';
}

// A fixed-width text of the old classifier layout: read up to its first zero unit.
void readFixedText(DiskIOTransfer& t, std::size_t units, std::u16string& text) {
    // The string supplies its own terminator after the raw units, so a field of 64 units without a
    // zero still gives a text of 64. If the transfer fails, text keeps its earlier value.
    std::u16string raw(units, u'\0');
    t.units(raw.data(), units);
    if (t.ok())
        text.assign(raw.c_str());
}

// Both classifier layouts use this byte order, so a change here affects recordings before 1.5 as
// well as current ones.
void transferDisplayBytes(DiskIOTransfer& t, Classifier& c) {
    for (std::uint8_t* flag : {&c.displayNetwork, &c.displayInstanceIndex, &c.displayInstanceId,
                               &c.displayModulationType, &c.displayCenterFrequency, &c.displayDevice, &c.displayAddr,
                               &c.findable})
        t.u8(*flag);
}

// Reads the layout used before 1.5. It has no loaded byte, so the classifier is marked loaded
// here. The device list is replaced after the last name has been read; a failure on the way leaves
// the old list in place.
bool readOldClassifier(DiskIOTransfer& t, Classifier& c) {
    c.loaded = 1;
    std::uint32_t discarded = 0;
    t.u32(c.templateId);
    t.u32(c.typeToShow);
    // This word has no field to go to, but it must be consumed so that the texts after it start at
    // the right position.
    t.u32(discarded);
    for (std::u16string* text : {&c.name, &c.category, &c.supercategory, &c.networklabel, &c.devicelabel})
        readFixedText(t, OLD_CLASSIFIER_TEXT_UNITS, *text);
    readFixedText(t, OLD_CLASSIFIER_DESCRIPTION_UNITS, c.description);
    t.u32(c.version);
    transferDisplayBytes(t, c);
    std::uint32_t deviceCount = 0;
    t.u32(deviceCount);
    if (!t.ok())
        return false;
    if (deviceCount > sarn::MAX_BLOCK_ITEMS) {
        sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0, "Failed to do IO on very large data block: %u",
                          deviceCount);
        return false;
    }
    // Grown as names arrive, so a corrupt count allocates nothing the file does not hold.
    std::vector<std::u16string> devices;
    for (std::uint32_t i = 0; i < deviceCount && t.ok(); ++i) {
        std::u16string device;
        readFixedText(t, OLD_CLASSIFIER_DEVICE_UNITS, device);
        devices.push_back(std::move(device));
    }
    if (!t.ok())
        return false;
    c.devices = std::move(devices);
    return true;
}

}  // namespace

// The layout comes from CONFIG_FIELDS: its first RECORDED_CONFIG_FIELDS entries are transferred in
// table order, each with the width given there. Reordering the table or changing a width therefore
// changes the file format.
bool SarnVSPConfigParams::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "SarnVSPConfigParams");
    for (std::size_t i = 0; i < sarn::detail::RECORDED_CONFIG_FIELDS; ++i) {
        const sarn::detail::ConfigField& field = sarn::detail::CONFIG_FIELDS[i];
        std::uint32_t value = field.get(*this);
        switch (field.width) {
        case 1: {
            // Narrowing keeps the low bits only, so 300 in a one-byte field is written as 44.
            // Copying back into value gives the setter below what was read.
            auto narrow = static_cast<std::uint8_t>(value);
            t.u8(narrow);
            value = narrow;
            break;
        }
        case 2: {
            auto narrow = static_cast<std::uint16_t>(value);
            t.u16(narrow);
            value = narrow;
            break;
        }
        default:
            t.u32(value);
            break;
        }
        // Fields set before a failed transfer keep their new values; the failing one and those
        // after it are not set.
        if (t.reading() && t.ok())
            field.set(*this, value);
    }
    return t.ok();
}

bool WifiNICs::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "WifiNICs");
    // Up to 1.14 the channels were stored as a block of bytes.
    const bool byteBlock = versionBefore(major, minor, 1, 15);
    // Channels pass through a byte buffer, low byte first, so the file does not depend on the
    // host's byte order.
    std::vector<std::uint8_t> raw(channels.size() * 2);
    for (std::size_t i = 0; i < channels.size(); ++i)
        sarn::wire::putLe16(&raw[2 * i], channels[i]);
    // The count is in elements of the size given to block. Three channels are 6 elements of one
    // byte up to 1.14, and 3 elements of two bytes from 1.15 on.
    std::uint32_t count = static_cast<std::uint32_t>(byteBlock ? raw.size() : channels.size());
    t.block(raw, count, byteBlock ? 1 : 2);
    if (t.reading() && t.ok()) {
        // A byte block of odd length drops its last byte: 7 bytes give 3 channels.
        const std::uint32_t channelCount = byteBlock ? count / 2 : count;
        std::vector<std::uint16_t> read(channelCount);
        for (std::uint32_t i = 0; i < channelCount; ++i)
            read[i] = sarn::wire::le16(&raw[2 * i]);
        channels = std::move(read);
    }

    std::uint32_t nics = nicCount;
    t.u32(nics);
    if (t.reading() && t.ok()) {
        if (nics > MAX_NICS)
            sarn::detail::log(nullptr, sarn::detail::LOG_WARNING, 0, "WifiNICs read with nicCount %u, clamped to %u",
                              nics, static_cast<unsigned>(MAX_NICS));
        nicCount = std::min<std::uint32_t>(nics, MAX_NICS);
    }
    // Taken from the recorded count, not from nicCount, so reader and writer agree. A count above
    // MAX_NICS is written as it is, followed by MAX_NICS entries, and the reader expects just that
    // many.
    const std::uint32_t stored = std::min<std::uint32_t>(nics, MAX_NICS);
    for (std::uint32_t i = 0; i < stored && t.ok(); ++i) {
        WifiNIC& nic = this->nics[i];
        t.string(nic.vendor);
        t.string(nic.version);
        t.string(nic.details);
        transferFixedUnits(t, nic.macText, std::size(nic.macText));
        t.u32(nic.nicKind);
    }
    return t.ok();
}

bool SensorStatus::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "SensorStatus");
    for (std::uint32_t* value : {&libraryVersion, &clientVspMin, &clientVspMax, &sensorVspMin, &sensorVspMax,
                                 &vspVersion, &platformVersion, &hardwareVersion, &driverVersion, &appVersion,
                                 &uptimeSecs, &cpuPercent, &memPercent, &smcPercent, &debugLevel, &platformWord})
        t.u32(*value);
    transferFixedUnits(t, address, std::size(address));
    t.u16(port);
    t.bytes(mac, sizeof mac);
    t.string(platformText);
    return t.ok();
}

// Handles three layouts: the fixed-width one before 1.5, one with an extra word before 1.10, and
// the current one. The device count comes before the six texts, but the device names come after
// them.
bool Classifier::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "Classifier");
    if (versionBefore(major, minor, 1, 5)) {
        // The fixed-width layout of the oldest recordings is only ever read.
        if (!t.reading()) {
            sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0, "Classifier layout %u.%u is read, never written",
                              major, minor);
            return false;
        }
        return readOldClassifier(t, *this);
    }
    t.u32(templateId);
    t.u32(typeToShow);
    if (versionBefore(major, minor, 1, 10)) {
        // When an older layout is written, this word goes out as zero.
        std::uint32_t discarded = 0;
        t.u32(discarded);
    }
    t.u32(version);
    transferDisplayBytes(t, *this);
    t.u8(loaded);
    std::uint32_t count = deviceCount();
    t.u32(count);
    for (std::u16string* text : {&name, &category, &supercategory, &networklabel, &devicelabel, &description})
        t.string(*text);
    if (!t.ok())
        return false;
    if (!t.reading()) {
        for (std::u16string& device : devices)
            t.string(device);
        return t.ok();
    }
    // Only reading gets this far. The count is checked before the loop, so a corrupt value cannot
    // drive a long series of reads.
    if (count > sarn::MAX_BLOCK_ITEMS) {
        sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0, "Failed to do IO on very large data block: %u", count);
        return false;
    }
    std::vector<std::u16string> read;
    for (std::uint32_t i = 0; i < count && t.ok(); ++i) {
        std::u16string device;
        t.string(device);
        read.push_back(std::move(device));
    }
    if (!t.ok())
        return false;
    devices = std::move(read);
    return true;
}

bool RadioBand::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "RadioBand");
    for (std::uint32_t* value : {&leftKHz, &rightKHz, &resolutionLimit, &bandwidth, &radioKind, &radioWord})
        t.u32(*value);
    t.bytes(info, sizeof info);
    // The signed amplitudes travel as unsigned bytes: -10 is stored as 246 and converted back to
    // -10. When writing, the assignments below put the same values back.
    auto minAmplitude = static_cast<std::uint8_t>(minRefAmplitude);
    auto maxAmplitude = static_cast<std::uint8_t>(maxRefAmplitude);
    t.u8(minAmplitude);
    t.u8(maxAmplitude);
    minRefAmplitude = static_cast<std::int8_t>(minAmplitude);
    maxRefAmplitude = static_cast<std::int8_t>(maxAmplitude);
    t.u8(antennaMask);
    t.flag(antenna1);
    t.flag(antenna2);
    t.flag(antenna3);
    t.bytes(serialNumber, sizeof serialNumber);
    return t.ok();
}

// The radioBand pointer is not part of the record and is left untouched.
bool MonitoredBand::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "MonitoredBand");
    t.u32(updateMs);
    t.u32(bandWord);
    t.i32(bandParam);
    t.u8(active);
    if (versionBefore(major, minor, 1, 10)) {
        // Writing the old layout loses detail: 6 becomes 1 and returns as 6, but a 7 becomes 0 and
        // returns as 20.
        std::uint8_t old = bandByte == OLD_BAND_BYTE_SET ? 1 : 0;
        t.u8(old);
        if (t.reading() && t.ok())
            bandByte = old == 1 ? OLD_BAND_BYTE_SET : OLD_BAND_BYTE_CLEAR;
    } else {
        t.u32(bandByte);
    }
    for (std::uint32_t* value : {&leftBandEdgeKHz, &rightBandEdgeKHz, &msecsDwell, &radioUsage, &numPoints, &resBWHz})
        t.u32(*value);
    return t.ok();
}

bool ChannelMap::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "ChannelMap");
    std::uint32_t count = this->count();
    // A map the reader would refuse is not written either.
    if (!t.reading() && count > MAX_CHANNEL_MAP_ENTRIES) {
        sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0, "Failed to do IO on very large ChannelMap data block: %u",
                          count);
        return false;
    }
    t.u32(count);
    if (!t.ok())
        return false;
    // This second check is for a count that came from the file, and it must precede the allocation
    // sized by it.
    if (count > MAX_CHANNEL_MAP_ENTRIES) {
        sarn::detail::log(nullptr, sarn::detail::LOG_ERROR, 0, "Failed to do IO on very large ChannelMap data block: %u",
                          count);
        return false;
    }
    // Writing works on a copy of the entries. Reading fills a new vector, so a truncated file
    // leaves the existing map unchanged.
    std::vector<ChannelEntry> transferred = t.reading() ? std::vector<ChannelEntry>(count) : entries;
    for (ChannelEntry& entry : transferred) {
        t.u32(entry.id);
        t.u32(entry.centerKHz);
        t.u32(entry.halfWidthKHz);
    }
    if (!t.ok())
        return false;
    if (t.reading())
        entries = std::move(transferred);
    return true;
}

bool VspClient::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "VspClient");
    t.u8(isMaster);
    transferFixedUnits(t, address, std::size(address));
    t.u16(port);
    t.u32(wordA);
    t.u32(wordB);
    transferFixedUnits(t, name, std::size(name));
    return t.ok();
}
