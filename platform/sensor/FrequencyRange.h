#pragma once
// A stretch of spectrum in kHz, both edges included, as the client's commands carry them.

#include <cstdint>

namespace brevind {

struct FrequencyRange {
    std::uint32_t lowKHz = 0;
    std::uint32_t highKHz = 0;

    bool meets(double lowerKHz, double upperKHz) const { return lowerKHz <= highKHz && upperKHz >= lowKHz; }
};

}  // namespace brevind
