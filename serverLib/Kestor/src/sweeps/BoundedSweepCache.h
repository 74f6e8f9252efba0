#pragma once
// The hardware FFT request's cache: the newest 1000 sweeps. A sweep is never changed once
// added, so copies share it (a copy takes the pointers under the request's lock and reads the
// points after releasing it), and an evicted sweep lives on until its last reader lets go.

#include <Kestor/KestorSweeps.h>

#include <memory>
#include <vector>

namespace kestor {

class BoundedSweepCache final : public FftSweepCache {
public:
    static constexpr int SWEEP_LIMIT = 1000;

    explicit BoundedSweepCache(int fftType) : FftSweepCache(fftType, -1) {}

    // Learned once from the oldest sweep; 0 while the cache is empty and unlearned.
    int getPointCount() override;

    // Drops the oldest first when the cache is full.
    void add(std::unique_ptr<FftSweep> sweep);
    std::shared_ptr<const FftSweep> newest() const;
    // The oldest count sweeps (fewer when the cache holds fewer), appended to out.
    void oldest(std::size_t count, std::vector<std::shared_ptr<const FftSweep>>& out) const;
};

}  // namespace kestor
