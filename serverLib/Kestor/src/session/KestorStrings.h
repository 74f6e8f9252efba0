#pragma once
// The library's texts from its language library (libKestor<code>.so, English: ENU).

#include <string>

namespace kestor {

// Name of the lookup the language library exports: const char16_t* (unsigned id), null when
// the table has no such id.
inline constexpr char RESOURCE_LOOKUP_SYMBOL[] = "kestorResourceString";

// String ids the session library uses itself.
enum KestorStringId : unsigned {
    STR_RANGE_KHZ = 2041,  // "%u - %u KHz"
    STR_RANGE_MHZ = 2042,  // "%u - %u MHz"
    STR_RANGE_GHZ = 2043,  // "%.2f - %.2f GHz"
    STR_CATEGORY_WIFI_AD_HOCS = 2089,
    STR_CATEGORY_ANALOG_VIDEO = 2095,
    STR_CATEGORY_JAMMERS = 2096,
    STR_CATEGORY_RFID_READERS = 2097,
    STR_CATEGORY_BLUETOOTH = 2098,
    STR_CATEGORY_GENERIC_FIXED = 2099,
    STR_CATEGORY_GENERIC_CONTINUOUS = 2100,
    STR_CATEGORY_CORDLESS_PHONES = 2101,
    STR_CATEGORY_MICROWAVE_OVENS = 2102,
    STR_CATEGORY_APS_IN_NETWORK = 2107,
    STR_CATEGORY_APS_KNOWN = 2108,
    STR_CATEGORY_APS_UNKNOWN = 2109,
};

// The text of an id, by value (any thread); empty when no language library is loaded or it
// has no such id.
std::u16string loadKestorString(unsigned id);
// Into the caller's buffer, cut to units - 1 and ended; the length, or 0 with an empty buffer
// when nothing loads (or units is below 1).
int loadKestorStringInto(unsigned id, char16_t* buffer, int units);

// Frees a loaded language library, then tries the candidates of LocaleFileSelector in order;
// logs "Loaded %s." or the failure line. Called by the entry points only.
bool loadResourceLibrary();
void freeResourceLibrary();
bool resourceLibraryLoaded();

}  // namespace kestor
