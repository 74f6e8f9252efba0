/*
 * Plain records that carry facts about the sensor to the caller, who reads the public fields
 * directly. Text comes in two forms: the sensor status owns strings that grow, while classifiers
 * and device categories hold fixed arrays inside the object, so copying one copies its whole text
 * without allocating. Only the status restricts who may create it; the other records can be built
 * by anyone.
 */
#pragma once
// What the session tells about the sensor, its classifiers, device categories and networks.

#include <Kestor/KestorTypes.h>

#include <cstdint>
#include <string>

// Declared at global scope because the friend line names ::KestorImpl, and a qualified name must
// already be known there.
class KestorImpl;

namespace kestor {

// Made only by the session. The two texts are owned strings, so copies never share them.
class KESTOR_EXPORT SensorStatus {
public:
    // Declaring the copies leaves the class without move operations, so moving a status copies
    // both strings.
    SensorStatus(const SensorStatus&) = default;
    SensorStatus& operator=(const SensorStatus&) = default;
    ~SensorStatus();

    std::uint32_t libraryVersion = 0;
    std::uint32_t clientVspMin = 0;
    std::uint32_t clientVspMax = 0;
    std::uint32_t sensorVspMin = 0;
    std::uint32_t sensorVspMax = 0;
    std::uint32_t vspVersion = 0;
    std::u16string platform;
    std::uint32_t platformVersion = 0;
    std::uint32_t hardwareVersion = 0;
    std::uint32_t driverVersion = 0;
    std::uint32_t appVersion = 0;
    std::uint32_t uptimeSecs = 0;
    std::uint32_t cpuPercent = 0;
    std::uint32_t memPercent = 0;
    std::uint32_t smcPercent = 0;
    std::uint32_t debugLevel = 0;
    std::uint32_t platformWord = 0;
    std::u16string address;
    std::uint16_t port = 0;
    std::uint8_t mac[6] = {};

protected:
    friend class ::KestorImpl;
    SensorStatus();
};

class KESTOR_EXPORT Classifier {
public:
    // Counts char16_t units, not bytes: a name of 64 units takes 128 bytes, and a terminator uses
    // one of the units.
    static constexpr int TEXT_UNITS = 64;
    static constexpr int DESCRIPTION_UNITS = 512;

    Classifier();

    std::uint32_t templateId = 0;
    std::uint32_t typeToShow = 0;
    char16_t name[TEXT_UNITS] = {};
    char16_t category[TEXT_UNITS] = {};
    char16_t supercategory[TEXT_UNITS] = {};
    char16_t networkLabel[TEXT_UNITS] = {};
    char16_t deviceLabel[TEXT_UNITS] = {};
    char16_t description[DESCRIPTION_UNITS] = {};
    std::uint32_t version = 0;
    std::uint8_t displayNetwork = 0;
    std::uint8_t displayInstanceIndex = 0;
    std::uint8_t displayInstanceId = 0;
    std::uint8_t displayModulationType = 0;
    std::uint8_t displayCenterFrequency = 0;
    std::uint8_t displayDevice = 0;
    std::uint8_t displayAddress = 0;
    std::uint8_t findable = 0;
    std::uint32_t deviceLabelCount = 0;
};

class KESTOR_EXPORT DeviceCategory {
public:
    static constexpr int NAME_UNITS = 64;

    DeviceCategory();

    std::uint32_t id = 0;
    char16_t name[NAME_UNITS] = {};
};

}  // namespace kestor

class KESTOR_EXPORT NetworkCategory {
public:
    NetworkCategory() = default;
    // Pairs the two values as given, without checking either.
    NetworkCategory(std::uint64_t networkId, int category) : networkId(networkId), category(category) {}

    std::uint64_t networkId = 0;
    int category = 0;
};

// Declared for the interface; the library never fills or raises it.
class KESTOR_EXPORT KestorException {
public:
    int code = 0;
    char16_t text[256] = {};
};
