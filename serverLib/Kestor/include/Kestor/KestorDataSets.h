#pragma once
// Records the buffers and the session copy out: channel summaries, statistics points,
// device-finder readings, capture information.

#include <Kestor/KestorTypes.h>
#include <Sarn/SarnTypes.h>

#include <cstdint>
#include <cstdio>

class KESTOR_EXPORT ChannelSummary {
public:
    static constexpr float NO_INTERFERENCE_DBM = -93.0f;
    static constexpr float NO_SIGNAL_MARGIN_DB = -1000.0f;

    explicit ChannelSummary(int channelNumber = 0);

    // Every field in the recording format of the given version.
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    int channelNumber = 0;
    std::int64_t centerFrequencyHz = 0;
    std::uint8_t wifiPresent = 0;
    std::uint8_t bssPrimary = 0;
    std::uint8_t wifiEvent = 0;
    kestor::time32 dutyCycleTime = 0;
    int interfererCount = 0;
    int inNetworkApCount = 0;
    int knownApCount = 0;
    int otherApCount = 0;
    int adHocBssCount = 0;
    int overlappingBssCount = 0;
    float maxInterferencePower = NO_INTERFERENCE_DBM;  // dBm
    float inNetworkApPower = 0.0f;                     // dBm
    float signalMargin = NO_SIGNAL_MARGIN_DB;          // dB
    int interfererDutyCycle = 0;                       // percent
    int measuredDutyCycle = 0;                         // percent
};

class KESTOR_EXPORT ChannelCatagorySummary {
public:
    int channelNumber = 0;
    int category = 0;  // -3 for the Wi-Fi row
    float dutyCycle = 0.0f;  // percent
    int count = 0;
};

class KESTOR_EXPORT DeviceStats {
public:
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    int value = 0;
    kestor::time32 time = 0;
};

// One statistics point of the duty-cycle caches. In files the two values take one byte each.
class KESTOR_EXPORT SmcAqStats {
public:
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    int intValue = 0;
    float floatValue = 0.0f;
    kestor::time32 time = 0;
};

// One Geiger reading of the device finder.
class KESTOR_EXPORT DeviceTxValue {
public:
    int kind = 0;  // 1, 2, or 0 for any other kind the sensor reports
    float first = 0.0f;
    float second = 0.0f;
    kestor::time32 time = 0;
};

class KESTOR_EXPORT DelaySpread {
public:
    std::uint32_t deviceId = 0;
    std::uint32_t values[2] = {};  // 16-bit values widened
    std::uint8_t bytes[16] = {};
};

// The pointers lead into the recorder or the play-back controller and stay valid while it lives.
class KESTOR_EXPORT CaptureInfo {
public:
    kestor::time32 sessionStartTime = 0;
    kestor::time32 currentTime = 0;
    kestor::time32 recordStartTime = 0;
    kestor::time32 stopTime = 0;
    int sizeKB = 0;
    std::uint32_t lowDisk = 0;
    int configFileCount = 0;
    const char16_t* const* configPaths = nullptr;  // null-ended
    const char16_t* settingsPath = nullptr;
    const char16_t* recordingPath = nullptr;
    std::uint64_t headerTag = 0;
    int secondsWest = 0;
    int daylight = 0;
    int daylightBias = 0;
    const char* standardZoneName = nullptr;
    const char* daylightZoneName = nullptr;
    std::uint32_t unused = 0;
};

class KESTOR_EXPORT SnapShotCaptureInfo {
public:
    std::uint32_t status = 0;
    std::uint32_t filesDone = 0;
    std::uint32_t fileTotal = 0;
    std::uint32_t errorCode = 0;  // a system error number or 0
};
