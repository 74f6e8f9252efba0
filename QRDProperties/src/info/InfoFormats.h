#pragma once
// The value texts of the recording page. Every pattern comes from a language library, so
// each is checked against the arguments it is given before use: a pattern with any other
// conversion gives an empty text. Numbers are formatted in the C locale.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace qrd {

// The patterns the page formats with, by the string ids of the language library.
struct CaptureFormats {
    std::string time;         // 523, strftime-style
    std::string spanDays;     // 529, time-span codes %D %H %M %S %%
    std::string spanHours;    // 553
    std::string spanMinutes;  // 554
    std::string spanSeconds;  // 555
    std::string sizeKB;       // 556, one double
    std::string sizeMB;       // 557, one double
    std::string sizeGB;       // 558, one double
    std::string noVersion;    // 623, plain text
    std::string bandKHz;      // 2041, two unsigned integers
    std::string bandMHz;      // 2042, two unsigned integers
    std::string bandGHz;      // 2043, two doubles
};

// A time-span pattern filled: %D whole days, %H %M %S two-digit hours, minutes and seconds
// within the day, %% a percent sign; any other code is dropped with its percent sign.
std::string fillTimeSpan(std::string_view pattern, std::int64_t seconds);

// The duration end - start with the span pattern its size calls for. A negative duration is
// the magnitude's text after a minus sign, so -90 s does not read as -30 s.
std::string formatDuration(std::int64_t seconds, const CaptureFormats& formats);

// A size in KiB, in KB, MB or GB.
std::string formatSize(std::int32_t kib, const CaptureFormats& formats);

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
