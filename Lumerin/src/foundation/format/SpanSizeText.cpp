/*
 * Builds duration and size texts by choosing a pattern for the magnitude and filling it. Durations
 * go through a small substitution of their own in integer arithmetic, sizes through snprintf in
 * the C locale after the pattern check.
 */
#include "format/SpanSizeText.h"

#include "support/PatternCheck.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace format {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
constexpr std::int32_t kKiBPerMiB = 1024;
constexpr std::int32_t kKiBPerGiB = 1024 * 1024;

// One double in the C locale, switching only the calling thread, so a decimal comma never
// appears; only reached with a pattern checked against its argument.
std::string printDouble(const std::string& pattern, double value)
{
    if (!patterns::Matches(pattern, "d"))
        return {};
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // The previous locale is put back after both passes, so the caller's thread keeps its own.
    const locale_t previous = uselocale(cLocale);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), value);
    std::string text;
    if (length > 0) {
        // snprintf also writes a terminator, so the text is one byte longer for the second pass
        // and then cut back.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::snprintf(text.data(), text.size(), pattern.c_str(), value);
        text.resize(static_cast<std::size_t>(length));
    }
#pragma GCC diagnostic pop
    uselocale(previous);
    return text;
}

void appendTwoDigits(std::string& out, std::int64_t value)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(value));
    out += digits;
}

}  // namespace

// 90061 seconds with %D %H:%M:%S gives 1 01:01:01. The codes are independent: %H wraps at 24 even
// if the pattern has no %D.
std::string fillTimeSpan(std::string_view pattern, std::int64_t seconds)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        // Steps onto the code letter; a percent sign at the end of the pattern is dropped.
        if (++i == pattern.size())
            break;
        switch (pattern[i]) {
        case 'D':
            out += std::to_string(seconds / kDay);
            break;
        case 'H':
            appendTwoDigits(out, seconds % kDay / kHour);
            break;
        case 'M':
            appendTwoDigits(out, seconds % kHour / kMinute);
            break;
        case 'S':
            appendTwoDigits(out, seconds % kMinute);
            break;
        case '%':
            out += '%';
            break;
        default:
            break;
        }
    }
    return out;
}

std::string formatDuration(std::int64_t seconds, const SpanSizePatterns& patterns)
{
    if (seconds < 0)
        return "-" + formatDuration(-seconds, patterns);
    // The largest unit that is not zero decides: 86399 takes spanHours, 86400 takes spanDays.
    const std::string& pattern = seconds / kDay > 0      ? patterns.spanDays
                                 : seconds / kHour > 0   ? patterns.spanHours
                                 : seconds / kMinute > 0 ? patterns.spanMinutes
                                                         : patterns.spanSeconds;
    return fillTimeSpan(pattern, seconds);
}

std::string formatSize(std::int32_t kib, const SpanSizePatterns& patterns)
{
    // The limits are exclusive: 1024 KiB stays in KB, 1025 goes to MB as about 1.001.
    if (kib > kKiBPerGiB)
        return printDouble(patterns.sizeGB, kib / double{kKiBPerGiB});
    if (kib > kKiBPerMiB)
        return printDouble(patterns.sizeMB, kib / double{kKiBPerMiB});
    return printDouble(patterns.sizeKB, static_cast<double>(kib));
}

}  // namespace format
