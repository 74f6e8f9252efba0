#pragma once
// Live streams: each kind validates its request, sends its open command, decodes the
// sensor's messages into records, and closes with the sensor.

#include <Sarn/Sarn.h>

#include "session/StreamLink.h"
#include "streams/decode/Decoders.h"

#include <array>
#include <mutex>

namespace sarn::detail {

class ApiGuard;
class SensorMonitoredBand;
class SensorRadioBand;
class SensorSarn;

class SensorSarnStream : public SarnStream, public StreamLink {
public:
    SensorSarnStream(SensorSarn& session, SarnStreamRequest* request, sarn::RequestType kind, std::uint32_t id);
    ~SensorSarnStream() override;

    bool close() override;

    // Validates and sends the open command; true when the stream is open.
    virtual bool open(ApiGuard& guard) = 0;
    // What the decoders need of this stream.
    virtual DecodeInput decodeInput() const;
    const char* name() const { return sarn::requestTypeName(kind); }

    SensorSarn& session;
    ChannelMap channels;  // kinds that report per channel

protected:
    // The sensor side of closing an open stream; the default sends CloseStream.
    virtual void closeOpen(ApiGuard& guard);
};

// A stream of a monitored band. The band may close first, so what the stream needs of it
// is copied at creation.
class BandStream : public SensorSarnStream {
public:
    BandStream(SensorSarn& session, SensorMonitoredBand& band, SarnStreamRequest* request, std::uint32_t id);

    const MonitoredBand* band;  // identity only
    const SensorRadioBand& radioBand;
    std::uint32_t bandId;
    std::uint32_t bandLeftKHz;
    std::uint32_t bandRightKHz;
    std::uint32_t bandUpdateMs;
    std::uint32_t bandByte;
    sarn::AntennaSelect antenna = sarn::DEFAULT_ANTENNA;
};

class HwFftStream final : public BandStream {
public:
    using BandStream::BandStream;
    bool open(ApiGuard& guard) override;
    DecodeInput decodeInput() const override;

private:
    sarn::HwFftSubType subType_ = sarn::HWFFT_SUBTYPE_0;
    std::uint32_t hwParamA_ = 0;
    std::uint32_t hwParamB_ = 0;
};

class SweepStream : public BandStream {
public:
    using BandStream::BandStream;
    bool resumeStream() override;
    bool setAntenna(sarn::AntennaSelect antenna) override;

protected:
    // An antenna the band lacks is logged and replaced by the session's.
    sarn::AntennaSelect checkedAntenna(sarn::AntennaSelect requested, const char* streamName);
    // The open checks PVF and PVT share; each logs its refusal.
    bool referenceAmplitudeFits(const char* kindName, int amplitude) const;
    bool centreInBand(const char* kindName, unsigned centerKHz) const;
    bool enoughPoints(const char* kindName, unsigned points) const;
};

class PvfStream final : public SweepStream {
public:
    using SweepStream::SweepStream;
    bool open(ApiGuard& guard) override;
    DecodeInput decodeInput() const override;

private:
    float radioUsage_ = 0.0f;
    std::uint32_t centerKHz_ = 0;
    std::uint32_t spanKHz_ = 0;
};

class PvtStream final : public SweepStream {
public:
    using SweepStream::SweepStream;
    bool open(ApiGuard& guard) override;
    DecodeInput decodeInput() const override;

private:
    float radioUsage_ = 0.0f;
    std::uint32_t centerKHz_ = 0;
    std::uint32_t resolutionHz_ = 0;
    std::uint8_t gated_ = 0;
    sarn::TriggerMode triggerMode_ = sarn::NO_TRIGGER;
};

class AqStream final : public BandStream {
public:
    using BandStream::BandStream;
    bool open(ApiGuard& guard) override;
    DecodeInput decodeInput() const override;

private:
    std::uint32_t acceptedMask_ = 0;
};

class InterfererStream final : public SensorSarnStream {
public:
    InterfererStream(SensorSarn& session, SarnStreamRequest* request);
    bool open(ApiGuard& guard) override;

protected:
    void closeOpen(ApiGuard& guard) override;
};

class Wifi802Stream final : public SensorSarnStream {
public:
    Wifi802Stream(SensorSarn& session, SarnStreamRequest* request);
    bool open(ApiGuard& guard) override;
    bool updateRequest(SarnStreamRequest* request) override;

    // Sends ProtoMonitor for the current request and channels; target told about failures.
    bool sendProtoMonitor(ApiGuard& guard, SarnCallback* target);

    Wifi802Request* wifiRequest() const { return static_cast<Wifi802Request*>(request); }

    // The station a Wi-Fi Geiger stream watches through this stream.
    bool watching = false;
    std::array<std::uint8_t, 6> watchedMac{};
    std::uint16_t watchedChannelMHz = 0;

protected:
    void closeOpen(ApiGuard& guard) override;

private:
    bool startMonitoring(ApiGuard& guard);
};

class GeigerStream final : public SensorSarnStream {
public:
    GeigerStream(SensorSarn& session, SarnStreamRequest* request, std::uint32_t id, bool wifiMode);
    bool open(ApiGuard& guard) override;

    const bool wifiMode;

protected:
    void closeOpen(ApiGuard& guard) override;

private:
    bool openWifi(ApiGuard& guard);
};

class Wifi802PeriodicStream final : public SensorSarnStream {
public:
    Wifi802PeriodicStream(SensorSarn& session, SarnStreamRequest* request);
    bool open(ApiGuard& guard) override;

protected:
    void closeOpen(ApiGuard& guard) override;
};

class SnapshotStream final : public SensorSarnStream {
public:
    SnapshotStream(SensorSarn& session, SarnStreamRequest* request, std::uint32_t id);
    bool open(ApiGuard& guard) override;
};

}  // namespace sarn::detail
