#pragma once
// The recording file's layout: the fixed header, the version rules of the variable header
// and the smallest size of each repeated item (a count that cannot fit what is left of the
// file is refused before anything is allocated for it).

#include <Sarn/DiskIOTransfer.h>

#include <cstdint>

namespace kestor::recording {

// "QRDv2" and a zero byte.
constexpr char MAGIC[] = "QRDv2";
constexpr unsigned MAGIC_BYTES = 6;
constexpr unsigned CURRENT_MAJOR = 1;
constexpr unsigned CURRENT_MINOR = 18;

constexpr unsigned LENGTH_OFFSET = 10;
constexpr unsigned HEADER_TAG_OFFSET = 14;
constexpr unsigned VARIABLE_HEADER_OFFSET = 22;  // 14 before the header tag existed

// A zone name's byte count that says the name is absent.
constexpr std::uint32_t ABSENT_ZONE_NAME = 0xFFFFFFFF;

// Sizes of the records repeated under a count, as their serialisers write them.
constexpr std::uint64_t CLIENT_RECORD_BYTES = 111;
constexpr std::uint64_t RADIO_BAND_RECORD_BYTES = 44;
constexpr std::uint64_t CHANNEL_ENTRY_BYTES = 12;
constexpr std::uint64_t STRING_OR_BLOCK_COUNT_BYTES = 4;
// A configuration file: its name's count and its block's count.
constexpr std::uint64_t MIN_CONFIG_FILE_BYTES = 8;
// Key and length, then the body's state length and message count.
constexpr std::uint64_t SECTION_HEAD_BYTES = 8;
constexpr std::uint64_t MIN_SECTION_BODY_BYTES = 8;
// Time and payload length.
constexpr std::uint64_t MESSAGE_HEAD_BYTES = 8;

// A recorder's data file of one stream: the recording's base path, the stream key in decimal
// and this suffix.
constexpr char STREAM_FILE_SUFFIX[] = ".dat";

constexpr bool isNewerThanCurrent(unsigned major, unsigned minor) {
    return major > CURRENT_MAJOR || (major == CURRENT_MAJOR && minor > CURRENT_MINOR);
}
constexpr bool atLeast(unsigned major, unsigned minor, unsigned refMajor, unsigned refMinor) {
    return !sarn::versionBefore(major, minor, refMajor, refMinor);
}
constexpr bool hasHeaderTag(unsigned major, unsigned minor) { return atLeast(major, minor, 1, 8); }
constexpr bool hasTimeZone(unsigned major, unsigned minor) { return atLeast(major, minor, 1, 14); }
constexpr bool hasSessionFlags(unsigned major, unsigned minor) { return atLeast(major, minor, 1, 11); }
constexpr bool hasMasterRadioBands(unsigned major, unsigned minor) { return atLeast(major, minor, 1, 12); }
constexpr bool hasConfigFiles(unsigned major, unsigned minor) { return atLeast(major, minor, 1, 8); }
constexpr bool hasSessionStartTime(unsigned major, unsigned minor) { return atLeast(major, minor, 1, 13); }

// A monitored band: three u32, a byte, the band byte (one byte before 1.10, else a u32) and
// six u32.
constexpr std::uint64_t monitoredBandRecordBytes(unsigned major, unsigned minor) {
    return 12 + 1 + (atLeast(major, minor, 1, 10) ? 4 : 1) + 24;
}

// The shortest classifier record: the fixed fields and six empty texts; before 1.5 the
// fixed-width layout of 64-unit texts, a 512-unit description and no device.
constexpr std::uint64_t minClassifierRecordBytes(unsigned major, unsigned minor) {
    if (!atLeast(major, minor, 1, 5))
        return 12 + 5 * 128 + 1024 + 4 + 8 + 4;
    return 4 + 4 + (atLeast(major, minor, 1, 10) ? 0 : 4) + 4 + 8 + 1 + 4 + 6 * STRING_OR_BLOCK_COUNT_BYTES;
}

}  // namespace kestor::recording
