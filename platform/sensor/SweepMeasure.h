#pragma once
// What the sensor's receiver makes of the scene: the power each sweep point sees at an
// instant, and over an interval its average, its peak, its duty cycle and, per frequency
// range, how busy the range was.

#include "FrequencyRange.h"
#include "RadioScene.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brevind {

// A signal counts as present in a point when it stands this far above the noise the point holds.
constexpr float BUSY_ABOVE_NOISE_DB = 3.0f;

struct FrequencyGrid {
    double firstKHz = 0;  // centre of the first point
    double stepKHz = 1;  // each point holds the power between its edges, half a step either side
    std::size_t count = 0;

    double frequencyKHz(std::size_t i) const { return firstKHz + stepKHz * static_cast<double>(i); }
    // Points spread evenly over the span, each at the middle of its share, as the client
    // maps sweep points to frequencies.
    static FrequencyGrid across(std::uint32_t centreKHz, std::uint32_t spanKHz, std::size_t points);
};

float toDbm(double milliwatts);
double toMilliwatts(float dbm);

// The emission's spectral density in dB relative to its centre (0 or below) at that offset.
float shapeDb(const Emission& emission, double offsetKHz);

// The share (0 to 1) of the emission's power between two offsets from its centre: its level is
// the power of the whole emission, spread over its bandwidth and skirts by its shape.
double powerShare(const Emission& emission, double lowOffsetKHz, double highOffsetKHz);

// Power of everything on air at the instant within binKHz around one frequency, noise
// excluded (milliwatts).
double signalMilliwatts(std::span<const Emission> emissions, double frequencyKHz, double binKHz);

struct RangeStatistics {
    // Share of the instants with a signal occupying the range present in it; the skirts of
    // signals beside the range do not count.
    float busyPercent = 0;
    unsigned bursts = 0;    // times the range went from quiet to busy
    unsigned sources = 0;   // different transmitters occupying it
    float peakDbm = -128;
    float averageDbm = -128;  // mean over the range's points of their average power
};

struct SweepStatistics {
    std::vector<float> averageDbm;
    std::vector<float> peakDbm;
    std::vector<float> dutyPercent;
    std::vector<RangeStatistics> ranges;
};

// Samples the scene at `instants` jittered instants of [from, to); the jitter and the noise
// come from the sweep number, so a sweep is the same whenever it is measured again.
SweepStatistics measureSweep(const RadioScene& scene, const FrequencyGrid& grid, SceneTime from, SceneTime to,
                             std::uint64_t sweep, unsigned instants, std::span<const FrequencyRange> ranges = {});

}  // namespace brevind
