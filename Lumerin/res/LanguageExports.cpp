// The entry points of the language library; the tables themselves are generated.
#include "LumerinLanguage.h"

#include <span>

std::span<const LumerinLanguageString> languageStrings();
std::span<const unsigned char> languageResources();

extern "C" {

[[gnu::visibility("default")]] const LumerinLanguageString* lumerinLanguageStrings(std::size_t* count) {
    const auto strings = languageStrings();
    if (count != nullptr)
        *count = strings.size();
    return strings.data();
}

[[gnu::visibility("default")]] const unsigned char* lumerinLanguageResources(std::size_t* size) {
    const auto resources = languageResources();
    if (size != nullptr)
        *size = resources.size();
    return resources.data();
}

}  // extern "C"
