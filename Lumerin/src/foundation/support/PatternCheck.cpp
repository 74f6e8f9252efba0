/*
 * Checks printf, strftime and numbered-insert patterns against a short declaration string without
 * ever formatting anything. Matches first validates the declaration, then picks one of three
 * scanners by its form: the time check, the insert mask, or the printf walk whose codes must equal
 * the declaration letter for letter. The scanners walk the pattern by index and share no state, so
 * the functions can be called in any order.
 */
#include "support/PatternCheck.h"


namespace patterns {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Width or precision: digits, or '*' which reads an int argument.
void SkipNumber(std::string_view pattern, std::size_t& at, std::string& codes)
{
    // The code goes in before the conversion's own, as printf reads the star arguments first:
    // "%*.*f" yields "iid".
    if (at < pattern.size() && pattern[at] == '*') {
        codes.push_back('i');
        ++at;
        return;
    }
    while (at < pattern.size() && IsDigit(pattern[at])) {
        ++at;
    }
}

// The numbered inserts of a message (%1 to %9); "%%" is a literal percent sign.
unsigned InsertMask(std::string_view pattern)
{
    // Bit n-1 stands for %n, so "%1 of %3" gives binary 101, which is 5. A repeated insert sets
    // the same bit again.
    unsigned mask = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%' || at + 1 >= pattern.size()) {
            continue;
        }
        // Stepping onto the next character consumes it, so in "%%1" the second percent sign cannot
        // start an insert.
        const char next = pattern[++at];
        if (next >= '1' && next <= '9') {
            mask |= 1u << (next - '1');
        }
    }
    return mask;
}

bool IsTimePattern(std::string_view pattern)
{
    constexpr std::string_view kConversions = "aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyYzZ%+";
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            continue;
        }
        // An E or O modifier is stepped over, but a conversion letter must still follow: a pattern
        // ending in "%" or "%E" fails.
        if (++at < pattern.size() && (pattern[at] == 'E' || pattern[at] == 'O')) {
            ++at;
        }
        if (at >= pattern.size() || !In(kConversions, pattern[at])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> PrintfArgumentCodes(std::string_view pattern)
{
    std::string codes;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            continue;
        }
        if (++at >= pattern.size()) {
            return std::nullopt;  // a lone '%' at the end
        }
        if (pattern[at] == '%') {
            continue;
        }
        // Positional arguments ("%1$d") cannot be checked against an order: refused.
        std::size_t digits = at;
        // Looks ahead with its own index; at stays put, because the same digits may be flags and
        // width, as in "%05d".
        while (digits < pattern.size() && IsDigit(pattern[digits])) {
            ++digits;
        }
        if (digits < pattern.size() && pattern[digits] == '$') {
            return std::nullopt;
        }
        while (at < pattern.size() && In("-+ #0'", pattern[at])) {
            ++at;
        }
        SkipNumber(pattern, at, codes);
        if (at < pattern.size() && pattern[at] == '.') {
            ++at;
            SkipNumber(pattern, at, codes);
        }
        // Length: none/h/hh read an int, l/ll/j/z/t a 64-bit value on this platform.
        static_assert(sizeof(long) == 8 && sizeof(long long) == 8 && sizeof(std::size_t) == 8);
        enum class Length { Int, Wide, Bad } length = Length::Int;
        while (at < pattern.size() && In("hljztL", pattern[at])) {
            if (pattern[at] == 'L') {
                length = Length::Bad;
            } else if (pattern[at] != 'h') {
                // Bad is sticky: a later l cannot turn a length that held L back into an accepted
                // one.
                length = length == Length::Bad ? Length::Bad : Length::Wide;
            }
            ++at;
        }
        if (at >= pattern.size() || length == Length::Bad) {
            return std::nullopt;
        }
        const char conversion = pattern[at];
        if (In("diuxXoc", conversion)) {
            if (conversion == 'c' && length == Length::Wide) {
                return std::nullopt;  // %lc takes a wint_t
            }
            // An h or hh argument is promoted to int when passed, so it shares the code i. "%d of
            // %lld" yields "il".
            codes.push_back(length == Length::Wide ? 'l' : 'i');
        } else if (In("fFeEgGaA", conversion)) {
            codes.push_back('d');  // %lf is the same double
        } else if (conversion == 's' && length == Length::Int) {
            codes.push_back('s');
        } else {
            return std::nullopt;  // %n, %p, %ls, %S, unknown letters
        }
    }
    return codes;
}

bool IsValidDeclaration(std::string_view declaration)
{
    if (declaration == "t") {
        return true;
    }
    if (declaration.size() == 2 && declaration[0] == '#') {
        return declaration[1] >= '1' && declaration[1] <= '9';
    }
    // The empty declaration passes here too, since nothing in it is outside the set. "#0" and
    // "#10" fail on their '#'.
    return declaration.find_first_not_of("ilds") == std::string_view::npos;
}

bool Matches(std::string_view pattern, std::string_view declaration)
{
    // Must come first: the '#' branch below reads declaration[1] and relies on it being a digit
    // from 1 to 9.
    if (!IsValidDeclaration(declaration)) {
        return false;
    }
    if (declaration == "t") {
        return IsTimePattern(pattern);
    }
    if (!declaration.empty() && declaration[0] == '#') {
        const unsigned count = static_cast<unsigned>(declaration[1] - '0');
        // For "#3" the mask must be (1 << 3) - 1 = 7. A missing %2 gives 5 and an extra %4 gives
        // 15, and both fail.
        return InsertMask(pattern) == (1u << count) - 1;
    }
    const auto codes = PrintfArgumentCodes(pattern);
    // A refused pattern has no codes at all, which differs from the empty string of a pattern
    // without arguments; only the latter matches "".
    return codes && *codes == declaration;
}

}  // namespace patterns
