/*
 * Defines the messages that carry measurements from a sensor stream to the request that asked for
 * them. Each message type builds on StreamMsg, which adds the target request and a time stamp; the
 * result of writeStreamMsg then decides whether the library or the receiver calls release. The
 * base has no diskIO, so code that saves or loads a message must know its concrete type. Counts
 * and presence flags are plain public fields beside their data, and whoever fills one must set the
 * other.
 */
#pragma once
// Stream messages: what the library decodes from the sensor's streams and hands to requests.
// release() frees the message; a client that keeps a message (writeStreamMsg returned false)
// calls it when done. Copies are deep.

#include <Sarn/SarnRecords.h>

// The pointer needs no full definition, which keeps this header independent of SarnRequests.h;
// that header in turn only forward-declares StreamMsg.
class SarnStreamRequest;

class SARN_EXPORT StreamMsg {
public:
    StreamMsg();  // time stamp: now
    StreamMsg(SarnStreamRequest* request, std::int32_t timestamp) : request(request), timestamp(timestamp) {}
    StreamMsg(const StreamMsg&) = default;
    StreamMsg& operator=(const StreamMsg&) = default;
    virtual ~StreamMsg();
    virtual void release();

    // Copying a message copies this pointer and not the request, so a kept copy does not keep its
    // request alive.
    SarnStreamRequest* request = nullptr;
    std::int32_t timestamp = 0;  // seconds since 1970 UTC
};

class SARN_EXPORT HwFftData : public StreamMsg {
public:
    HwFftData() = default;
    HwFftData(SarnStreamRequest* request, std::int32_t timestamp, sarn::HwFftSubType subType)
        : StreamMsg(request, timestamp), subType(subType) {}
    // Virtual so that a call through an HwFftData pointer reaches the packed 12-bit form of
    // HwFftHDData. The diskIO methods of the other messages are not virtual and follow the static
    // type.
    virtual bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);
    // Point i in dBm: sub-type 0 unsigned byte * 0.5, others the signed byte as is.
    virtual float getRTFFTData(unsigned i) const;
    // One byte is one point here, and HwFftHDData already keeps points in count, so the derived
    // class needs no override.
    virtual unsigned pointCount() const { return count; }

    // Decides how the bytes in data are read, so the two must be set together. As a signed byte,
    // 0xA6 is 166 - 256 = -90.
    sarn::HwFftSubType subType = sarn::HWFFT_SUBTYPE_0;
    std::uint32_t hwParamA = 0;
    std::uint32_t hwParamB = 0;
    std::uint32_t count = 0;  // bytes of data (points of 12 bits in HwFftHDData)
    std::vector<std::uint8_t> data;
};

// 12-bit points packed two in three bytes.
class SARN_EXPORT HwFftHDData : public HwFftData {
public:
    using HwFftData::HwFftData;
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) override;
    float getRTFFTData(unsigned i) const override;
    // Rounds up, because an odd last point still needs two bytes: 5 points give (15 + 1) / 2 = 8
    // bytes.
    std::uint32_t getSize() const { return (count * 3 + 1) / 2; }
    // The inverse of getSize, rounding down: 8 bytes give 16 / 3 = 5 points, and with 7 bytes only
    // 4 whole points fit. It does not resize data, and 2 * bytes wraps once bytes reaches 2^31.
    void setCount(std::uint32_t bytes) { count = (2 * bytes) / 3; }
};

// Neither this class nor PvtData has a constructor that takes a request. A new object starts with
// a null request and the current time, and its creator has to set both.
class SARN_EXPORT PvfData : public StreamMsg {
public:
    float radioUsage = 0.0f;
    std::uint32_t centerKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint32_t count = 0;
    float sweepValue = 0.0f;
    std::vector<float> points;  // dBm
};

class SARN_EXPORT PvtData : public StreamMsg {
public:
    std::uint8_t videoTriggered = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t resolutionHz = 0;
    std::uint32_t count = 0;
    float radioUsage = 0.0f;
    float sweepValue = 0.0f;
    std::vector<float> points;  // dBm
};

// AQ values are floats except measurements 3 and 4, which are counts.
union AqValue {
    // Nothing in the union records which member was stored; the measurement number tells. A float
    // 1.0 read as a count would show as 1065353216.
    float asFloat;
    std::uint32_t asCount;
};

struct AqChannelEntry {
    AqValue values[7] = {};
    std::uint32_t id = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t halfWidthKHz = 0;
};

class SARN_EXPORT SmcAqData : public StreamMsg {
public:
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    static constexpr bool isCountMeasurement(unsigned k) { return k == 3 || k == 4; }

