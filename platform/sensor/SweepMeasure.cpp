#include "SweepMeasure.h"

#include "SceneHash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

// The sweep's arithmetic reads and writes only the calling thread's own objects, point by point:
// ThreadSanitizer has nothing to find there, and checking every access made a stand-in built with
// it fall behind its streams.
#if defined(__clang__) || defined(__GNUC__)
#define SWEEP_ARITHMETIC __attribute__((no_sanitize("thread")))
#else
#define SWEEP_ARITHMETIC
#endif

namespace brevind {

namespace {

constexpr float FLOOR_DB = -70.0f;  // below this an emission adds nothing
constexpr float LOWEST_DBM = -200.0f;
constexpr std::uint64_t SALT_INSTANT = 0x1A57;
const double DB_TO_LN = std::log(10.0) / 10.0;

// Spectral density over the offset from the centre: {offset kHz, dB}, linear in dB in between,
// nothing beyond the last knee. 802.11 OFDM: its spectrum mask.
struct Knee {
    double offsetKHz;
    float db;
};
constexpr Knee OFDM_MASK[] = {{0, 0}, {8000, 0}, {11000, -20}, {20000, -28}, {30000, -40}, {40000, -50}};
constexpr double CARRIER_ROLLOFF_SHARE = 0.1;  // 10 dB per tenth of the width outside it
constexpr double MIN_ROLLOFF_KHZ = 25;
constexpr float CARRIER_ROLLOFF_DB = 10.0f;

double rolloffKHz(const Emission& e) { return std::max(e.widthKHz * CARRIER_ROLLOFF_SHARE, MIN_ROLLOFF_KHZ); }

// The density's shape on one side of the centre: a carrier is flat over its width and falls
// steeply outside it down to the floor.
class Profile {
public:
    explicit Profile(const Emission& e) {
        if (e.shape == Shape::Ofdm) {
            count_ = std::size(OFDM_MASK);
            std::copy(std::begin(OFDM_MASK), std::end(OFDM_MASK), knees_.begin());
        } else {
            knees_[0] = {0, 0};
            knees_[1] = {e.widthKHz / 2, 0};
            knees_[2] = {e.widthKHz / 2 + rolloffKHz(e) * (-FLOOR_DB / CARRIER_ROLLOFF_DB), FLOOR_DB};
            count_ = 3;
        }
        // The integral up to each knee, summed in the order oneSided sums it, so that a share
        // reads the same as summing every segment at each call, at the cost of one segment.
        for (std::size_t i = 1; i < count_; ++i) {
            const Knee& a = knees_[i - 1];
            const Knee& b = knees_[i];
            if (b.offsetKHz > a.offsetKHz) {
                slope_[i] = (b.db - a.db) / (b.offsetKHz - a.offsetKHz) * DB_TO_LN;  // per kHz, natural
                start_[i] = std::exp(a.db * DB_TO_LN);
            }
            upToKnee_[i] = upToKnee_[i - 1] + segment(i, b.offsetKHz);
        }
        half_ = oneSided(extent());
    }

    double extent() const { return knees_[count_ - 1].offsetKHz; }

    float db(double offsetKHz) const {
        const double distance = std::abs(offsetKHz);
        for (std::size_t i = 1; i < count_; ++i) {
            const Knee& a = knees_[i - 1];
            const Knee& b = knees_[i];
            if (distance <= b.offsetKHz) {
                if (b.offsetKHz <= a.offsetKHz)
                    return b.db;
                return a.db + static_cast<float>((distance - a.offsetKHz) / (b.offsetKHz - a.offsetKHz)) * (b.db - a.db);
            }
        }
        return FLOOR_DB;
    }

    // Share of the power below that offset (0 at -extent, 1 at +extent).
    SWEEP_ARITHMETIC double below(double offsetKHz) const {
        if (half_ <= 0)
            return offsetKHz < 0 ? 0.0 : 1.0;
        const double side = oneSided(std::min(std::abs(offsetKHz), extent())) / half_;
        return offsetKHz < 0 ? 0.5 - side / 2 : 0.5 + side / 2;
    }

private:
    // The density integrated from the centre out to that offset, in kHz at 0 dB.
    SWEEP_ARITHMETIC double oneSided(double to) const {
        std::size_t i = 1;
        while (i < count_ && knees_[i].offsetKHz < to)
            ++i;
        if (i == count_)
            return upToKnee_[count_ - 1];
        return knees_[i - 1].offsetKHz < to ? upToKnee_[i - 1] + segment(i, to) : upToKnee_[i - 1];
    }

    // The density integrated over segment i (knee i-1 to knee i) from its start up to that offset.
    SWEEP_ARITHMETIC double segment(std::size_t i, double to) const {
        const double length = std::min(to, knees_[i].offsetKHz) - knees_[i - 1].offsetKHz;
        if (length <= 0)
            return 0;
        const double slope = slope_[i];
        const double start = start_[i];
        return std::abs(slope) < 1e-12 ? start * length : start * std::expm1(slope * length) / slope;
    }

