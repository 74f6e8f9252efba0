#pragma once
// Callbacks and requests: what a client derives from to receive notifications and stream data.

#include <Sarn/SarnRecords.h>

class SarnStream;
class StreamMsg;

// Handed to SarnCallback::notify; the library owns it and frees it after the call.
struct SARN_EXPORT SarnNotification {
    sarn::NotificationType type = sarn::NOTIFY_INFORMATION;
    std::uint32_t code = 0;
    SarnStream* stream = nullptr;  // the stream concerned (close codes), or null
    char16_t peerAddress[16] = {};  // dotted IPv4 of another client (kick), else empty
    char16_t peerName[34] = {};     // that client's name, else empty
};

class SARN_EXPORT SarnCallback {
public:
    virtual ~SarnCallback();
    virtual void notify(const SarnNotification* notification) = 0;
};

class SARN_EXPORT SarnBaseRequest : public SarnCallback {
public:
    ~SarnBaseRequest() override;
    void notify(const SarnNotification* notification) override;
    sarn::RequestType requestType() const { return requestType_; }

protected:
    explicit SarnBaseRequest(sarn::RequestType type) : requestType_(type) {}
    SarnBaseRequest(const SarnBaseRequest&) = default;
    SarnBaseRequest& operator=(const SarnBaseRequest&) = default;

private:
    sarn::RequestType requestType_;
};

class SARN_EXPORT SarnStreamRequest : public SarnBaseRequest {
public:
    // Called on the delivery thread, outside the library's lock, once per message in arrival
    // order. true: the library releases the message now; false: the receiver keeps it and
    // calls its release later.
    virtual bool writeStreamMsg(StreamMsg* message) = 0;

protected:
    using SarnBaseRequest::SarnBaseRequest;
};

class SARN_EXPORT SarnMonBandRequest : public SarnBaseRequest {
public:
    explicit SarnMonBandRequest(sarn::AntennaSelect antenna = sarn::DEFAULT_ANTENNA, unsigned leftKHz = 0,
                                unsigned rightKHz = 0, unsigned updateMs = 0, unsigned dwellMs = 0)
        : SarnBaseRequest(sarn::MONITORED_BAND), antenna(antenna), leftKHz(leftKHz), rightKHz(rightKHz),
          updateMs(updateMs), dwellMs(dwellMs) {}

    sarn::AntennaSelect antenna;
    unsigned leftKHz;
    unsigned rightKHz;
    unsigned updateMs;
    unsigned dwellMs;
    unsigned numPoints = 0;
};

class SARN_EXPORT HardwareFftRequest : public SarnStreamRequest {
public:
    sarn::HwFftSubType subType = sarn::HWFFT_SUBTYPE_0;

protected:
    HardwareFftRequest() : SarnStreamRequest(sarn::HW_FFT) {}
};

class SARN_EXPORT PvfRequest : public SarnStreamRequest {
public:
    std::uint32_t sweepMode = 0;
    unsigned centerKHz = 0;
    unsigned spanKHz = 0;
    unsigned nPoints = 0;
    std::int8_t referenceAmplitude = 0;
    std::uint8_t pvfFlagA = 0;
    std::uint8_t useAltLevel = 0;
    std::uint8_t pvfFlagB = 0;
    float pvfValue = 0.0f;
    sarn::AntennaSelect antenna = sarn::DEFAULT_ANTENNA;

protected:
    PvfRequest() : SarnStreamRequest(sarn::PVF) {}
};

class SARN_EXPORT PvtRequest : public SarnStreamRequest {
public:
    sarn::TriggerMode triggerMode = sarn::NO_TRIGGER;
    unsigned centerKHz = 0;
    unsigned sweepUsecs = 0;
    unsigned nPoints = 0;
    unsigned resolutionHz = 0;  // 0 = the radio's maximum
    std::int8_t referenceAmplitude = 0;
    std::uint8_t gated = 0;
    float triggerValue = 0.0f;
    std::uint32_t pvtParam = 0;
    sarn::AntennaSelect antenna = sarn::DEFAULT_ANTENNA;

protected:
    PvtRequest() : SarnStreamRequest(sarn::PVT) {}
};

class SARN_EXPORT SmcAqRequest : public SarnStreamRequest {
public:
    std::uint32_t measureMask;
    ChannelMap* channels = nullptr;  // borrowed; null = whole band
    std::uint8_t limitToChannels = 0;

protected:
    explicit SmcAqRequest(unsigned mask = 0) : SarnStreamRequest(sarn::AQ), measureMask(mask) {}
};

class SARN_EXPORT InterfererRequest : public SarnStreamRequest {
public:
    unsigned periodSecs = 60;
    unsigned option = 0;
    ChannelMap* channels = nullptr;  // borrowed

protected:
    InterfererRequest() : SarnStreamRequest(sarn::INTERFERER) {}
};

class SARN_EXPORT Wifi802Request : public SarnStreamRequest {
public:
    ChannelMap* channels = nullptr;  // borrowed
    std::uint8_t wifiFlagA = 0;
    std::uint16_t recordPeriod = 0;  // 0 = session default 20
    std::uint16_t wifiParam = 0;

protected:
    Wifi802Request() : SarnStreamRequest(sarn::WIFI802_EVENT) {}
};

class SARN_EXPORT GeigerRequest : public SarnStreamRequest {
public:
    std::uint8_t wifiMode = 0;  // 0 = sensor counter, else a Wi-Fi station by MAC
    std::uint32_t targetId;
    std::uint16_t channelMHz = 0;
    std::uint8_t mac[6] = {};

protected:
    explicit GeigerRequest(unsigned target = 0) : SarnStreamRequest(sarn::GEIGER_COUNTER), targetId(target) {}
};

class SARN_EXPORT Wifi802PeriodicRequest : public SarnStreamRequest {
public:
    unsigned periodSecs = 0;  // clamped by the library to 6..65535, 0 = 20

protected:
    Wifi802PeriodicRequest() : SarnStreamRequest(sarn::WIFI802_PERIODIC) {}
};

class SARN_EXPORT SnapshotBufferRequest : public SarnStreamRequest {
public:
    sarn::TriggerMode triggerMode = sarn::NO_TRIGGER;
    std::uint32_t snapParam = 0;  // centre frequency, kHz
    unsigned sweepUsecs = 0;
    std::uint8_t snapByte = 0;  // reference amplitude
    float triggerValue = 0.0f;
    std::uint32_t snapWord = 0;  // trigger delay, microseconds
    sarn::AntennaSelect antenna = sarn::DEFAULT_ANTENNA;

protected:
    SnapshotBufferRequest() : SarnStreamRequest(sarn::SNAPSHOT_BUFFER) {}
};