    std::uint8_t measured[7] = {};
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
    // Indexed by measurement number 0 to 6, like measured above and the values of each channel
    // entry; isCountMeasurement tells which member to read.
    AqValue bandValue[7] = {};
    std::uint32_t count = 0;
    std::vector<AqChannelEntry> channels;
};

template <typename T>
struct OptionalValue {
    // Check this before using value: an absent value also reads as zero, which could be a real
    // reading.
    std::uint8_t present = 0;
    T value{};
};

class SARN_EXPORT InterfererEventData : public StreamMsg {
public:
    enum Event : std::uint32_t { EVENT_UP = 1, EVENT_DOWN = 2, EVENT_UPDATE = 3 };

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);
    // "Up", "Down", "Update", else "BadEvent".
    const char* getIntrfEventType() const;

    // Starts at 0, which matches none of the enumerators, so getIntrfEventType gives "BadEvent"
    // until it is set.
    std::uint32_t event = 0;
    std::uint32_t deviceId = 0;
    std::int32_t extraByte = -1;
    OptionalValue<std::uint32_t> templateId;
    OptionalValue<std::uint32_t> valueA;
    OptionalValue<std::uint32_t> valueB;
    OptionalValue<float> ratio;
    OptionalValue<float> level16;
    OptionalValue<std::uint32_t> count16;
    OptionalValue<std::uint32_t> byteA;
    OptionalValue<std::uint32_t> wordA;
    OptionalValue<std::uint32_t> wordB;
    OptionalValue<std::uint32_t> byteB;
    OptionalValue<std::uint32_t> wordC;
    OptionalValue<float> dbm8;
    OptionalValue<std::uint32_t> wordD;
    std::vector<std::uint8_t> bytes;
    std::vector<float> floats;
    std::vector<std::uint32_t> words;
    std::vector<std::uint32_t> words2;
    std::vector<std::int32_t> ints;
    // Separates a message without a channel map from one whose map is empty; channels.count() is 0
    // in both cases.
    std::uint8_t hasChannels = 0;
    ChannelMap channels;
};

class SARN_EXPORT Wifi802EventData : public StreamMsg {
public:
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    std::uint32_t kind = 0;  // 0 NIC status, 1 and 2 networks (BSS), 3 stations
    std::uint32_t channelId = 0;
    std::uint32_t channelMHz = 0;
    std::uint32_t infoCount = 0;
    std::uint16_t infoA = 0;
    std::uint16_t infoB = 0;
    std::uint8_t info[16] = {};
    std::uint8_t macValid = 0;
    std::uint8_t mac[6] = {};
    std::uint8_t flagA = 0;
    std::int32_t stationCode = -1;
    std::uint8_t flagB = 0;
    std::uint32_t byteA = 0;
    // An SSID may fill all 32 bytes and then has no terminating zero, so it must not be handled as
    // a C string.
    std::uint8_t ssid[32] = {};
    float rssi = 0.0f;
    std::uint8_t flagC = 0;
    std::uint32_t byteB = 0;
    std::uint32_t wordB = 0;
    // The rates array has eight slots whatever this says, so a loop over it must stop at eight
    // too.
    std::uint32_t rateCount = 0;
    std::uint8_t rates[8] = {};
};

class SARN_EXPORT Station802Data : public StreamMsg {
public:
    std::uint32_t magnitude = 0;
    std::uint8_t negative = 0;
    std::uint8_t addrA[6] = {};
    std::uint8_t addrB[6] = {};
    float levels[3] = {-128.0f, -128.0f, -128.0f};
    std::uint8_t hasCounters = 0;
    std::uint32_t counters[3] = {};
    float rate = 0.0f;
    float level4 = 0.0f;
    // Needed because the initial 0.0 of level5 could also be a measured level; hasCounters and
    // hasExtra guard their arrays in the same way.
    std::uint8_t hasLevel5 = 0;
    float level5 = 0.0f;
    std::uint8_t hasExtra = 0;
    std::uint32_t extra[3] = {};
};

struct GeigerEntry {
    std::uint32_t id = 0;
    float a = 0.0f;
    float b = 0.0f;
};

class SARN_EXPORT GeigerEventData : public StreamMsg {
public:
    std::uint32_t streamId = 0;
    std::uint8_t mac[6] = {};
    // Held apart from entries.size(), so code that adds or removes entries must update it as well.
    std::uint32_t count = 0;
    std::vector<GeigerEntry> entries;
};

class SARN_EXPORT SnapshotBufferData : public StreamMsg {
public:
    std::uint32_t size = 0;
    std::vector<std::uint8_t> bytes;  // the whole sensor message
    std::uint8_t overflow = 0;
};
