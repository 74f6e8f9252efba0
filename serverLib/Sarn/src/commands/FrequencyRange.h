#pragma once
// A frequency range as the sensor's commands carry it: two u32 edges in kHz.

#include <cstdint>

namespace sarn::detail {

struct FrequencyRange {
    std::uint32_t lowKHz = 0;
    std::uint32_t highKHz = 0;
    bool operator==(const FrequencyRange&) const = default;
};

}  // namespace sarn::detail
