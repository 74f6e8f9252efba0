#pragma once
// Builds recording files byte by byte from the format's tables, for any version from 1.5 on:
// the fixed header, the variable header with its version rules, and the stream sections.
// The records inside are written by the protocol library's serialisers at that version.

#include <Sarn/SarnRecords.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace recordingfixture {

struct TimeZone {
    std::int32_t secondsWest = 0;
    std::int32_t daylight = 0;
    std::int32_t daylightBias = 0;
    std::optional<std::string> standardName;
    std::optional<std::string> daylightName;
};

struct Band {
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
    std::uint32_t updateMs = 1000;  // monitored bands only
};

struct Message {
    std::uint32_t time = 0;
    std::vector<std::uint8_t> payload;
};

struct Section {
    std::uint32_t key = 0;
    std::vector<std::uint8_t> state;
    std::vector<Message> messages;
};

struct ConfigFile {
    std::u16string name;
    std::string contents;
};

struct RecordingLayout {
    unsigned major = 1;
    unsigned minor = 18;
    std::uint64_t headerTag = 0;
    TimeZone zone;
    std::uint32_t sessionFlags = 1;
    std::vector<std::u16string> clientNames;
    std::vector<Band> masterRadioBands;
    std::vector<ChannelEntry> channelMap;
    std::vector<std::uint16_t> wifiChannels;
    std::vector<std::u16string> nicVendors;
    std::u16string platformText;
    std::uint8_t sensorMac[6] = {};
    std::vector<std::u16string> classifierNames;
    std::vector<Band> radioBands;
    std::vector<Band> monitoredBands;
    std::string settings;
    std::vector<ConfigFile> configFiles;
    std::uint32_t sessionStart = 0;
    std::uint32_t recordStart = 0;
    std::uint32_t stop = 0;
    std::vector<Section> sections;
};

// Offsets of items a test patches to craft a damaged file.
struct BuiltRecording {
    std::vector<std::uint8_t> bytes;
    std::size_t standardZoneNameOffset = 0;  // its byte count
    std::size_t clientCountOffset = 0;
    std::size_t classifierCountOffset = 0;
    std::size_t settingsOffset = 0;  // its block count
    std::size_t streamCountOffset = 0;
    std::vector<std::size_t> sectionOffsets;  // each section's key

    void patchU32(std::size_t offset, std::uint32_t value);
    // Sets the total length field to the size of the bytes.
    void fixLength();
};

// A full header of the given version with two sections, as a sensor session would record it.
RecordingLayout sampleLayout(unsigned major, unsigned minor);

BuiltRecording buildRecording(const RecordingLayout& layout);

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

}  // namespace recordingfixture
