#pragma once
// The scene's randomness: every choice is a hash of the seed and of what it is for, so one
// seed gives the same scene at the same time on every thread and in every run.

#include <cstdint>

namespace brevind::scenehash {

// The finaliser of SplitMix64: a cheap, well-mixed 64-bit permutation.
constexpr std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

template <typename... Rest>
constexpr std::uint64_t hashOf(std::uint64_t first, Rest... rest) {
    std::uint64_t h = mix(first);
    ((h = mix(h ^ static_cast<std::uint64_t>(rest))), ...);
    return h;
}

// A fraction in [0, 1).
constexpr double unit(std::uint64_t hash) { return static_cast<double>(hash >> 11) * 0x1.0p-53; }

}  // namespace brevind::scenehash
