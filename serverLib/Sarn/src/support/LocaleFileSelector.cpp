/*
 * Turns the process's language settings into an ordered list of locale ids, and each id into a
 * file name made from a caller's pattern. The list is built at construction and again when the
 * fallback changes; later changes to the environment are not seen until then. A caller counts the
 * index up from 0 and tries each name until the result is 0, which marks the end of the list. A
 * result of -1 concerns only that call, so later indexes may still give a name.
 */
#include <Sarn/LocaleFileSelector.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// An id holds the primary language in its low 10 bits and the sub-language above them: 2057 is
// 0x809, primary 9 with sub-language 2.
constexpr unsigned PRIMARY_LANGUAGE_MASK = 0x3FF;
constexpr unsigned SUBLANGUAGE_SHIFT = 10;
constexpr unsigned SUBLANGUAGE_DEFAULT = 1;
// Each name is read into 4 units: at most 3 letters and the terminator.
constexpr std::size_t MAX_NAME_LETTERS = 3;
// Takes the place of language, country and abbreviation alike for the neutral locale.
constexpr const char* NEUTRAL_NAME = "LOC";

struct LanguageEntry {
    unsigned id;             // Windows language id
    const char* language;    // ISO 639
    const char* country;     // ISO 3166
    const char* abbreviation;
    bool defaultForLanguage;  // what the language's primary id converts to
};

// Searches take the first match, so ids must be unique and each language needs exactly one default
// row. That default need not be sub-language 1: for Spanish it is 3082, sub-language 3.
constexpr LanguageEntry LANGUAGES[] = {
    {1033, "en", "US", "ENU", true},  {2057, "en", "GB", "ENG", false}, {3081, "en", "AU", "ENA", false},
    {4105, "en", "CA", "ENC", false}, {5129, "en", "NZ", "ENZ", false}, {6153, "en", "IE", "ENI", false},
    {1031, "de", "DE", "DEU", true},  {2055, "de", "CH", "DES", false}, {3079, "de", "AT", "DEA", false},
    {1036, "fr", "FR", "FRA", true},  {3084, "fr", "CA", "FRC", false}, {2060, "fr", "BE", "FRB", false},
    {4108, "fr", "CH", "FRS", false}, {3082, "es", "ES", "ESN", true},  {2058, "es", "MX", "ESM", false},
    {1040, "it", "IT", "ITA", true},  {2064, "it", "CH", "ITS", false}, {1041, "ja", "JP", "JPN", true},
    {1042, "ko", "KR", "KOR", true},  {2052, "zh", "CN", "CHS", true},  {1028, "zh", "TW", "CHT", false},
    {3076, "zh", "HK", "ZHH", false}, {4100, "zh", "SG", "ZHI", false}, {1046, "pt", "BR", "PTB", true},
    {2070, "pt", "PT", "PTG", false}, {1049, "ru", "RU", "RUS", true},  {1043, "nl", "NL", "NLD", true},
    {2067, "nl", "BE", "NLB", false}, {1053, "sv", "SE", "SVE", true},  {1045, "pl", "PL", "PLK", true},
    {1029, "cs", "CZ", "CSY", true},  {1030, "da", "DK", "DAN", true},  {1035, "fi", "FI", "FIN", true},
    {1032, "el", "GR", "ELL", true},  {1038, "hu", "HU", "HUN", true},  {1044, "nb", "NO", "NOR", true},
    {1055, "tr", "TR", "TRK", true},  {1037, "he", "IL", "HEB", true},  {1025, "ar", "SA", "ARA", true},
    {1054, "th", "TH", "THA", true},  {1058, "uk", "UA", "UKR", true},  {1048, "ro", "RO", "ROM", true},
    {1050, "hr", "HR", "HRV", true},  {1051, "sk", "SK", "SKY", true},  {1060, "sl", "SI", "SLV", true},
    {1057, "id", "ID", "IND", true},  {1066, "vi", "VN", "VIT", true},  {1081, "hi", "IN", "HIN", true},
};

