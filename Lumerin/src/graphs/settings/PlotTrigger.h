#pragma once
// The trigger of the power plots (power vs frequency, power vs time): its type and level,
// saved as "TriggerType" and "TriggerValue", and its state, which is not saved.

#include <cstdint>

class BXmlDocument;
class BXmlElement;

struct PlotTrigger {
    // Types.
    static constexpr std::uint32_t kFreeRun = 0;
    static constexpr std::uint32_t kSingleShot = 1;
    static constexpr std::uint32_t kContinuous = 2;
    // States.
    static constexpr std::uint32_t kArmed = 1;
    static constexpr std::uint32_t kHeld = 2;
    static constexpr std::uint32_t kStopped = 3;
    // dBm.
    static constexpr float kDefaultLevel = -40.0F;

    // Absent keys keep their values.
    void Load(const BXmlElement& section);
    void Save(BXmlDocument& document) const;

    std::uint32_t type = kFreeRun;
    float level = kDefaultLevel;
    std::uint32_t state = kStopped;
};