    std::array<Knee, std::size(OFDM_MASK)> knees_{};
    std::array<double, std::size(OFDM_MASK)> upToKnee_{};
    // Each segment's density at its start and its slope (natural, per kHz), index as the knee it ends at.
    std::array<double, std::size(OFDM_MASK)> start_{};
    std::array<double, std::size(OFDM_MASK)> slope_{};
    std::size_t count_ = 0;
    double half_ = 0;
};

// Adds one emission's power to the points it reaches: each point holds the share between its edges.
SWEEP_ARITHMETIC void addEmission(const Emission& e, const FrequencyGrid& grid, std::span<double> milliwatts) {
    const Profile profile(e);
    const double extent = profile.extent() + grid.stepKHz / 2;
    const double first = std::ceil((e.centreKHz - extent - grid.firstKHz) / grid.stepKHz);
    const double last = std::floor((e.centreKHz + extent - grid.firstKHz) / grid.stepKHz);
    if (last < 0 || first >= static_cast<double>(grid.count))
        return;
    const auto begin = static_cast<std::size_t>(std::max(0.0, first));
    const auto end = std::min(grid.count, static_cast<std::size_t>(last) + 1);
    const double level = toMilliwatts(e.levelDbm);
    double lowEdge = profile.below(grid.frequencyKHz(begin) - grid.stepKHz / 2 - e.centreKHz);
    for (std::size_t i = begin; i < end; ++i) {
        const double highEdge = profile.below(grid.frequencyKHz(i) + grid.stepKHz / 2 - e.centreKHz);
        milliwatts[i] += level * (highEdge - lowEdge);
        lowEdge = highEdge;
    }
}

// An emission with its shape worked out once, for the many points a range's busy check reads.
struct ShapedEmission {
    explicit ShapedEmission(const Emission& e) : emission(e), profile(e), milliwatts(toMilliwatts(e.levelDbm)) {}

    // The power of the emission in a point of the grid at that offset from its centre.
    SWEEP_ARITHMETIC double pointMilliwatts(const FrequencyGrid& grid, double offsetKHz) const {
        return milliwatts * std::max(0.0, profile.below(offsetKHz + grid.stepKHz / 2) -
                                              profile.below(offsetKHz - grid.stepKHz / 2));
    }

