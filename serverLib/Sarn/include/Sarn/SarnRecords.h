/*
 * Holds the state of a sensor session as records that can be copied, handed to a client and passed
 * through a recording. Control runs from radio to band to stream: beginMonitoring on a RadioBand
 * gives a MonitoredBand, and createStream on that gives a SarnStream. The diskIO methods take the
 * transfer function as an argument and get the direction from it, so one call form serves both
 * reading and writing. Data of variable length sits in strings and vectors, while a pointer to
 * another object, such as a band's radio, is shared by the copies.
 */
#pragma once
// Value records the protocol library returns and records into recordings.
// Records own their memory through value members, so copies are deep.

#include <Sarn/SarnTypes.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records need these classes only as pointers. The headers that define the requests and the
// stream include this one, so including them here would form a circle.
class MonitoredBand;
class SarnMonBandRequest;
class SarnStream;
class SarnStreamRequest;

// Equality compares all three fields, so two entries with the same id but another centre or
// half-width count as different.
struct ChannelEntry {
    std::uint32_t id = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t halfWidthKHz = 0;
    bool operator==(const ChannelEntry&) const = default;
};

// The declared copy operations and destructor suppress the implicit moves, so assigning from a
// temporary map still copies its entries. To hand over a long list without a copy, move the vector
// into the constructor.
class SARN_EXPORT ChannelMap {
public:
    ChannelMap() = default;
    explicit ChannelMap(std::vector<ChannelEntry> e) : entries(std::move(e)) {}
    ChannelMap(const ChannelMap&) = default;
    ChannelMap& operator=(const ChannelMap&) = default;
    virtual ~ChannelMap();

    // Copies the other map's entries (an empty map for null).
    virtual void assign(const ChannelMap* other);
    // Ends a map obtained from Sarn::getChannelList; the pointer must not be used afterwards.
    virtual void release();
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    // Computed from the vector, so it stays right when entries is changed directly.
    std::uint32_t count() const { return static_cast<std::uint32_t>(entries.size()); }

    std::vector<ChannelEntry> entries;
};

// Protocol tuning values (a 92-byte record on the Windows side; recordings keep its first 67 bytes).
class SARN_EXPORT SarnVSPConfigParams {
public:
    SarnVSPConfigParams() = default;
    SarnVSPConfigParams(const SarnVSPConfigParams&) = default;
    SarnVSPConfigParams& operator=(const SarnVSPConfigParams&) = default;
    virtual ~SarnVSPConfigParams();
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    std::uint32_t debugMode = 0;
    std::uint32_t updateMs = 1000;
    std::uint32_t updateMs5 = 2000;
    std::uint32_t dwellMs = 35;
    std::uint32_t dwellMs5 = 21;
    std::uint32_t bandWord = 2000;
    std::uint32_t bandWord5 = 2000;
    std::uint32_t bandParam = 20;
    std::uint32_t bandParam5 = 20;
    // As bit patterns, 0x7FF sets bits 0 to 10 and the 0x7F below sets bits 0 to 6.
    std::uint32_t classifierWord = 0x7FF;
    std::uint32_t aqMask = 0x7F;
    std::uint16_t aqLevel = 20;
    std::uint16_t aqLevel5 = 20;
    std::uint8_t aqByte = 3;
    std::uint8_t bandByte = 20;
    std::uint8_t bandByte5 = 10;
    std::uint8_t hwFftByte = 1;
    std::uint8_t pvtByte = 1;
    std::uint8_t pvfByte = 1;
    std::uint16_t pvtLevel = 0x7FFF;
    std::uint16_t pvfLevelAlt = 0x7FFF;
    std::uint16_t pvfLevel = 7248;
    std::uint16_t monWordA = 120;
    std::uint16_t monWordB = 1050;
    std::uint8_t monByteA = 120;
    std::uint8_t monByteB = 90;
    std::uint8_t monByteC = 3;
    // The fields before this one add up to 67 bytes: eleven u32 (44), two u16 (4), six bytes (6),
    // five u16 (10) and three bytes (3). That is the recorded part, so the values from here on lie
    // outside it. Inserting or moving a field further up would shift this boundary.
    std::uint8_t monByteD = 0;
    std::uint16_t monWordC = 0;
    std::uint16_t monWordD = 1;
    std::uint32_t updateMsLow = 1000;
    std::uint32_t dwellMsLow = 35;
    std::uint32_t bandWordLow = 2000;
    std::uint32_t bandParamLow = 20;
    std::uint16_t aqLevelLow = 0;
    std::uint16_t bandByteLow = 20;
};

