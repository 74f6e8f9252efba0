#pragma once
// What a sweep point of the stand-in shows of a transmission: a level is the power of the whole
// transmission, spread over its bandwidth by its shape, and the noise is spread evenly too.

#include <cmath>
#include <set>
#include <string>

namespace testcommon {

// The flat top of a 20 MHz OFDM signal holds in each point the point's share of the mask's
// equivalent width: 16 MHz flat, 2 x 0.64 MHz of the shoulders down to -20 dB, 0.1 MHz beyond.
// A carrier holds its width and 2 x 0.35 MHz of skirts falling 10 dB per tenth of its width
// (the oven's 8 MHz).
inline constexpr double OFDM_EQUIVALENT_KHZ = 17384;
inline constexpr double OVEN_EQUIVALENT_KHZ = 8695;

inline double plateauDbm(double levelDbm, double pointKHz, double equivalentKHz = OFDM_EQUIVALENT_KHZ) {
    return levelDbm + 10 * std::log10(pointKHz / equivalentKHz);
}

// The scene's frequency hoppers (the piconet and the cordless phone): now and then they land on
// any Wi-Fi channel and add their power to an access point's. A test that reads an access point's
// level from whichever sweep it gets silences them (the stand-in's silenced option).
inline const std::set<std::string> HOPPERS = {"bluetooth", "dectphone"};

// The noise floor: -95 dBm in a point of 156.25 kHz, 10 dB less in one a tenth as wide.
inline double noiseFloorDbm(double pointKHz) { return -95.0 + 10 * std::log10(pointKHz / 156.25); }

}  // namespace testcommon
