// The session library's English texts (language 1033), looked up by id at run time.

#include <cstddef>

namespace {

// One row of the table: the search compares the id and hands out the text as a pointer to a string
// literal, so callers have nothing to free.
struct Entry {
    // Has to rise strictly from row to row, since the search drops about half the rows on each
    // comparison. Subtracting 2000 does not give the index: 2087 sits at 87, but the gap at 2088
    // puts 2089 at 88.
    unsigned id;
    // Returned as stored, placeholders included: 2055 holds four %d, so a change to their number,
    // order or type has to match the arguments of whoever formats the text.
    const char16_t* text;
};

// Ascending ids; 2088 and 2094 are not used.
constexpr Entry TABLE[] = {
    {2000, u"Ch 1 (2412 MHz)"},
    {2001, u"Ch 2 (2417 MHz)"},
    {2002, u"Ch 3 (2422 MHz)"},
    {2003, u"Ch 4 (2427 MHz)"},
    {2004, u"Ch 5 (2432 MHz)"},
    {2005, u"Ch 6 (2437 MHz)"},
    {2006, u"Ch 7 (2442 MHz)"},
    {2007, u"Ch 8 (2447 MHz)"},
    {2008, u"Ch 9 (2452 MHz)"},
    {2009, u"Ch 10 (2457 MHz)"},
    {2010, u"Ch 11 (2462 MHz)"},
    {2011, u"Ch 12 (2467 MHz)"},
    {2012, u"Ch 13 (2472 MHz)"},
    {2013, u"Ch 14 (2484 MHz)"},
    {2014, u"Ch 34 (5170 MHz)"},
    {2015, u"Ch 36 (5180 MHz)"},
    {2016, u"Ch 38 (5190 MHz)"},
    {2017, u"Ch 40 (5200 MHz)"},
    {2018, u"Ch 42 (5210 MHz)"},
    {2019, u"Ch 44 (5220 MHz)"},
    {2020, u"Ch 46 (5230 MHz)"},
    {2021, u"Ch 48 (5240 MHz)"},
    {2022, u"Ch 52 (5260 MHz)"},
    {2023, u"Ch 56 (5280 MHz)"},
    {2024, u"Ch 60 (5300 MHz)"},
    {2025, u"Ch 64 (5320 MHz)"},
    {2026, u"Ch 100 (5500 MHz)"},
    {2027, u"Ch 104 (5520 MHz)"},
    {2028, u"Ch 108 (5540 MHz)"},
    {2029, u"Ch 112 (5560 MHz)"},
    {2030, u"Ch 116 (5580 MHz)"},
    {2031, u"Ch 120 (5600 MHz)"},
    {2032, u"Ch 124 (5620 MHz)"},
    {2033, u"Ch 128 (5640 MHz)"},
    {2034, u"Ch 132 (5660 MHz)"},
    {2035, u"Ch 136 (5680 MHz)"},
    {2036, u"Ch 140 (5700 MHz)"},
    {2037, u"Ch 149 (5745 MHz)"},
    {2038, u"Ch 153 (5765 MHz)"},
    {2039, u"Ch 157 (5785 MHz)"},
    {2040, u"Ch 161 (5805 MHz)"},
    {2041, u"%u - %u KHz"},
    {2042, u"%u - %u MHz"},
    {2043, u"%.2f - %.2f GHz"},
    {2044, u"True"},
    {2045, u"False"},
    {2046, u"Yes"},
    {2047, u"No"},
    {2048, u"Sensor ID: "},
    {2049, u"IP address: "},
    {2050, u"Port: "},
    {2051, u"Negotiated VOV Version: "},
    {2052, u"Hardware Version: "},
    {2053, u"Base Application version (brevind): "},
    {2054, u"Uptime: "},
    {2055, u"%d Days: %d Hours: %d Minutes: %d Seconds"},
    {2056, u"PLT Info:"},
    {2057, u"Vesk Version: "},
    {2058, u"Kernal Driver Version: "},
    {2059, u"Debug Mode Enabled: "},
    {2060, u"Failure Count: "},
    {2061, u"Radio Data:"},
    {2062, u"Radio Band: "},
    {2063, u"Serial Number: "},
    {2064, u"Radio Version: "},
    {2065, u"Radio Type: "},
    {2066, u"PCB Version: "},
    {2067, u"BOM Version: "},
    {2068, u"Calibration Format: "},
    {2069, u"Calibration Date: "},
    {2070, u"Supported Frequency Bands:"},
    {2071, u"900 MHz Band"},
    {2072, u"2.4 GHz Band"},
    {2073, u"US Public Safety Band"},
    {2074, u"UNII Lower 5 GHz Band"},
    {2075, u"UNII Middle 5 GHz Band"},
    {2076, u"EMEA Middle 5 GHz Band"},
    {2077, u"UNII Upper 5 GHz Band"},
    {2078, u"Supported Channels:"},
    {2079, u"Classifiers:"},
    {2080, u"Name: %s "},
    {2081, u"Type: %d"},
    {2082, u"Version: %s"},
    {2083, u"Status: %s"},
    {2084, u"Loaded"},
    {2085, u"Not Loaded"},
    {2086, u"Findable: %s"},
    {2087, u"Known Devices:"},
    {2089, u"Wi-Fi Ad Hocs"},
    {2090, u"WiFi Card: Installed"},
    {2091, u"WiFi Card: Not installed"},
    {2092, u"PCB Type: "},
    {2093, u"Calibration Procedure Version: "},
    {2095, u"Analog Video"},
    {2096, u"Jammers"},
    {2097, u"RFID Readers"},
    {2098, u"Bluetooth"},
    {2099, u"Generic - Fixed-Frequency"},
    {2100, u"Generic - Continuous"},
    {2101, u"Cordless Phones"},
    {2102, u"Microwave Ovens"},
    {2103, u"%s %s:%d VOV: %s Uptime: %d sec (%s)"},
    {2104, u"Master"},
    {2105, u"Slave"},
    {2106, u"Other Connected Clients:"},
    {2107, u"Wi-Fi APs (In-Network)"},
    {2108, u"Wi-Fi APs (Known)"},
    {2109, u"Wi-Fi APs (Unknown)"},
};

}  // namespace

// The text of an id, or null when the table has none. The texts live as long as the library.
extern "C" __attribute__((visibility("default"))) const char16_t* kestorResourceString(unsigned id) {
    std::size_t low = 0;
    // Counted from the array itself, 108 rows now, so adding a row needs no edit here. The range
    // is half-open: low is still a candidate, high is not.
    std::size_t high = sizeof TABLE / sizeof TABLE[0];
    // 108 rows take at most seven passes. Id 2041 takes three: index 54 holds 2054, index 27 holds
    // 2027, index 41 holds the match.
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (TABLE[middle].id == id)
            return TABLE[middle].text;
        // The middle row is already ruled out, so low goes one past it; with low = middle, a range
        // of one row would never shrink and the loop would not end.
        if (TABLE[middle].id < id)
            low = middle + 1;
        else
            high = middle;
    }
    // Reached when the range is empty: id 2088 narrows it until low and high both stand at 88, the
    // row of 2089. Ids below 2000 or above 2109 end here too.
    return nullptr;
}
