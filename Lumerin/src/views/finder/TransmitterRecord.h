#pragma once
// What the finder keeps of one transmitter of the followed device.

#include <Kestor/KestorDataSets.h>

#include <cstdint>
#include <deque>

inline constexpr float kFinderFloorDbm = -120.0f;

inline DeviceTxValue FloorReading()
{
    DeviceTxValue value;
    value.first = kFinderFloorDbm;
    return value;
}

struct TransmitterRecord {
    int kind = 0;                        // kind of the reading that made the record
    std::deque<DeviceTxValue> history;   // oldest first; stamps on the sensor's clock
    bool hasReading = false;
    DeviceTxValue last = FloorReading();
    std::int64_t lastTime = 0;           // PC clock, seconds
    DeviceTxValue peak = FloorReading();
};

// A reading whose spread is 255 carries no measurement.
inline bool HasMeasurement(const DeviceTxValue& value)
{
    return static_cast<int>(value.second) != 255;
}
