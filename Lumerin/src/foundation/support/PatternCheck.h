#pragma once
// Checks that a text used as a pattern takes exactly the arguments its id declares, so a
// wrong language file cannot make printf read arguments that were never passed.
//
// A declaration is one of:
//   "ild s..."  one code per printf argument in order: i 32-bit int (%d %i %u %x %X %o %c, a *
//               width or precision), l 64-bit int (%lld %llu %llx, also %ld %jd %zd),
//               d double (%f %F %e %E %g %G %a %A, also %lf), s UTF-8 text (%s);
//   ""          a printf pattern without arguments (only %%);
//   "#N"        a message with the numbered inserts %1 to %N (N 1 to 9), each used at least once;
//   "t"         a strftime time pattern.

#include <optional>
#include <string>
#include <string_view>

namespace patterns {

// The codes of the arguments a printf pattern reads, in order; empty when it holds a
// conversion that is never allowed (%n, %p, %ls, %Lf, positional "%1$d", an unknown letter).
std::optional<std::string> PrintfArgumentCodes(std::string_view pattern);

// True when the declaration is one of the forms above.
bool IsValidDeclaration(std::string_view declaration);

// True when `pattern` takes exactly what `declaration` declares.
bool Matches(std::string_view pattern, std::string_view declaration);

}  // namespace patterns