// Null for an id outside the table, which callers must check.
const LanguageEntry* findById(unsigned id) {
    for (const LanguageEntry& entry : LANGUAGES)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// What the system's default-locale conversion does: a primary language alone becomes the
// language's default sub-language; a full id stays as it is.
unsigned convertDefaultLocale(unsigned id) {
    // Any bits above the low 10 mean a sub-language is already given.
    if (id == LocaleFileSelector::NEUTRAL_LOCALE || (id >> SUBLANGUAGE_SHIFT) != 0)
        return id;
    // The table goes first because sub-language 1 is not right for every language: primary 10
    // gives 3082 here, while the formula below would give 1034.
    for (const LanguageEntry& entry : LANGUAGES)
        if (entry.defaultForLanguage && (entry.id & PRIMARY_LANGUAGE_MASK) == id)
            return entry.id;
    // An unlisted language still gets a full id, for example 2 becomes 1026, but findById then has
    // no names for it.
    return (SUBLANGUAGE_DEFAULT << SUBLANGUAGE_SHIFT) | id;
}

// The user-interface language of the process: the first non-empty of LC_ALL, LC_MESSAGES
// and LANG ("de_DE.UTF-8@euro"); "C" and "POSIX" (also when none is set) are English
// (United States). 0 when unknown.
unsigned uiLanguageFromEnvironment() {
    std::string_view locale = "C";
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // Drops encoding and modifier, so "de_DE.UTF-8@euro" becomes "de_DE" and "C.UTF-8" is
    // recognised as "C".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const auto underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view country = underscore == std::string_view::npos ? std::string_view{} : locale.substr(underscore + 1);
    if (language == "C" || language == "POSIX")
        return 1033;
    // An exact pair wins; the second pass ignores the country, so "de" and "de_LU" both end at
    // 1031. Comparison is case-sensitive.
    for (const LanguageEntry& entry : LANGUAGES)
        if (language == entry.language && country == entry.country)
            return entry.id;
    for (const LanguageEntry& entry : LANGUAGES)
        if (language == entry.language && entry.defaultForLanguage)
            return entry.id;
    return 0;
}

std::string_view letters(const char* name) {
    return std::string_view(name).substr(0, MAX_NAME_LETTERS);
}

// Fills the pattern's "%s" in order with the names ("%%" is a percent sign; any other '%'
// stays as it is). Writes at most outSize - 1 units and a terminator; 2 when cut, else 1.
template <typename Char>
int formatNames(const Char* pattern, Char* out, std::size_t outSize, std::string_view first, std::string_view second) {
    // The caller must pass an outSize of at least 1, because the terminator is written even when
    // nothing else fits.
    const std::string_view names[] = {first, second};
    std::size_t nextName = 0;
    std::size_t length = 0;
    bool cut = false;
    // Keeps one unit free for the terminator. With outSize 5, "%s.txt" and "ENU" give "ENU." and
    // the result 2.
    auto put = [&](Char c) {
        if (length + 1 < outSize)
            out[length++] = c;
        else
            cut = true;
    };
    for (const Char* p = pattern; *p != Char{}; ++p) {
        // Looking at p[1] stays inside the pattern: after a final '%' it is the terminator, and
        // the '%' is copied as it is.
        if (*p == Char{'%'} && p[1] == Char{'%'}) {
            put(Char{'%'});
            ++p;
        } else if (*p == Char{'%'} && p[1] == Char{'s'}) {
            // A third or later "%s" is removed and puts nothing in its place.
            if (nextName < std::size(names))
                for (char c : names[nextName])
                    put(static_cast<Char>(c));
            ++nextName;
            ++p;
        } else {
            put(*p);
        }
    }
    out[length] = Char{};
    return cut ? 2 : 1;
}

}  // namespace

LocaleFileSelector::LocaleFileSelector() {
    PopulateLocaleArray();
}

LocaleFileSelector::~LocaleFileSelector() = default;

// Rebuilds the whole list, which also reads the environment again.
void LocaleFileSelector::SetFallbackLocale(unsigned locale) {
    fallback_ = locale;
    PopulateLocaleArray();
}

// Holds up to six entries, most specific first. For "de_CH" they are 2055, 1031, 2055, 1031, the
// neutral locale and the fallback. With an unknown language only the last two remain, at indexes 0
// and 1.
void LocaleFileSelector::PopulateLocaleArray() {
    count_ = 0;
    // One UI language here stands for both the user's and the system's.
    const unsigned uiLanguage = uiLanguageFromEnvironment();
    if (uiLanguage != 0) {
        for (int userThenSystem = 0; userThenSystem < 2; ++userThenSystem) {
            candidates_[count_++] = convertDefaultLocale(uiLanguage);
            // Masking off the sub-language and converting again gives the language's default: 2055
            // becomes 7, then 1031.
            candidates_[count_++] = convertDefaultLocale(uiLanguage & PRIMARY_LANGUAGE_MASK);
        }
    }
    candidates_[count_++] = NEUTRAL_LOCALE;
    candidates_[count_++] = fallback_;
}

namespace {

template <typename Char>
int localeFilePath(unsigned locale, bool twoPart, const Char* pattern, Char* out, std::size_t outSize) {
    if (locale == LocaleFileSelector::NEUTRAL_LOCALE)
        return formatNames(pattern, out, outSize, NEUTRAL_NAME, NEUTRAL_NAME);
    // Converted here too, since the fallback is stored as given and may be a primary language
    // alone.
    const LanguageEntry* entry = findById(convertDefaultLocale(locale));
    // A locale without names cannot make a file name; an empty name could pick a wrong file.
    if (entry == nullptr)
        return -1;
    // For 2055 the two-part form supplies "de" and "CH", the other form "DES" with an empty second
    // name.
    if (twoPart)
        return formatNames(pattern, out, outSize, letters(entry->language), letters(entry->country));
    return formatNames(pattern, out, outSize, letters(entry->abbreviation), {});
}

}  // namespace

int LocaleFileSelector::GetLocaleFilePath(unsigned index, bool twoPart, const char* pattern, char* out,
                                          std::size_t outSize) const {
    // Tested before the arguments, so the end of the list is reported even when the buffer or
    // pattern is null. Neither 0 nor -1 writes to the buffer.
    if (index >= count_)
        return 0;
    if (pattern == nullptr || out == nullptr || outSize == 0)
        return -1;
    return localeFilePath(candidates_[index], twoPart, pattern, out, outSize);
}

// The same contract for UTF-16 patterns; outSize counts char16_t units, not bytes. The names are
// plain ASCII, so widening each letter is enough.
int LocaleFileSelector::GetLocaleFilePath(unsigned index, bool twoPart, const char16_t* pattern, char16_t* out,
                                          std::size_t outSize) const {
    if (index >= count_)
        return 0;
    if (pattern == nullptr || out == nullptr || outSize == 0)
        return -1;
    return localeFilePath(candidates_[index], twoPart, pattern, out, outSize);
}
