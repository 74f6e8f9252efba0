#include "location/LocObject.h"

#include <set>

namespace kestor {

namespace {

// Template ids whose transmitters are weak enough to search down to -20 dBm.
constexpr int LOW_POWER_TEMPLATE_A = 18;
constexpr int LOW_POWER_TEMPLATE_B = 23;

}  // namespace

LocObject::LocObject(const Interferer& tracked) : device(tracked), templateId(tracked.templateId) {
    if (templateId == LOW_POWER_TEMPLATE_A || templateId == LOW_POWER_TEMPLATE_B)
        minPower = -20.0;
}

int LocObject::distinctReadingNumbers(unsigned excluding) const {
    std::set<unsigned> numbers;
    for (const auto& [node, reading] : readings)
        if (reading.readingNumber != excluding)
            numbers.insert(reading.readingNumber);
    return static_cast<int>(numbers.size());
}

}  // namespace kestor
