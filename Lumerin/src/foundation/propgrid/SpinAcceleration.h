#pragma once
// How fast a held spin button steps: after each number of seconds held, that many steps per
// repeat tick.
#include <array>
#include <cstdint>

struct SpinAccelerationRow {
    int secondsHeld;
    int stepsPerTick;
};

inline constexpr std::array<SpinAccelerationRow, 8> kSpinAcceleration{{
    {0, 1}, {1, 2}, {2, 5}, {4, 10}, {6, 20}, {8, 100}, {10, 200}, {12, 400},
}};

// The steps of one tick after holding the button for `heldMs` milliseconds.
constexpr int SpinStepsPerTick(std::int64_t heldMs)
{
    int steps = kSpinAcceleration.front().stepsPerTick;
    for (const SpinAccelerationRow& row : kSpinAcceleration) {
        if (heldMs >= std::int64_t{row.secondsHeld} * 1000) {
            steps = row.stepsPerTick;
        }
    }
    return steps;
}
