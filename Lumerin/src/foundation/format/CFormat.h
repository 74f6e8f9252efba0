#pragma once
// printf into a QString in the C numeric locale, whatever locale the process or thread runs in:
// a label, file or export never receives a decimal comma.

#include <QString>
#include <cstdarg>
#include <ctime>
#include <string>

namespace format {

// "%s" takes UTF-8 text, "%lld" a long long; the result is decoded as UTF-8.
QString FormatC(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The same over a va_list, for wrappers that check their patterns themselves.
QString FormatCV(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));
// The same for patterns taken from the string table, which checks them against the id's
// declared arguments instead of the compiler.
template <typename... Args>
QString FormatCDynamic(const char* pattern, Args... args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return FormatC(pattern, args...);
#pragma GCC diagnostic pop
}

// strftime in the C locale; an empty text when the result would exceed maxChars bytes.
QString FormatCTime(const char* pattern, const std::tm& time, std::size_t maxChars);

}  // namespace format
