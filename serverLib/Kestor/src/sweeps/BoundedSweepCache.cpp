/*
 * Keeps shared sweeps in order of arrival, the oldest at the front and the newest at the back.
 */
#include "sweeps/BoundedSweepCache.h"

#include <algorithm>

namespace kestor {

int BoundedSweepCache::getPointCount() {
    if (pointCount_ < 0) {
        if (sweeps().empty())
            return 0;
        // Once learned, the count stays, even after the sweep it came from is dropped.
        pointCount_ = static_cast<int>(sweeps().front()->getCount());
    }
    return pointCount_;
}

void BoundedSweepCache::add(std::unique_ptr<FftSweep> sweep) {
    if (sweep == nullptr)
        return;
    // Room is made before the append, so the count does not pass 1000.
    while (getCount() >= SWEEP_LIMIT)
        removeOldest();
    addSweep(std::move(sweep));
}

std::shared_ptr<const FftSweep> BoundedSweepCache::newest() const {
    return sweeps().empty() ? nullptr : sweeps().back();
}

void BoundedSweepCache::oldest(std::size_t count, std::vector<std::shared_ptr<const FftSweep>>& out) const {
    count = std::min(count, sweeps().size());
    out.insert(out.end(), sweeps().begin(), sweeps().begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace kestor
