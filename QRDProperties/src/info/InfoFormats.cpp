/*
 * Turns the numbers, times and zone names of a recording's header into display texts. A pattern
 * from the language library first goes through fits() with a declaration of its arguments, and a
 * refused one gives an empty text; only then does it reach printfC or strftime_l. Both format in
 * the one C locale object, which is created at first use and then kept.
 */
#include "info/InfoFormats.h"

#include "support/PatternCheck.h"

#include <array>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace qrd {
namespace {

constexpr std::uint32_t kLastKHzEdge = 999;
constexpr std::uint32_t kLastMHzEdge = 999'999;
constexpr std::size_t kMaxTimeText = 128;

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches only the calling thread to the C locale, so a decimal comma never appears.
class ScopedCLocale {
public:
    // uselocale returns the thread's previous locale, which the destructor puts back; a copy of
    // this object would put it back a second time, so copying is deleted.
    ScopedCLocale() : previous_(uselocale(cLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

// Only reached with a pattern checked against its arguments: language texts are no literals.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string printfC(const char* pattern, ...) {
    ScopedCLocale cLocaleScope;
    std::va_list args;
    va_start(args, pattern);
    // The first vsnprintf only measures, but it uses up its argument list, so it gets a copy and
    // the second call still has args intact.
    std::va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, sizing);
    va_end(sizing);
    std::string text;
    // A length of zero, or a negative one after a formatting error, leaves the text empty.
    if (length > 0) {
        // vsnprintf also writes a closing NUL, so the buffer is one character longer until the
        // second resize cuts it off.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), pattern, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}
#pragma GCC diagnostic pop

bool fits(const std::string& pattern, std::string_view declaration) {
    return patterns::Matches(pattern, declaration);
}

}  // namespace

std::string formatBand(std::uint32_t leftKHz, std::uint32_t rightKHz, const CaptureFormats& formats) {
    // The right edge picks the unit for both edges: 902000 to 928000 kHz passes 902 and 928 as
    // MHz, while 2400000 to 2483500 passes 2.4 and 2.4835 as GHz. The MHz branch divides whole
    // numbers, so 433920 becomes 433.
    if (rightKHz <= kLastKHzEdge)
        return fits(formats.bandKHz, "ii") ? printfC(formats.bandKHz.c_str(), leftKHz, rightKHz) : "";
    if (rightKHz <= kLastMHzEdge)
        return fits(formats.bandMHz, "ii") ? printfC(formats.bandMHz.c_str(), leftKHz / 1000, rightKHz / 1000) : "";
    return fits(formats.bandGHz, "dd") ? printfC(formats.bandGHz.c_str(), leftKHz * 1e-6, rightKHz * 1e-6) : "";
}

std::string formatSensor(const std::uint8_t (&mac)[6]) {
    const int number = mac[3] * 65536 + mac[4] * 256 + mac[5];
    return printfC("%02X:%02X:%02X:%02X:%02X:%02X (%d)", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5], number);
}

std::string formatProgramVersion(std::uint64_t headerTag, const CaptureFormats& formats) {
    if (headerTag == 0)
        return fits(formats.noVersion, "") ? printfC(formats.noVersion.c_str()) : "";
    // Tag 0x0007000500210000 splits into high 0x00070005 and low 0x00210000, giving "7.5.33"; the
    // lowest 16 bits are not shown.
    const auto high = static_cast<std::uint32_t>(headerTag >> 32);
    const auto low = static_cast<std::uint32_t>(headerTag);
    return printfC("%d.%d.%d", static_cast<int>(high >> 16), static_cast<int>(high & 0xFFFF),
                   static_cast<int>(low >> 16));
}

std::string formatFormatVersion(std::int16_t major, std::int16_t minor) {
    return printfC("%d.%d", major, minor);
}

std::string formatTime(std::string_view pattern, const std::tm& fields, const std::string& zoneName) {
    const std::string checked(pattern);
    if (checked.empty() || !fits(checked, "t"))
        return {};
    std::tm named = fields;
    // Only borrows zoneName's buffer, which has to last until strftime_l has run.
    named.tm_zone = zoneName.c_str();
    std::array<char, kMaxTimeText + 1> buffer{};
    // strftime_l returns 0 when the result and its NUL do not fit; the buffer's contents are then
    // unspecified, and the zero length keeps them out of the returned string.
    const std::size_t length = strftime_l(buffer.data(), buffer.size(), checked.c_str(), &named, cLocale());
    return std::string(buffer.data(), length);
}

std::string windows1252ToUtf8(std::string_view text) {
    // 0x80 ... 0x9F; the five unassigned bytes keep their own code, as web browsers do.
    static constexpr std::array<char16_t, 32> kHighControls{
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        // Byte 0x80 becomes U+20AC and leaves as E2 82 AC; byte 0xE9 keeps its code and leaves as
        // C3 A9. No unit is a surrogate, so three bytes are enough.
        const char16_t unit = code >= 0x80 && code <= 0x9F ? kHighControls[code - 0x80] : char16_t{code};
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

}  // namespace qrd
