#pragma once
// The header of a new recording, serialised into a memory file: the fixed part with a total
// length of 0, the time zone, the sensor's records asked from the protocol session, the
// monitored bands, the embedded settings and configuration files and the two start times.

#include "recording/RecordingSource.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestor::recording {

struct TimeZoneBlock {
    std::int32_t secondsWest = 0;
    std::int32_t daylight = 0;
    std::int32_t daylightBias = 0;  // seconds added to secondsWest while daylight time runs
    std::optional<std::string> standardName;
    std::optional<std::string> daylightName;
};

// The run-time library's zone after tzset. The daylight bias follows from the UTC offsets of
// a January and a July date of this year (the C library keeps none).
TimeZoneBlock currentTimeZone();

struct HeaderInputs {
    std::uint64_t headerTag = 0;
    std::string settingsFile;
    std::vector<std::string> configFiles;
    time32 recordStart = 0;
};

enum class HeaderResult { WRITTEN, SETTINGS_FILE_FAILED, WRITE_FAILED };

// Writes the whole header into file (a memory file); configuration files that cannot be read
// or are too large to read back are logged and left out; a settings file that cannot be read
// or is too large gives SETTINGS_FILE_FAILED (logged).
HeaderResult writeRecordingHeader(std::FILE* file, RecordingSource& source, const HeaderInputs& inputs);

// A whole file of at most limit bytes: none when it cannot be read (errno set) or is larger
// (tooLarge set).
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::uint64_t limit, bool& tooLarge);

}  // namespace kestor::recording
