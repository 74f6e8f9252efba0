/*
 * Finds the lowest and highest shown value over all sources, rounds them outwards to 5 dB steps
 * and derives a whole-number scale and top level from them. Null sources and gaps are skipped.
 */
#include "chartwnd/AmplitudeFit.h"

#include "chart/ChartTypes.h"
#include "window/TraceDataSource.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace chartwnd {

namespace {

constexpr double kLevelStep = 5.0;
constexpr double kLeastSpread = 1.0;
constexpr double kDivisions = 10.0;
constexpr double kDivisionsFloor = 8.0;

}  // namespace

AmplitudeFit FitAmplitude(const TraceSources& sources, double minAmplitude, double maxAmplitude)
{
    double lo = FLT_MAX;
    double hi = -FLT_MAX;
    for (const TraceDataSource* source : sources) {
        if (source == nullptr)
            continue;
        const std::size_t count = source->pointCount();
        for (std::size_t point = 0; point < count; ++point) {
            const double value = source->valueAt(point);
            // A gap in a trace is no level.
            if (!chart::IsShownValue(value))
                continue;
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    }
    // The start values survive only when no point was shown; the range then hangs from
    // maxAmplitude, ten of the largest divisions deep.
    if (lo == FLT_MAX || hi == -FLT_MAX) {
        hi = maxAmplitude;
        lo = hi - kDivisions * static_cast<double>(kMaxVScale);
    }
    if (hi - lo < kLeastSpread)
        hi = lo + kLeastSpread;
    const double top = std::ceil(hi / kLevelStep) * kLevelStep;
    const double bottom = std::floor(lo / kLevelStep) * kLevelStep;
    const double spread = top - bottom;
    // Values from -93 to -41 give bottom -95, top -40 and spread 55. Both floor(55 / 8) and
    // ceil(55 / 10) are 6, so the reference level becomes -95 + 60 = -35 before its limits apply.
    const double scale = std::max(std::floor(spread / kDivisionsFloor), std::ceil(spread / kDivisions));

    AmplitudeFit fit;
    fit.vScale = static_cast<std::int64_t>(
        std::clamp(scale, static_cast<double>(kMinVScale), static_cast<double>(kMaxVScale)));
    const double refLevel = static_cast<double>(fit.vScale) * kDivisions + bottom;
    fit.refLevel = static_cast<std::int64_t>(std::min(std::max(refLevel, minAmplitude), maxAmplitude));
    return fit;
}

}  // namespace chartwnd