    const Emission& emission;
    Profile profile;
    double milliwatts;
};

// A signal occupies a range when its own bandwidth reaches into it. One that only touches the
// range's edge, like the access point of the next channel, does not: its skirt is no traffic here.
bool occupies(const Emission& e, const FrequencyRange& range) {
    const double low = e.centreKHz - e.widthKHz / 2;
    const double high = e.centreKHz + e.widthKHz / 2;
    if (e.widthKHz <= 0)
        return range.meets(low, high);
    return low < range.highKHz && high > range.lowKHz;
}

struct RangeBins {
    std::size_t first = 1;
    std::size_t last = 0;  // inclusive; empty when first > last
};

RangeBins binsOf(const FrequencyRange& range, const FrequencyGrid& grid) {
    const double first = std::ceil((range.lowKHz - grid.firstKHz) / grid.stepKHz);
    const double last = std::floor((range.highKHz - grid.firstKHz) / grid.stepKHz);
    if (grid.count == 0 || last < 0 || first > static_cast<double>(grid.count - 1) || first > last) {
        // A range narrower than a point still has the point nearest its middle.
        const double middle = std::round(((range.lowKHz + range.highKHz) / 2.0 - grid.firstKHz) / grid.stepKHz);
        if (grid.count == 0 || middle < 0 || middle > static_cast<double>(grid.count - 1))
            return {};
        return {static_cast<std::size_t>(middle), static_cast<std::size_t>(middle)};
    }
    return {static_cast<std::size_t>(std::max(0.0, first)),
            static_cast<std::size_t>(std::min(last, static_cast<double>(grid.count - 1)))};
}

}  // namespace

FrequencyGrid FrequencyGrid::across(std::uint32_t centreKHz, std::uint32_t spanKHz, std::size_t points) {
    FrequencyGrid grid;
    grid.count = points;
    grid.stepKHz = points > 0 ? static_cast<double>(spanKHz) / static_cast<double>(points) : 1;
    grid.firstKHz = centreKHz - spanKHz / 2.0 + grid.stepKHz / 2;
    return grid;
}

float toDbm(double milliwatts) {
    return milliwatts > 0 ? std::max(LOWEST_DBM, static_cast<float>(10 * std::log10(milliwatts))) : LOWEST_DBM;
}

double toMilliwatts(float dbm) { return std::pow(10.0, dbm / 10.0); }

float shapeDb(const Emission& e, double offsetKHz) { return Profile(e).db(offsetKHz); }

double powerShare(const Emission& e, double lowOffsetKHz, double highOffsetKHz) {
    const Profile profile(e);
    return std::max(0.0, profile.below(highOffsetKHz) - profile.below(lowOffsetKHz));
}

double signalMilliwatts(std::span<const Emission> emissions, double frequencyKHz, double binKHz) {
    double sum = 0;
    for (const Emission& e : emissions) {
        const double offset = frequencyKHz - e.centreKHz;
        sum += toMilliwatts(e.levelDbm) * powerShare(e, offset - binKHz / 2, offset + binKHz / 2);
    }
    return sum;
}

SweepStatistics measureSweep(const RadioScene& scene, const FrequencyGrid& grid, SceneTime from, SceneTime to,
                             std::uint64_t sweep, unsigned instants, std::span<const FrequencyRange> ranges) {
    const std::size_t n = grid.count;
    const unsigned count = std::max(1u, instants);
    const double busy = toMilliwatts(RadioScene::noiseFloorDbm(grid.stepKHz) + BUSY_ABOVE_NOISE_DB);
    std::vector<double> sum(n, 0.0);
    std::vector<double> peak(n, 0.0);
    std::vector<unsigned> busyInstants(n, 0);
    std::vector<double> now(n);
    std::vector<Emission> emissions;

    std::vector<RangeBins> rangeBins;
    for (const FrequencyRange& r : ranges)
        rangeBins.push_back(binsOf(r, grid));
    std::vector<unsigned> rangeBusy(ranges.size(), 0);
    std::vector<unsigned> rangeBursts(ranges.size(), 0);
    std::vector<bool> wasBusy(ranges.size(), false);
    std::vector<std::set<int>> rangeSources(ranges.size());
    std::vector<ShapedEmission> rangeSignals;

    const double length = static_cast<double>(std::max<SceneTime>(1, to - from));
    for (unsigned j = 0; j < count; ++j) {
        const double jitter = scenehash::unit(scenehash::hashOf(scene.seed(), SALT_INSTANT, sweep, j));
        const SceneTime t = from + static_cast<SceneTime>(length * (j + jitter) / count);
        emissions.clear();
        scene.emissionsAt(t, emissions);
        std::fill(now.begin(), now.end(), 0.0);
        for (const Emission& e : emissions)
            addEmission(e, grid, now);
        for (std::size_t i = 0; i < n; ++i) {
            sum[i] += now[i];
            peak[i] = std::max(peak[i], now[i]);
            busyInstants[i] += now[i] > busy ? 1 : 0;
        }
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            // Busy while the signals occupying the range stand above the busy level in it.
            rangeSignals.clear();
            for (const Emission& e : emissions) {
                if (!occupies(e, ranges[r]))
                    continue;
                rangeSignals.emplace_back(e);
                if (rangeSignals.back().pointMilliwatts(grid, 0) > busy)
                    rangeSources[r].insert(e.source);
            }
            const RangeBins& bins = rangeBins[r];
            bool any = false;
            for (std::size_t i = bins.first; i <= bins.last && !any && !rangeSignals.empty(); ++i) {
                double milliwatts = 0;
                for (const ShapedEmission& e : rangeSignals)
                    milliwatts += e.pointMilliwatts(grid, grid.frequencyKHz(i) - e.emission.centreKHz);
                any = milliwatts > busy;
            }
            rangeBusy[r] += any ? 1 : 0;
            rangeBursts[r] += any && !wasBusy[r] ? 1 : 0;
            wasBusy[r] = any;
        }
    }

    SweepStatistics stats;
    stats.averageDbm.resize(n);
    stats.peakDbm.resize(n);
    stats.dutyPercent.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double noise = toMilliwatts(scene.noiseDbm(grid.frequencyKHz(i), sweep, grid.stepKHz));
        stats.averageDbm[i] = toDbm(sum[i] / count + noise);
        stats.peakDbm[i] = toDbm(peak[i] + noise);
        stats.dutyPercent[i] = 100.0f * static_cast<float>(busyInstants[i]) / static_cast<float>(count);
    }
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        RangeStatistics range;
        range.busyPercent = 100.0f * static_cast<float>(rangeBusy[r]) / static_cast<float>(count);
        range.bursts = rangeBursts[r];
        range.sources = static_cast<unsigned>(rangeSources[r].size());
        const RangeBins& bins = rangeBins[r];
        if (bins.first <= bins.last) {
            float total = 0;
            for (std::size_t i = bins.first; i <= bins.last; ++i) {
                range.peakDbm = std::max(range.peakDbm, stats.peakDbm[i]);
                total += stats.averageDbm[i];
            }
            range.averageDbm = total / static_cast<float>(bins.last - bins.first + 1);
        }
        stats.ranges.push_back(range);
    }
    return stats;
}

}  // namespace brevind