class SARN_EXPORT SensorStatus {
public:
    SensorStatus() = default;
    SensorStatus(const SensorStatus&) = default;
    SensorStatus& operator=(const SensorStatus&) = default;
    virtual ~SensorStatus();
    virtual void release();
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    // In the library's version format the default 0x03010045 prints as 3.1.69, since 0x0045 is 69.
    // The two client limits below print as 1.0.1 and 1.1.0.
    std::uint32_t libraryVersion = sarn::LIBRARY_VERSION;
    std::uint32_t clientVspMin = sarn::CLIENT_VSP_MIN;
    std::uint32_t clientVspMax = sarn::CLIENT_VSP_MAX;
    std::uint32_t sensorVspMin = 0;
    std::uint32_t sensorVspMax = 0;
    std::uint32_t vspVersion = 0;
    std::u16string platformText;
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
    // Sixteen units hold the longest dotted IPv4 text, four groups of three digits and three dots,
    // plus the terminator.
    char16_t address[16] = {};
    std::uint16_t port = sarn::DEFAULT_SENSOR_PORT;
    std::uint8_t mac[6] = {};
};

struct WifiNIC {
    std::u16string vendor;
    std::u16string version;
    std::u16string details;
    // Six two-digit groups and five colons make 17 units, which leaves exactly one for the
    // terminator.
    char16_t macText[18] = u"00:00:00:00:00:00";
    std::uint32_t nicKind = 0;
};

class SARN_EXPORT WifiNICs {
public:
    static constexpr unsigned MAX_NICS = 8;
    WifiNICs() = default;
    WifiNICs(const WifiNICs&) = default;
    WifiNICs& operator=(const WifiNICs&) = default;
    virtual ~WifiNICs();
    virtual void release();
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);
    void clear();

    std::uint32_t channelCount() const { return static_cast<std::uint32_t>(channels.size()); }

    std::vector<std::uint16_t> channels;
    // Stored apart from the array, which has MAX_NICS slots whatever this says. A loop bounded by
    // this count must also stay below MAX_NICS, or it runs past the eighth slot.
    std::uint32_t nicCount = 0;
    std::array<WifiNIC, MAX_NICS> nics{};
};

// Keep the pointer to the first entry while walking an array from getClients, because the whole
// array is freed through that entry. Advancing the only pointer would lose the means to free it.
class SARN_EXPORT VspClient {
public:
    VspClient() = default;
    VspClient(const VspClient&) = default;
    VspClient& operator=(const VspClient&) = default;
    virtual ~VspClient();
    // On the first entry of an array returned by Sarn::getClients this frees the whole array.
    virtual void release();
    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    // Allocates an array that the first entry's release frees.
    static VspClient* newArray(std::size_t count);

    std::uint8_t isMaster = 0;
    char16_t address[16] = {};
    std::uint16_t port = 0;
    std::uint32_t wordA = 0;
    std::uint32_t wordB = 0;
    // The same size as SarnNotification::peerName, so a terminated name fits there uncut.
    char16_t name[34] = {};
};

// Abstract, so only a derived class can be created. Assigning through a Classifier reference
// transfers just the fields declared here and leaves the derived part as it was.
class SARN_EXPORT Classifier {
public:
    Classifier(const Classifier&) = default;
    Classifier& operator=(const Classifier&) = default;
    virtual ~Classifier();

    virtual bool unload() = 0;
    virtual bool load() = 0;
    virtual bool setPeriod(unsigned secs) = 0;
    virtual bool setOption(bool option) = 0;

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);
    std::uint32_t deviceCount() const { return static_cast<std::uint32_t>(devices.size()); }

    std::uint8_t loaded = 0;
    std::uint32_t templateId = 0;
    // Compatibility 2 with minor 5 gives 2 * 65536 + 5 = 131077; shifting right by 16 returns the
    // 2 and masking with 0xFFFF the 5. The minor part must stay below 65536, or it carries into
    // the compatibility part.
    std::uint32_t version = 0;  // compatibility * 65536 + minor
    std::u16string name = u"unknown";
    std::uint32_t typeToShow = 0;
    std::uint8_t displayNetwork = 0;
    std::uint8_t displayInstanceIndex = 0;
    std::uint8_t displayInstanceId = 0;
    std::uint8_t displayModulationType = 0;
    std::uint8_t displayCenterFrequency = 0;
    std::uint8_t displayDevice = 0;
    std::uint8_t displayAddr = 0;
    std::uint8_t findable = 0;
    std::u16string category = u"unknown";
    std::u16string supercategory;
    std::u16string networklabel;
    std::u16string devicelabel;
    std::u16string description = u"unknown";
    std::vector<std::u16string> devices;

