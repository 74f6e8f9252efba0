#pragma once
// Ordered candidate UI languages and the file names they give.

#include <Sarn/SarnTypes.h>

class SARN_EXPORT LocaleFileSelector {
public:
    static constexpr unsigned MAX_CANDIDATES = 6;
    static constexpr unsigned NEUTRAL_LOCALE = 0x0800;  // "LOC"

    LocaleFileSelector();
    LocaleFileSelector(const LocaleFileSelector&) = default;
    LocaleFileSelector& operator=(const LocaleFileSelector&) = default;
    virtual ~LocaleFileSelector();

    void SetFallbackLocale(unsigned locale);
    // 0: no candidate at index; -1: bad arguments; 1: written; 2: written but cut to fit.
    // twoPart false: the pattern takes the 3-letter language abbreviation ("ENU");
    // twoPart true: the ISO 639 language and ISO 3166 country names ("en", "US").
    int GetLocaleFilePath(unsigned index, bool twoPart, const char* pattern, char* out,
                          std::size_t outSize) const;
    int GetLocaleFilePath(unsigned index, bool twoPart, const char16_t* pattern, char16_t* out,
                          std::size_t outSize) const;

    unsigned count() const { return count_; }
    unsigned candidate(unsigned index) const { return index < count_ ? candidates_[index] : 0; }

protected:
    void PopulateLocaleArray();

private:
    unsigned fallback_ = 1033;
    unsigned candidates_[MAX_CANDIDATES] = {};
    unsigned count_ = 0;
};
