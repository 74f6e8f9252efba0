#pragma once
// The 2.4 GHz band as the stand-in's tests monitor it, the points of its sweeps, and the update
// interval of the tests' fast streams.

#include <cstddef>
#include <cstdint>

#include "common/SceneLevels.h"

namespace standin_test {

using testcommon::OFDM_EQUIVALENT_KHZ;
using testcommon::OVEN_EQUIVALENT_KHZ;
using testcommon::plateauDbm;

inline constexpr std::uint32_t BAND24_CENTRE = 2441750;
inline constexpr std::uint32_t BAND24_SPAN = 83500;
inline constexpr std::size_t BAND24_POINTS = 534;
inline constexpr std::uint32_t FAST_UPDATE_US = 50000;

inline constexpr double BAND24_POINT_KHZ = static_cast<double>(BAND24_SPAN) / BAND24_POINTS;

}  // namespace standin_test