protected:
    Classifier() = default;
};

class SARN_EXPORT RadioBand {
public:
    RadioBand(const RadioBand&) = default;
    RadioBand& operator=(const RadioBand&) = default;
    virtual ~RadioBand();

    // The returned band is ended with MonitoredBand::close, which also deletes it, so the caller
    // must not delete it again.
    virtual MonitoredBand* beginMonitoring(SarnMonBandRequest* request) = 0;

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);
    // Points into this object: six raw bytes without a terminator, valid only as long as the band
    // exists.
    const std::uint8_t* getRadioSerNr() const { return serialNumber; }
    // A resolutionLimit of 312 gives 500 * 312 = 156000 Hz. The product is 32 bits wide and wraps
    // for limits above 8589934.
    std::uint32_t maxResolutionHz() const { return 500u * resolutionLimit; }

    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
    std::uint32_t resolutionLimit = 0;
    std::uint32_t bandwidth = 0;
    std::int8_t minRefAmplitude = 0;
    std::int8_t maxRefAmplitude = 0;
    // AntennaSelect values are bit indexes here. The initial 1 sets bit 0, DEFAULT_ANTENNA; a mask
    // of 0x05 would set the bits of DEFAULT_ANTENNA and ANTENNA_2.
    std::uint8_t antennaMask = 1;
    bool antenna1 = false;
    bool antenna2 = false;
    bool antenna3 = false;
    std::uint32_t radioKind = 0;
    std::uint32_t radioWord = 0;
    // RadioInfo entry bytes in the order 24, 40, 25, 39, 26, 27, 28, 29.
    std::uint8_t info[8] = {};
    std::uint8_t serialNumber[6] = {};

protected:
    RadioBand() = default;
    // entryBytes24to29: the six info bytes at entry offsets 24-29; byte39/byte40: offsets 39 and 40.
    RadioBand(std::uint32_t leftKHz, std::uint32_t rightKHz, std::uint32_t resolutionLimit,
              std::uint32_t bandwidth, std::uint32_t radioKind, std::uint32_t radioWord,
              const std::uint8_t entryBytes24to29[6], std::int8_t minRefAmplitude,
              std::int8_t maxRefAmplitude, std::uint8_t antennaMask, std::uint8_t byte39,
              std::uint8_t byte40, const std::uint8_t serial[6]);
};

class SARN_EXPORT MonitoredBand {
public:
    // Leaves the numbers at zero and derives neither resolution nor point count, so the fields
    // have to be filled in afterwards.
    MonitoredBand() = default;
    // The play-back constructor: derives the resolution (or the point count when 0) from the edges.
    MonitoredBand(unsigned leftKHz, unsigned rightKHz, unsigned updateMs, unsigned dwellMs,
                  unsigned numPoints, unsigned bandWord, unsigned bandByte, int bandParam, bool active,
                  RadioBand* radioBand);
    MonitoredBand(const MonitoredBand&) = default;
    MonitoredBand& operator=(const MonitoredBand&) = default;
    virtual ~MonitoredBand();

    virtual SarnStream* createStream(SarnStreamRequest* request);
    // Stops monitoring and deletes the band; always true.
    virtual bool close();
    virtual bool setAntenna(sarn::AntennaSelect antenna);
    virtual sarn::AntennaSelect getAntenna();

    bool diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor);

    // The getters read the public fields below, so a direct write to a field shows in them at
    // once.
    unsigned getLeftBandEdgeKHz() const { return leftBandEdgeKHz; }
    unsigned getRightBandEdgeKHz() const { return rightBandEdgeKHz; }
    unsigned getMsecsDwell() const { return msecsDwell; }
    unsigned getRadioUsage() const { return radioUsage; }
    unsigned getNumPoints() const { return numPoints; }
    unsigned getResBWHz() const { return resBWHz; }
    RadioBand* getRadioBand() const { return radioBand; }
    // Stores the pointer without taking ownership. The radio must outlive this band and its
    // copies, which share the same pointer.
    void setRadioBand(RadioBand* band) { radioBand = band; }

    std::uint32_t updateMs = 0;
    std::uint32_t bandWord = 0;
    std::int32_t bandParam = 0;
    std::uint8_t active = 0;
    std::uint32_t leftBandEdgeKHz = 0;
    std::uint32_t rightBandEdgeKHz = 0;
    std::uint32_t msecsDwell = 0;
    std::uint32_t radioUsage = 0;
    std::uint32_t numPoints = 0;
    std::uint32_t resBWHz = 0;
    std::uint32_t bandByte = 0;
    RadioBand* radioBand = nullptr;  // borrowed
};
