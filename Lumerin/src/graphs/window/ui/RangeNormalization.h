#pragma once
// Fitting a graph window's frequency range to its resolution: start and stop on whole
// resolution steps, at least three steps apart (widened one step at a time, alternately below
// and above, starting on the side the centre leans to), and a widened range moved back inside
// its band. A resolution of 0 or below, or a stop below the start, changes nothing.

#include <cstdint>
#include <optional>

struct FrequencyRange {
    std::int64_t start = 0;
    std::int64_t stop = 0;
    bool operator==(const FrequencyRange&) const = default;
};

// The fitted range; nullopt when it equals the given one or the input cannot be fitted (the
// latter with a trace line).
std::optional<FrequencyRange> NormalizeFrequencyRange(const FrequencyRange& range, std::int64_t centre,
                                                      std::int64_t resolution,
                                                      const std::optional<FrequencyRange>& band);
