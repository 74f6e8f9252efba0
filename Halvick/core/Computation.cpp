#include "core/Computation.h"
#include <cmath>

namespace halvick {

namespace {
// 24 x 3.14159265358979 in double precision: the factor the published power figures were
// computed with, a few units in the last place away from 24 pi.
constexpr double kHeatFactor = 75.39822368615496;
}

Results compute(const Product& product, double frequencyMHz, double runLengthFeet)
{
    const auto& [k1, k2, k3, k4, k5, k6, k7] = product.k;
    Results r;
    // The order of the operations is kept so that every result is the same double each time.
    r.atten100ft = k1 * std::sqrt(frequencyMHz) + k2 * frequencyMHz;
    r.totalAtten = runLengthFeet / 100 * r.atten100ft;
    const double x = std::pow(10.0, ((k7 - 20) * 0.0018 + 1) * r.atten100ft / 100 / 10);
    // A zero divisor or the logarithm of a non-positive ratio leaves the power without a value.
    if (k6 != 0 && k5 / k6 > 0) {
        const double g = std::log(k5 / k6);
        const double divisor = (x - 1) * g;
        if (divisor != 0) {
            const double power = ((k7 - k4) * (k3 * kHeatFactor)) / divisor / 1000;
            if (std::isfinite(power))
                r.avePower = power;
        }
    }
    r.atten100m = 100 / 30.48 * r.atten100ft;
    r.efficiency = 100 / std::pow(10.0, r.totalAtten / 10);
    return r;
}

} // namespace halvick
