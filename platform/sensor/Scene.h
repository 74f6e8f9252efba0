#pragma once
// The facts the stand-in reports about itself: its hardware radio bands, its platform and its
// Wi-Fi NICs. What is on air, which the streams sample, is the RadioScene's.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brevind {

using MacAddress = std::array<std::uint8_t, 6>;

struct RadioBandFacts {
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
    std::uint32_t bandwidthKHz = 0;
    std::uint32_t resolutionLimit = 0;  // the radio span is 500 Hz times this
    std::uint32_t radioKind = 0;
    std::uint32_t radioWord = 0;  // the calibration date, yyyymmdd as a decimal number
    std::array<std::uint8_t, 6> info{};  // entry bytes 24-29
    MacAddress serial{};
    std::int8_t minRefAmplitude = 0;
    std::int8_t maxRefAmplitude = 0;
    std::uint8_t antennaMask = 1;  // bit n: antenna n; bit 3 the external antenna
    std::uint8_t info39 = 0;
    std::uint8_t info40 = 0;

    bool contains(std::uint32_t lowKHz, std::uint32_t highKHz) const {
        return lowKHz >= leftKHz && highKHz <= rightKHz && lowKHz <= highKHz;
    }
    // The client's "low band" mark, which also chooses the finer point spacing.
    bool isLowBand() const { return std::uint64_t{leftKHz} + rightKHz < 4000002; }
};

struct PlatformFacts {
    MacAddress mac{};
    std::string text;
    std::uint32_t platformVersion = 0;
    std::uint32_t hardwareVersion = 0;
    std::uint32_t driverVersion = 0;
    std::uint32_t appVersion = 0;
    std::uint32_t platformWord = 0;
};

struct LoadFacts {
    std::uint8_t cpuPercent = 0;
    std::uint8_t memPercent = 0;
    std::uint8_t smcPercent = 0;
};

struct NicFacts {
    std::uint32_t version = 0;
    MacAddress mac{};
    std::string details;
    std::string vendor;
};

struct WifiFacts {
    std::uint16_t nicKind = 1;  // 0 the built-in NIC, 1 a list of NICs
    std::vector<NicFacts> nics;
    std::vector<std::uint16_t> channelsMHz;
    // Kind 0 only: the version word and the packed MAC/PHY/EEPROM/radio revisions.
    std::uint16_t kind0VersionWord = 0;
    std::uint8_t kind0MacRevision = 0;
    std::uint8_t kind0PhyRevision = 0;
    std::uint16_t kind0EepromRevision = 0;
    std::uint8_t kind0RadioRevision = 0;
};

class Scene {
public:
    virtual ~Scene() = default;
    virtual std::vector<RadioBandFacts> radioBands() const = 0;
    virtual PlatformFacts platform() const = 0;
    virtual LoadFacts load() const = 0;
    virtual WifiFacts wifi() const = 0;
};

}  // namespace brevind
