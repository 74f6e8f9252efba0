/*
 * Formats printf and strftime patterns into QStrings while the calling thread is switched to the C
 * locale. The printf entry points meet in FormatUnchecked, which tries a stack buffer and measures
 * the result at the same time; a guard object puts the thread's own locale back on leaving.
 */
#include "format/CFormat.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace format {
namespace {

// One C locale object for the process; uselocale() switches only the calling thread.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Restores what uselocale() returned, so guards can nest; a copy would restore a second time,
// hence none is allowed.
class ScopedCLocale
{
public:
    ScopedCLocale() : m_previous(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(m_previous); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};

constexpr std::size_t kStackBuffer = 256;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Callers pass either literals checked by the compiler or table patterns checked on load.
QString FormatUnchecked(const char* pattern, va_list args)
{
    if (pattern == nullptr)
        return {};
    ScopedCLocale cLocale;
    std::array<char, kStackBuffer> buffer;
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy, ended on each path
    // out.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    if (length < 0) {
        va_end(again);
        return {};
    }
    // The length excludes the terminator: 255 bytes fit the 256-byte buffer, 256 go to a vector of
    // 257.
    if (static_cast<std::size_t>(length) < buffer.size()) {
        va_end(again);
        return QString::fromUtf8(buffer.data(), length);
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), pattern, again);
    va_end(again);
    return QString::fromUtf8(large.data(), length);
}

std::size_t StrftimeUnchecked(char* buffer, std::size_t size, const char* pattern, const std::tm& time)
{
    return std::strftime(buffer, size, pattern, &time);
}
#pragma GCC diagnostic pop

}  // namespace

QString FormatCV(const char* pattern, va_list args)
{
    return FormatUnchecked(pattern, args);
}

QString FormatC(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    QString text = FormatUnchecked(pattern, args);
    va_end(args);
    return text;
}

QString FormatCTime(const char* pattern, const std::tm& time, std::size_t maxChars)
{
    if (pattern == nullptr || *pattern == '\0')
        return {};
    ScopedCLocale cLocale;
    // One byte more for the terminator; strftime returns 0 when the text does not fit, which gives
    // an empty string.
    std::vector<char> buffer(maxChars + 1);
    const std::size_t length = StrftimeUnchecked(buffer.data(), buffer.size(), pattern, time);
    return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length));
}

}  // namespace format
