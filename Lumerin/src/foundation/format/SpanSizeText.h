#pragma once
// The duration and size texts of a recording, shared by the console and the recording page.
// Every pattern comes from a language library, so each is checked against the argument it is
// given: a size pattern with any other conversion gives an empty text. Numbers are formatted in
// the C locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace format {

// The patterns, by the string ids of the language library.
struct SpanSizePatterns {
    std::string spanDays;     // 529, time-span codes %D %H %M %S %%
    std::string spanHours;    // 553
    std::string spanMinutes;  // 554
    std::string spanSeconds;  // 555
    std::string sizeKB;       // 556, one double
    std::string sizeMB;       // 557, one double
    std::string sizeGB;       // 558, one double
};

// A time-span pattern filled: %D whole days, %H %M %S two-digit hours, minutes and seconds
// within the day, %% a percent sign; any other code is dropped with its percent sign.
std::string fillTimeSpan(std::string_view pattern, std::int64_t seconds);

// The duration with the span pattern its size calls for. A negative duration is the
// magnitude's text after a minus sign, so -90 s does not read as -30 s.
std::string formatDuration(std::int64_t seconds, const SpanSizePatterns& patterns);

// A size in KiB, in KB, MB or GB.
std::string formatSize(std::int32_t kib, const SpanSizePatterns& patterns);

}  // namespace format
