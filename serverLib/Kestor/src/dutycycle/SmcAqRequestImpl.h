#pragma once
// A band's duty-cycle (AQ) stream: every message becomes one point for the whole band and one
// per channel, kept for 14400 s. Its stream is opened on construction and closed by
// closeStream or the destructor, following the session's close rule (session/StreamHandle.h).

#include "dutycycle/SmcAqWindows.h"
#include "session/StreamHandle.h"

#include <Kestor/KestorRanges.h>
#include <Sarn/SarnRequests.h>

#include <vector>

class MonitoredBand;

namespace kestor {

constexpr int SMC_REQUEST_WINDOW_SECONDS = 14400;
// Every measurement of an AQ message.
constexpr std::uint32_t SMC_MEASURE_ALL = 0x7F;

class SmcAqRequestImpl : public SmcAqRequest, public SmcAqWindows<AqPointStats> {
public:
    // band: borrowed, the stream opens on it (none: the request stays closed). channels: the
    // band's channel list. forwarder: where the stream's notifications go, or null.
    SmcAqRequestImpl(Kestor* session, int bandId, ::MonitoredBand* band, const std::vector<Channel>& channels,
                     int sampleInterval, StatusCallback* forwarder);
    // Closes a stream still held: nothing delivers to the request once it is gone.
    ~SmcAqRequestImpl() override;

    // The band's seconds between AQ messages: (update ms x band byte + 500) / 1000.
    static int sampleIntervalOf(const ::MonitoredBand& band);

    // SarnStreamRequest, on the delivery thread.
    void notify(const SarnNotification* notification) override;
    bool writeStreamMsg(StreamMsg* message) override;

    // ServerStream
    int requestType() override { return sarn::AQ; }
    std::uint32_t streamKey() override;

    // Closes the stream and marks the request closed. Not with the request's lock held, except
    // from the request's own notify.
    void closeStream();
    int bandId() const { return bandId_; }

private:
    ::MonitoredBand* band_;
    int bandId_;
    ChannelMap channelMap_;  // what the stream asks for; measured from the channel list
    StreamHandle handle_;
};

// A measurement as the integer value of a point: truncated toward zero; NaN or a value out of
// the int range gives 0.
int truncatedMeasurement(float value);
// NaN gives 0.
float floatMeasurement(float value);

}  // namespace kestor
