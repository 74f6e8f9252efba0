#pragma once
// Rounding of whole numbers (frequencies, spans) to a step, for code with and without widgets.

#include <cstdint>

// The nearest multiple of step; halves round down. A step of 0 or below returns the value, and
// a result beyond 64 bits takes the multiple on the other side.
std::int64_t RoundToMultiple(std::int64_t value, std::int64_t step);
