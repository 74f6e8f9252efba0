/*
 * Runs a table of text patterns against argument declarations and checks whether patterns::Matches
 * accepts each pair. The rows cover printf conversions, numbered inserts such as %1, and time
 * formats, along with malformed patterns and declarations that have to be refused.
 */
#include "support/PatternCheck.h"

#include <gtest/gtest.h>

namespace {

// In the declaration, i stands for an int, l for a 64-bit integer, d for a double and s for a
// string, one letter per argument. A star in the pattern takes an int of its own, so "%*d" needs
// "ii". "#2" asks for the inserts %1 and %2, and "t" marks a time format.
struct PatternCase {
    const char* pattern;
    const char* declaration;
    bool matches;
};

TEST(PatternCheck, PatternsAgainstDeclarations)
{
    const PatternCase cases[] = {
        {"%d dBm", "i", true},
        {"%u %x %X %o %c %hd", "iiiiii", true},
        {"%.2f GHz", "d", true},
        {"%lf %e %G %a", "dddd", true},
        {"%lld samples", "l", true},
        {"%llu %llx %ld %jd %zu", "lllll", true},
        {"%s: %d", "si", true},
        {"%-10s|%+05d|% d|%#x", "siii", true},
        {"%*d", "ii", true},
        {"%.*f", "id", true},
        {"100%% done", "", true},
        {"plain", "", true},
        {"%d%%", "i", true},
        {"%s", "i", false},  // a translation asking for text where the code passes an int
        {"%d", "l", false},
        {"%lld", "i", false},
        {"%d %d", "i", false},
        {"%d", "", false},
        {"", "i", false},
        {"%n", "", false},
        {"%d%n", "i", false},
        {"%p", "", false},
        {"%ls", "s", false},
        {"%lc", "i", false},
        {"%S", "s", false},
        {"%Lf", "d", false},
        {"%1$d", "i", false},
        {"50%", "", false},
        {"%y", "", false},
        {"%1 of %2", "#2", true},
        {"%2 before %1", "#2", true},
        {"%1 and %1 and %%2", "#1", true},
        {"%1 only", "#2", false},
        {"%1 %2 %3", "#2", false},
        {"%H:%M:%S %d %b %Y", "t", true},
        {"%Ec %Ox %%", "t", true},
        {"%Q", "t", false},
        {"%H:%", "t", false},
        {"%d", "x", false},
        {"%d", "#0", false},
        {"%d", "#", false},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(patterns::Matches(c.pattern, c.declaration), c.matches)
            << '"' << c.pattern << "\" against \"" << c.declaration << '"';
    }
}

TEST(PatternCheck, EmbeddedZeroIsNoFlag)
{
    using namespace std::string_literals;
    // The s suffix keeps all three characters, where a plain literal would end at the zero. A flag
    // lookup with strchr would find the zero as the end of its set.
    EXPECT_FALSE(patterns::Matches("%\0d"s, "i"));
}

}  // namespace
