/*
 * Holds a frequency range as two bounds with a short name stored inside the object, and builds the
 * more specific records on it by inheritance. A monitored range adds an id; a band then adds its
 * sweep settings and a channel its number. Centre and span are worked out from the bounds on each
 * call, so changing a bound needs no further update.
 */
#pragma once
// Frequency ranges, monitored bands and channels (frequencies in Hz).

#include <Kestor/KestorTypes.h>

#include <cstdint>

namespace kestor {

class KESTOR_EXPORT RfRange {
public:
    static constexpr int NAME_UNITS = 32;

    RfRange();
    // The name is cut to 31 units; null gives the empty name.
    RfRange(std::int64_t lowHz, std::int64_t highHz, const char16_t* name);
    RfRange(const RfRange& other);
    RfRange& operator=(const RfRange& other);
    ~RfRange();

    // The shift halves the sum, rounding an odd one down: 2400000000 and 2483500000 give
    // 2441750000.
    std::int64_t centerFrequency() const { return (lowHz + highHz) >> 1; }
    std::int64_t frequencySpan() const { return highHz - lowHz; }

    std::int64_t lowHz = 0;
    std::int64_t highHz = 0;
    char16_t name[NAME_UNITS] = {};
};

class KESTOR_EXPORT MonitoredRange : public RfRange {
public:
    MonitoredRange() = default;
    MonitoredRange(std::int64_t lowHz, std::int64_t highHz, const char16_t* name, int id)
        : RfRange(lowHz, highHz, name), id(id) {}

    int getId() const { return id; }

    int id = 0;
};

class KESTOR_EXPORT MonitoredBand : public MonitoredRange {
public:
    MonitoredBand() = default;
    // Takes the id first, while the base takes it last, and the neighbouring integers convert into
    // one another silently, so a swapped argument still compiles.
    MonitoredBand(int id, unsigned numPoints, unsigned updateMs, int minRefLevel, int maxRefLevel,
                  unsigned resolutionBwHz, std::int64_t lowHz, std::int64_t highHz, const char16_t* name)
        : MonitoredRange(lowHz, highHz, name, id), numPoints(numPoints), updateMs(updateMs),
          minRefLevel(minRefLevel), maxRefLevel(maxRefLevel), resolutionBwHz(resolutionBwHz) {}

    unsigned numPoints = 0;
    unsigned updateMs = 0;
    int minRefLevel = 0;
    int maxRefLevel = 0;
    unsigned resolutionBwHz = 0;
};

}  // namespace kestor

class KESTOR_EXPORT Channel : public kestor::MonitoredRange {
public:
    Channel() = default;
    Channel(int id, int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name)
        : MonitoredRange(lowHz, highHz, name, id), channelNumber(channelNumber) {}

    int getChannelNumber() const { return channelNumber; }

    int channelNumber = 0;
};
