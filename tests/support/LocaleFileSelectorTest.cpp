/*
 * Checks which language ids LocaleFileSelector tries, in which order, and the file names it forms
 * from them. LocaleEnvironment sets the locale variables for the length of a test and has to exist
 * before the selector is built. The candidate tests compare the complete list, the path tests run
 * one pattern through the 8-bit and UTF-16 forms, and the fallback test changes the last entry on
 * a living selector. Since the variables belong to the whole process, these tests must not run in
 * parallel threads.
 */
#include <Sarn/LocaleFileSelector.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the three locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
public:
    // A null argument removes the variable, while an empty string sets it to nothing; the cases
    // need both, as an empty LC_ALL must be passed over.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (const char* name : NAMES) {
            const char* old = std::getenv(name);
            // The old value is copied because setenv may invalidate the pointer that getenv
            // returned. A variable that was not set is remembered as nullopt, so it can be removed
            // again later.
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
        }
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(NAMES); ++i)
            set(NAMES[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A copy would restore the variables a second time, possibly in the middle of another test.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::optional<std::string>> saved_;
};

std::vector<unsigned> candidates(const LocaleFileSelector& selector) {
    std::vector<unsigned> list;
    for (unsigned i = 0; i < selector.count(); ++i)
        list.push_back(selector.candidate(i));
    return list;
}

struct CandidateCase {
    const char* all;
    const char* messages;
    const char* lang;
    // For en_GB this is 2057, 1033, 2057, 1033, 0x0800, 1033: the full id and its primary
    // language's default, the same pair again, then the neutral id and the fallback. An unknown
    // name such as xx_YY adds no ids, which leaves just the last two.
    std::vector<unsigned> expected;
};

class LocaleCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(LocaleCandidates, UserAndSystemThenNeutralThenFallback) {
    const CandidateCase& c = GetParam();
    LocaleEnvironment environment(c.all, c.messages, c.lang);
    EXPECT_EQ(candidates(LocaleFileSelector()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LocaleCandidates,
    ::testing::Values(CandidateCase{nullptr, nullptr, "en_US.UTF-8", {1033, 1033, 1033, 1033, 0x0800, 1033}},
                      CandidateCase{nullptr, nullptr, "de_DE.UTF-8", {1031, 1031, 1031, 1031, 0x0800, 1033}},
                      // The primary language alone becomes its default sub-language.
                      CandidateCase{nullptr, nullptr, "en_GB", {2057, 1033, 2057, 1033, 0x0800, 1033}},
                      CandidateCase{nullptr, nullptr, "pt_PT.UTF-8@euro", {2070, 1046, 2070, 1046, 0x0800, 1033}},
                      CandidateCase{nullptr, nullptr, "zh_TW", {1028, 2052, 1028, 2052, 0x0800, 1033}},
                      // LC_ALL before LC_MESSAGES before LANG; empty values do not count.
                      CandidateCase{"fr_FR", "de_DE", "it_IT", {1036, 1036, 1036, 1036, 0x0800, 1033}},
                      CandidateCase{"", "ja_JP.UTF-8", "it_IT", {1041, 1041, 1041, 1041, 0x0800, 1033}},
                      CandidateCase{"C", nullptr, "de_DE", {1033, 1033, 1033, 1033, 0x0800, 1033}},
                      CandidateCase{nullptr, nullptr, "POSIX", {1033, 1033, 1033, 1033, 0x0800, 1033}},
                      CandidateCase{nullptr, nullptr, "es", {3082, 3082, 3082, 3082, 0x0800, 1033}},
                      CandidateCase{nullptr, nullptr, "xx_YY", {0x0800, 1033}}));

struct PathCase {
    unsigned index;
    // With twoPart the pattern receives two texts, such as en and US; without it, one three-letter
    // code such as ENU. Placeholders beyond those texts come out empty.
    bool twoPart;
    const char* pattern;
    // Counts the terminating NUL. LumerinENU.dll has 14 characters, so 15 is enough, while 14
    // leaves room for 13 and gives LumerinENU.dl.
    std::size_t outSize;
    // 1 means the name was formed, 2 that it was cut to fit, 0 that the index is past the list,
    // and -1 that no name can be formed.
    int result;
    const char* text;
};

class LocaleFilePath : public ::testing::TestWithParam<PathCase> {
protected:
    // Being a fixture member, it is set up before the test body creates its selector and restored
    // after the body ends.
    LocaleEnvironment environment{nullptr, nullptr, "en_US.UTF-8"};
};

TEST_P(LocaleFilePath, FormsTheName) {
    const PathCase& c = GetParam();
    LocaleFileSelector selector;
    // The preset text shows whether the buffer was written: with index 6, one past the six
    // candidates, it must still be there.
    char out[64] = "untouched";
    EXPECT_EQ(selector.GetLocaleFilePath(c.index, c.twoPart, c.pattern, out, c.outSize), c.result);
    EXPECT_STREQ(out, c.text);

    // The UTF-16 form gives the same.
    std::u16string pattern16(c.pattern, c.pattern + std::char_traits<char>::length(c.pattern));
    char16_t out16[64] = u"untouched";
    EXPECT_EQ(selector.GetLocaleFilePath(c.index, c.twoPart, pattern16.c_str(), out16, c.outSize), c.result);
    EXPECT_EQ(std::u16string(out16), std::u16string(c.text, c.text + std::char_traits<char>::length(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFilePath,
    ::testing::Values(PathCase{0, false, "Lumerin%s.dll", 64, 1, "LumerinENU.dll"},
                      PathCase{4, false, "Lumerin%s.dll", 64, 1, "LumerinLOC.dll"},
                      PathCase{6, false, "Lumerin%s.dll", 64, 0, "untouched"},
                      PathCase{0, true, "description.1.%s.%s.xml", 64, 1, "description.1.en.US.xml"},
                      PathCase{4, true, "description.1.%s.%s.xml", 64, 1, "description.1.LOC.LOC.xml"},
                      PathCase{0, false, "Lumerin%s.dll", 5, 2, "Lume"},  // cut to fit
                      PathCase{0, false, "Lumerin%s.dll", 15, 1, "LumerinENU.dll"},
                      PathCase{0, false, "Lumerin%s.dll", 14, 2, "LumerinENU.dl"},
                      PathCase{0, false, "100%%-%s-%d", 64, 1, "100%-ENU-%d"},  // other conversions stay text
                      PathCase{0, false, "%s%s%s", 64, 1, "ENU"}));

TEST(LocaleFilePathArguments, BadArgumentsGiveMinusOne) {
    LocaleEnvironment environment(nullptr, nullptr, "en_US");
    LocaleFileSelector selector;
    char out[8];
    // The cast picks the 8-bit overload; a bare nullptr would fit the UTF-16 one just as well.
    EXPECT_EQ(selector.GetLocaleFilePath(0, false, static_cast<const char*>(nullptr), out, sizeof out), -1);
    EXPECT_EQ(selector.GetLocaleFilePath(0, false, "x%s", static_cast<char*>(nullptr), 8), -1);
    EXPECT_EQ(selector.GetLocaleFilePath(0, false, "x%s", out, 0), -1);
    // Past the list comes first.
    EXPECT_EQ(selector.GetLocaleFilePath(9, false, static_cast<const char*>(nullptr), out, 0), 0);
}

TEST(LocaleFallback, ReplacesTheLastCandidate) {
    LocaleEnvironment environment(nullptr, nullptr, "de_DE.UTF-8");
    LocaleFileSelector selector;
    // The fallback is changed after construction and must affect only the last entry, even though
    // the list was built for German.
    selector.SetFallbackLocale(2057);
    EXPECT_EQ(candidates(selector), (std::vector<unsigned>{1031, 1031, 1031, 1031, 0x0800, 2057}));
    char out[32];
    EXPECT_EQ(selector.GetLocaleFilePath(0, false, "KestorEnu%s.so", out, sizeof out), 1);
    EXPECT_STREQ(out, "KestorEnuDEU.so");
    EXPECT_EQ(selector.GetLocaleFilePath(1, true, "%s_%s", out, sizeof out), 1);
    EXPECT_STREQ(out, "de_DE");
    EXPECT_EQ(selector.GetLocaleFilePath(5, false, "%s", out, sizeof out), 1);
    EXPECT_STREQ(out, "ENG");

    // A language id without names cannot form a file name.
    selector.SetFallbackLocale(0x7777);
    EXPECT_EQ(selector.GetLocaleFilePath(5, false, "%s", out, sizeof out), -1);
    // A primary id alone names its default sub-language.
    selector.SetFallbackLocale(7);
    EXPECT_EQ(selector.GetLocaleFilePath(5, false, "%s", out, sizeof out), 1);
    EXPECT_STREQ(out, "DEU");

    // The copy is taken while the fallback is 7, so it must carry the changed fallback and not the
    // initial 1033.
    LocaleFileSelector copy = selector;
    EXPECT_EQ(candidates(copy), candidates(selector));
}

}  // namespace
