#pragma once
// Device records: the common base, interferers, Wi-Fi networks (BSS) and stations.
// diskIO reads or writes a record in the recording format of the given version; the direction
// comes from the transfer function (sarn::fileRead or sarn::fileWrite). False after a short
// read or a file error.

#include <Kestor/KestorTypes.h>
#include <Sarn/SarnTypes.h>

#include <cstdint>
#include <cstdio>

class KESTOR_EXPORT NetworkDevice {
public:
    static constexpr int MAX_CHANNELS = 64;
    static constexpr int NO_CHANNELS = -1;  // an interferer that reported no channel list

    virtual ~NetworkDevice();
    virtual std::uint64_t uniqueId() const = 0;
    virtual std::uint64_t geigerId() const = 0;
    virtual float getAvgPower() const = 0;

    // ((kind sign-extended) << 40) | (id << 8), top byte cleared.
    static std::uint64_t makeIntfId(long kind, std::int64_t id);
    // The six bytes as the low 48 bits (first byte lowest), the tag's low 16 bits above them.
    static std::uint64_t makeBSSId(const std::uint8_t bssid[6], long tag);
    // The six bytes as the low 48 bits, all ones above them.
    static std::uint64_t makeStationId(const std::uint8_t mac[6]);

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    int channelCount = 0;
    std::uint32_t channelIds[MAX_CHANNELS] = {};
    int category = 0;  // device category id; -1 none, -2 ad hoc, -3 unknown, -5 analog video, -6 in-network, -7 known
    int active = 0;    // 1 while the device is up
    kestor::time32 firstSeen = 0;
    kestor::time32 lastSeen = 0;

protected:
    NetworkDevice() = default;
    NetworkDevice(const NetworkDevice&) = default;
    NetworkDevice& operator=(const NetworkDevice&) = default;
};

// One transmitter of an interferer.
struct KESTOR_EXPORT Transmitter {
    int kind = -1;  // -1 slot unused, else 0, 1 or 2 as the interferer event reports it
    float power = 0.0f;  // dBm
    std::uint64_t wideValue = 0;
    std::int64_t signedWideValue = 0;
};

class KESTOR_EXPORT Interferer : public NetworkDevice {
public:
    static constexpr int MAX_INTF_ADDR = 20;
    static constexpr int MAX_TRNSMIT_CNT = 8;
    static constexpr int NETWORK_TEXT_UNITS = 60;

    Interferer() = default;
    Interferer(const Interferer&) = default;
    Interferer& operator=(const Interferer&) = default;

    std::uint64_t uniqueId() const override;  // makeIntfId(first seen, instance id)
    std::uint64_t geigerId() const override;  // the instance id
    float getAvgPower() const override;       // the first transmitter's power

    // The address bytes in use as "0A:0B:0C" into the network text, which it returns.
    const char16_t* getNetworkStr();
    // Same instance id (when not 0), else same template id and same address.
    bool operator==(const Interferer& other) const;

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    int templateId = -1;
    int instanceNumber = 0;
    std::uint8_t address[MAX_INTF_ADDR] = {};
    int addressLength = 0;
    int transmitterCount = 0;
    Transmitter transmitters[MAX_TRNSMIT_CNT];
    int deviceType = -1;  // -1 to 10
    float ratio = 0.0f;
    float level16 = 0.0f;
    float dbm8 = 0.0f;
    std::uint64_t valueB = 0;
    std::uint64_t valueA = 0;
    std::uint64_t instanceId = 0;
    std::uint64_t count16 = 0;
    std::uint64_t byteA = 0;
    std::uint64_t wordA = 0;
    std::uint64_t wordB = 0;
    std::uint64_t byteB = 0;
    std::uint64_t wordC = 0;
    std::uint64_t wordD = 0;
    // Whether the event carried each optional value.
    std::uint8_t hasValueA = 0;
    std::uint8_t hasValueB = 0;
    std::uint8_t hasRatio = 0;
    std::uint8_t hasLevel16 = 0;
    std::uint8_t hasCount16 = 0;
    std::uint8_t hasByteA = 0;
    std::uint8_t hasWordA = 0;
    std::uint8_t hasWordB = 0;
    std::uint8_t hasByteB = 0;
    std::uint8_t hasWordC = 0;
    std::uint8_t hasDbm8 = 0;
    std::uint8_t hasWordD = 0;
    char16_t networkText[NETWORK_TEXT_UNITS] = {};
};

class KESTOR_EXPORT Bss : public NetworkDevice {
public:
    static constexpr int SSID_BYTES = 32;
    static constexpr int RATE_BYTES = 8;

    Bss() = default;
    Bss(const Bss&) = default;
    Bss& operator=(const Bss&) = default;

    std::uint64_t uniqueId() const override;  // makeBSSId(MAC, first seen)
    std::uint64_t geigerId() const override;  // makeBSSId(MAC, 0)
    float getAvgPower() const override;       // the RSSI
    // The power heard on a channel: the RSSI within 6 MHz, 4 dB less within 11, 10 dB less
    // within 16, else -100 dBm.
    virtual float getPower(int channelMHz) const;

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    std::uint32_t channelId = 0;
    std::uint32_t channelMHz = 0;
    std::uint8_t macValid = 0;
    std::uint8_t mac[6] = {};  // the BSSID
    std::uint8_t flagA = 0;   // set for an ad-hoc network
    std::uint8_t flagB = 0;
    std::uint32_t ssidLength = 0;
    std::uint8_t ssid[SSID_BYTES] = {};
    float rssi = 0.0f;  // dBm
    std::uint8_t flagC = 0;
    std::uint32_t byteB = 0;
    std::uint32_t wordB = 0;
    std::uint32_t rateCount = 0;
    std::uint8_t rates[RATE_BYTES] = {};
};

// No library stream makes stations; the record exists for the interface.
class KESTOR_EXPORT Station : public NetworkDevice {
public:
    Station() { active = 1; }
    Station(const Station&) = default;
    Station& operator=(const Station&) = default;

    std::uint64_t uniqueId() const override;  // makeStationId(MAC)
    std::uint64_t geigerId() const override;  // makeStationId(MAC)
    float getAvgPower() const override;       // the power

    std::uint32_t word0 = 0;
    std::uint8_t byte0 = 0;
    std::uint8_t addressA[6] = {};
    std::uint8_t mac[6] = {};
    std::uint32_t wordA = 0;
    std::uint32_t wordB = 0;
    float power = 0.0f;
    std::uint8_t byteB = 0;
    std::uint8_t bytes[20] = {};
    std::uint32_t words[6] = {};
};
