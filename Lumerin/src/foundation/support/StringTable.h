#pragma once
// The console's texts by id: the English table compiled in, replaced id by id by a
// language's table once one is loaded. Patterns are checked against their id's declared
// arguments, both when a language is loaded and when code formats them.
//
// HOW AN AREA ADDS ITS STRINGS
//   Put them in Lumerin/res/strings/<area>.inc (one file per area; every *.inc there is
//   compiled in, a new file is picked up by the next build). One entry per line (examples):
//       {440, "%.2f GHz", "d"},          // a printf pattern and its declared arguments
//       {723, "Total duty cycle above %d%%", "i"},
//       {166, "Trace 1"},                // a plain text, never used as a pattern
//       {901, "%1 of %2", "#2"},         // a message with inserts %1 and %2
//       {450, "%H:%M:%S %d %b %Y", "t"}, // a strftime pattern
//   Argument codes (see support/PatternCheck.h): i 32-bit int, l 64-bit int (%lld),
//   d double, s UTF-8 text (%s); "" a pattern without arguments. Texts are UTF-8.
//   An id lives in one file only: grep -rn '{440,' Lumerin/res/strings/ before taking one
//   (the console-base tests fail on a duplicate or on a pattern that breaks its declaration).
//
// USE
//   StringTable::Instance().Text(166)                    -> QString, "" when missing
//   StringTable::Instance().Format(440, 2.4)             -> QString; the C++ argument types must
//       match the declaration (int/uint32 -> i, int64 -> l, double -> d, QString/std::string/
//       const char* -> s), otherwise "" and a trace line
//   StringTable::Instance().Pattern(901, "#2")           -> the UTF-8 pattern when the id is
//       declared so (for inserts and time patterns the caller fills itself)

#include "support/StringEntry.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>

class StringTable {
public:
    // The process's table: English until a language is loaded. Safe to read from any thread.
    static StringTable& Instance();

    // A table with the English entries of Lumerin/res/strings.
    StringTable();
    // A table whose English entries are given (tests); they must outlive the table.
    explicit StringTable(std::span<const StringEntry> english);

    // The text of an id; empty when the id is unknown.
    QString Text(int id) const;
    std::string TextUtf8(int id) const;
    bool Contains(int id) const;

    // The declared arguments of an id; empty when the id is a plain text or unknown.
    std::optional<std::string> Declaration(int id) const;

    // The id's pattern when its declaration is exactly `declaration`; otherwise empty and a
    // trace line (the calling code and the table disagree).
    std::optional<std::string> Pattern(int id, std::string_view declaration) const;

    // The id's printf pattern filled with args; "" and a trace line when the argument
    // types differ from the declaration.
    template <typename... Args>
    QString Format(int id, const Args&... args) const;

    // Takes a language's texts over the English ones. A text for a declared id whose
    // conversions differ from its declaration keeps the English text, with a trace line.
    // Returns how many texts were refused.
    std::size_t Load(const std::map<int, QString>& texts);
    // Back to the English table.
    void Reset();

private:
    struct Entry {
        std::string text;
        const char* args = nullptr;
    };

    template <typename T>
    static constexpr char CodeOf();
    static const char* Pass(const std::string& text) { return text.c_str(); }
    static long long Pass(long long value) { return value; }
    static int Pass(int value) { return value; }
    static unsigned Pass(unsigned value) { return value; }
    static double Pass(double value) { return value; }
    template <typename T>
    static auto Hold(const T& value);
    // printf into a QString; only reached with a pattern checked against its arguments.
    static QString Printf(const char* pattern, ...);

    std::span<const StringEntry> m_english;
    mutable std::shared_mutex m_lock;
    std::unordered_map<int, Entry> m_entries;
};

template <typename T>
constexpr char StringTable::CodeOf()
{
    using U = std::remove_cvref_t<std::decay_t<T>>;
    if constexpr (std::is_same_v<U, QString> || std::is_same_v<U, std::string> ||
                  std::is_same_v<U, std::string_view> || std::is_same_v<U, const char*> ||
                  std::is_same_v<U, char*>) {
        return 's';
    } else if constexpr (std::is_same_v<U, double> || std::is_same_v<U, float>) {
        return 'd';
    } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && sizeof(U) == 8) {
        return 'l';
    } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && sizeof(U) == 4) {
        return 'i';
    } else {
        static_assert(sizeof(U) == 0, "pattern arguments are 32/64-bit integers, doubles or texts");
        return '?';
    }
}

template <typename T>
auto StringTable::Hold(const T& value)
{
    using U = std::remove_cvref_t<std::decay_t<T>>;
    if constexpr (std::is_same_v<U, QString>) {
        return value.toStdString();
    } else if constexpr (CodeOf<T>() == 's') {
        return std::string(value);
    } else if constexpr (CodeOf<T>() == 'd') {
        return static_cast<double>(value);
    } else if constexpr (CodeOf<T>() == 'l') {
        return static_cast<long long>(value);
    } else if constexpr (std::is_signed_v<U>) {
        return static_cast<int>(value);
    } else {
        return static_cast<unsigned>(value);
    }
}

template <typename... Args>
QString StringTable::Format(int id, const Args&... args) const
{
    static constexpr char codes[] = {CodeOf<Args>()..., '\0'};
    const auto pattern = Pattern(id, std::string_view(codes, sizeof...(Args)));
    if (!pattern) {
        return {};
    }
    const auto held = std::make_tuple(Hold(args)...);
    return std::apply([&](const auto&... value) { return Printf(pattern->c_str(), Pass(value)...); },
                      held);
}

// The text of an id in the process's table.
inline QString StringText(int id)
{
    return StringTable::Instance().Text(id);
}
