#pragma once
// One device the location engine tracks, its readings and the result of one map computation.

#include "location/LocGrid.h"

#include <Kestor/KestorDevices.h>

#include <cfloat>
#include <cstdint>
#include <map>
#include <vector>

namespace kestor {

struct SpotReading {
    LocPosition position;  // snapped to the node, metres
    int entryIndex = 0;    // the entry's place in its message
    time32 time = 0;
    float power = 0.0f;  // dBm
    int node = 0;
    unsigned readingNumber = 0;
};

class LocObject {
public:
    explicit LocObject(const Interferer& device);

    // Equal geiger ids (not 0), else equal template ids and addresses.
    bool sameAs(const Interferer& other) const { return device == other; }
    // Devices without a template id are kept but never read.
    bool classified() const { return templateId != 0; }
    std::uint32_t deviceId() const { return static_cast<std::uint32_t>(device.geigerId()); }
    // Readings taken in readings other than the running one.
    int distinctReadingNumbers(unsigned excluding) const;

    Interferer device;
    int templateId = 0;  // by value: the classifier it names is freed when the sensor stops
    LocPosition position;
    double minPower = -10.0;
    double maxPower = 30.0;
    double coarseStep = 5.0;
    double fineStep = 0.5;
    int heardCount = 0;  // power messages in the current reading
    int spotCount = 0;   // readings in which the device was heard
    std::multimap<int, SpotReading> readings;  // grid node to reading, arrival order kept
};

struct LocMap {
    double power = 0.0;  // dBm
    int nodesAcross = 0;
    int nodesDown = 0;
    double spacing = 0.0;  // map units
    int spots = 0;
    float error = FLT_MAX;
    LocPosition location;
    std::vector<float> cells;  // index j * nodesAcross + i
};

}  // namespace kestor
