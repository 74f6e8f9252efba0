#pragma once
// Auto-scaling of the amplitude axis: the scale (dB per division, ten divisions) and the
// reference level (the axis' top) that hold every value of the traces.

#include "chartwnd/ChartRefresh.h"

#include <cstdint>

namespace chartwnd {

struct AmplitudeFit {
    std::int64_t vScale = 0;
    std::int64_t refLevel = 0;
    bool operator==(const AmplitudeFit&) const = default;
};

inline constexpr std::int64_t kMinVScale = 1;
inline constexpr std::int64_t kMaxVScale = 10;

// lo and hi are the least and greatest value of the traces' data (without data: hi the highest
// reference level and lo the largest scale's ten divisions below it), at least 1 dB apart;
// top and bottom are rounded out to multiples of 5 dB, d = top - bottom. VScale =
// max(floor(d / 8), ceil(d / 10)) within 1..10, so the ten divisions always reach the top
// (floor alone gives 1 at d = 15 and cuts the top 5 dB off); RefLevel = bottom + 10 x VScale
// within [minAmplitude, maxAmplitude].
AmplitudeFit FitAmplitude(const TraceSources& sources, double minAmplitude, double maxAmplitude);

}  // namespace chartwnd
