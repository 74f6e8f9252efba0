#pragma once
// The value texts of the recording page. Every pattern comes from a language library, so
// each is checked against the arguments it is given before use: a pattern with any other
// conversion gives an empty text. Numbers are formatted in the C locale.

#include "format/SpanSizeText.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace qrd {

// The patterns the page formats with, by the string ids of the language library; the span
// and size patterns are the console's own (529, 553-558).
struct CaptureFormats : format::SpanSizePatterns {
    std::string time;         // 523, strftime-style
    std::string noVersion;    // 623, plain text
    std::string bandKHz;      // 2041, two unsigned integers
    std::string bandMHz;      // 2042, two unsigned integers
    std::string bandGHz;      // 2043, two doubles
};

// The duration and size texts are the console's (format/SpanSizeText.h).
using format::fillTimeSpan;
using format::formatDuration;
using format::formatSize;

// One monitored band from its edges in kHz, in kHz, MHz or GHz by its right edge.
std::string formatBand(std::uint32_t leftKHz, std::uint32_t rightKHz, const CaptureFormats& formats);

// "02:00:00:12:34:56 (1193046)": the address and the sensor's number from its last three bytes.
std::string formatSensor(const std::uint8_t (&mac)[6]);

// The recording program's version from the header tag (file version: major.minor in the high
// word, build.revision in the low one): "major.minor.build", or the no-version text for 0.
std::string formatProgramVersion(std::uint64_t headerTag, const CaptureFormats& formats);

std::string formatFormatVersion(std::int16_t major, std::int16_t minor);

// strftime of broken-down fields in the C locale, %Z naming zoneName; empty when the pattern
// is no time pattern or the result exceeds 128 characters.
std::string formatTime(std::string_view pattern, const std::tm& fields, const std::string& zoneName);

// 8-bit zone names as a Windows PC records them (code page 1252), as UTF-8.
std::string windows1252ToUtf8(std::string_view text);

}  // namespace qrd
