#include "window/ui/RangeNormalization.h"

#include "settings/SaturatingMath.h"
#include "support/Trace.h"
#include "ui/UIUtilities.h"

namespace {

constexpr int kMinimumSteps = 3;

}  // namespace

std::optional<FrequencyRange> NormalizeFrequencyRange(const FrequencyRange& range, std::int64_t centre,
                                                      std::int64_t resolution,
                                                      const std::optional<FrequencyRange>& band)
{
    if (resolution <= 0 || range.stop < range.start) {
        BTraceLog(true, kTraceGraphs)
            .Trace("Graph range %lld..%lld with resolution %lld not fitted\n", static_cast<long long>(range.start),
                   static_cast<long long>(range.stop), static_cast<long long>(resolution));
        return std::nullopt;
    }
    std::int64_t lo = UIUtilities::RoundToMultiple(range.start, resolution);
    std::int64_t hi = UIUtilities::RoundToMultiple(range.stop, resolution);
    // Rounding never carries the range out of its band: a stop beyond the band's end would make
    // the control panel take the whole band again when the saved view is opened.
    if (band) {
        if (hi > band->stop && hi > range.stop)
            hi = saturating::Sub(hi, resolution);
        if (lo < band->start && lo < range.start)
            lo = saturating::Add(lo, resolution);
    }
    const std::int64_t minimum = saturating::Add(saturating::Add(resolution, resolution), resolution);
    if (saturating::Sub(hi, lo) < minimum) {
        const std::int64_t span = saturating::Sub(hi, lo);
        const std::int64_t twoSteps = saturating::Add(resolution, resolution);
        bool down = (span == 0 && centre <= lo) || (span == twoSteps && centre <= saturating::Add(lo, resolution));
        // The rounded span is not negative, so three steps always reach three resolutions
        // unless the range meets the end of the numbers.
        for (int step = 0; step < kMinimumSteps && saturating::Sub(hi, lo) < minimum; ++step) {
            if (down)
                lo = saturating::Sub(lo, resolution);
            else
                hi = saturating::Add(hi, resolution);
            down = !down;
        }
        if (band) {
            if (hi > band->stop) {
                const std::int64_t shift = saturating::Sub(hi, band->stop);
                lo = saturating::Sub(lo, shift);
                hi = band->stop;
            } else if (lo < band->start) {
                const std::int64_t shift = saturating::Sub(band->start, lo);
                hi = saturating::Add(hi, shift);
                lo = band->start;
            }
        }
    }
    const FrequencyRange fitted{lo, hi};
    if (fitted == range)
        return std::nullopt;
    return fitted;
}
