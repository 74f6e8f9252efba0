// The stream factories: each checks the session's state, makes or finds the object that does
// the work and hands it out wrapped and listed (session/ListedBuffers.h), so that monitoring
// stop and stopSensor can disable it before its sources go. A refusal is a log line and null;
// no factory hands out a buffer on a source that is missing.

#include "session/KestorImpl.h"

#include "bands/BandList.h"
#include "caches/ChannelSummaryBufferImpl.h"
#include "caches/ChannelSummaryCache.h"
#include "caches/DeviceStatsBufferImpl.h"
#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "dutycycle/SmcPlotBufferImpl.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "location/DelaySpreadBufferImpl.h"
#include "location/DeviceFinderBufferImpl.h"
#include "location/InterfererRequestLookup.h"
#include "location/MapManagerObjectImpl.h"
#include "session/ListedBuffers.h"
#include "session/MonitoringLinks.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"
#include "sweeps/HardwareFftRequestImpl.h"
#include "sweeps/RtFftPlotBufferImpl.h"
#include "sweeps/SwPlotBufferDecorator.h"
#include "sweeps/SwPlotBufferImpl.h"
#include "sweeps/SwPvtPlotBufferImpl.h"
#include "sweeps/SwStreamBufferCache.h"

using kestor::LibStatus;

namespace {

// Spans up to this many seconds read a band's duty-cycle request, longer ones its aggregates.
constexpr std::int64_t REQUEST_SPAN_LIMIT = 14400;
constexpr std::uint32_t CHANNEL_NOT_IN_BAND_CODE = 0x08010000;
constexpr char16_t CHANNEL_NOT_IN_BAND_TEXT[] = u"Channel not in band";
constexpr char16_t PVT_LIMIT_TEXT[] = u"Max Stream Limit Reached of 1 PvT stream";

// Rounds to the nearest kHz by adding half before the division cuts off the rest, which holds for
// frequencies of zero or more: 2412000500 Hz gives 2412001, 2412000499 Hz gives 2412000.
std::int64_t roundedKHz(std::int64_t hz) { return (hz + 500) / 1000; }

}  // namespace

// True means refused, and the line is then already logged. After a false return the caller may use
// bandList_ without a null check of its own, which the factories below do.
bool KestorImpl::refusedBelowMonitoring(const char* line) {
    if (status_.get() >= LibStatus::BANDS_MONITORED && bandList_ != nullptr)
        return false;
    kestorLog(kestor::LOG_LEVEL_WARNING, "%s", line);
    return true;
}

// Goes from channel to band to source: the channel picks the band, the span picks which of the
// band's two duty-cycle caches is read. The session opens its own per-channel buffers through here
// as well, with a span of 0.
SmcPlotBuffer* KestorImpl::openSmcPlotBuffer(int channel, std::int64_t spanSeconds, int statKind,
                                             NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create SMC stream denied."))
        return nullptr;
    const int bandId = bandIdOfChannel(channel);
    // The one refusal here that also goes to the status callback, as a warning with a code; the
    // others are just logged.
    if (bandId == kestor::NO_BAND) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "requested channel %d not contained in band.", channel);
        statusCallback_->send(kestor::NOTIFY_WARNING, CHANNEL_NOT_IN_BAND_CODE, CHANNEL_NOT_IN_BAND_TEXT);
        return nullptr;
    }
    kestor::BandMapEntry* entry = bandList_->find(bandId);
    // A span of 14400 reads the request, 14401 the aggregates. The casts give both branches the
    // common base type, which the conditional expression needs.
    kestor::SmcAqCache* source = nullptr;
    if (entry != nullptr)
        source = spanSeconds <= REQUEST_SPAN_LIMIT ? static_cast<kestor::SmcAqCache*>(entry->dutyCycleRequest)
                                                   : static_cast<kestor::SmcAqCache*>(entry->aggregates);
    // Reached for a band whose duty-cycle request did not open: openDutyCycleRequests skips such a
    // band and assigns neither pointer.
    if (source == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "No duty-cycle stream on band %d, request to create SMC stream denied.",
                  bandId);
        return nullptr;
    }
    // The callback is registered with the source as well as handed to the buffer, so it has to
    // outlive that registration. Null is allowed and registers nothing.
    if (callback != nullptr)
        source->addListener(callback);
    auto* buffer = new kestor::ListedSmcPlotBuffer(
        new kestor::SmcPlotBufferImpl(source, bandId, channel, spanSeconds, statKind, callback));
    buffers_.add(buffer);
    return buffer;
}

// Only the FFT types opened at monitoring start can be found: 0, 1 and 2, or 1, 3 and 4 in high
// definition. A type from the other set is refused just like an unknown band.
RtFftPlotBuffer* KestorImpl::openRtFftPlotBuffer(int bandId, std::int64_t startHz, std::int64_t stopHz, int fftType,
                                                 NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create HW FFT stream denied."))
        return nullptr;
    kestor::HardwareFftRequestImpl* request = hardwareFftRequest(bandId, fftType);
    if (request == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Invalide bandId or type, request to create HW FFT stream denied.");
        return nullptr;
    }
    // The request takes kHz while callers pass Hz. A start and stop of 2412000000 give 2412000 and
    // the band's right edge; the two are compared in Hz, before rounding.
    const std::int64_t startKHz = roundedKHz(startHz);
    // A stop equal to the start asks for the band up to its right edge.
    const std::int64_t stopKHz = stopHz == startHz ? std::int64_t{request->rightEdgeKHz()} : roundedKHz(stopHz);
    auto* buffer =
        new kestor::ListedRtFftPlotBuffer(new kestor::RtFftPlotBufferImpl(request, startKHz, stopKHz, callback));
    buffers_.add(buffer);
    return buffer;
}

// Callers can share one underlying stream: swStreams_ is asked for a match first and a new stream
// is opened only if it has none. What is handed out is a decorator of the caller's own around that
// stream.
SwPlotBuffer* KestorImpl::openSwPlotBuffer(const SwPvfStreamParams* params, NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create PVF plot denied."))
        return nullptr;
    // Null parameters and an unknown band both end as a null entry, so one refusal covers them;
    // the log line then shows NO_BAND for null parameters.
    kestor::BandMapEntry* entry = params != nullptr ? bandList_->find(params->bandId) : nullptr;
    if (entry == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Invalid bandId %d, request to create PVF plot denied.",
                  params != nullptr ? params->bandId : kestor::NO_BAND);
        return nullptr;
    }
    kestor::SwPlotBufferImpl* impl = swStreams_->find(*params);
    if (impl == nullptr) {
        // The caller's callback is not passed here, because the stream may serve several callers.
        // It goes to the decorator below.
        impl = new kestor::SwPlotBufferImpl(statusCallback_.get(), entry->protocolBand, *params, sweepLinks_.get());
        // Checked before the stream is added to the cache, so that a later request cannot find one
        // that failed to open.
        if (impl->status() == kestor::STREAM_NOT_OPEN) {
            kestorLog(kestor::LOG_LEVEL_ERROR, "Failure opening PVF stream.");
            impl->close();
            return nullptr;
        }
        swStreams_->add(impl);
    }
    auto* buffer = new kestor::ListedSwPlotBuffer(
        new kestor::SwPlotBufferDecorator(impl, swStreams_.get(), callback, sweepLinks_.get()));
    buffers_.add(buffer);
    return buffer;
}

// Allows one PvT stream at a time, tracked by pvtOpen_. The limit is tested before the parameters,
// so while a stream is open even a request with a bad band gets the limit message.
SwPvtPlotBuffer* KestorImpl::openSwPvtPlotBuffer(const SwPvtStreamParams* params, NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create PVT plot denied."))
        return nullptr;
    if (pvtOpen_.load()) {
        if (callback != nullptr) {
            // The fields are filled in before notify, which takes no arguments: the listener reads
            // the reason from the callback object itself.
            callback->type = kestor::NOTIFY_ERROR;
            callback->setMsg(PVT_LIMIT_TEXT);
            callback->code = 0;
            callback->notify();
        }
        return nullptr;
    }
    kestor::BandMapEntry* entry = params != nullptr ? bandList_->find(params->bandId) : nullptr;
    if (entry == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Invalid bandId %d, request to create PVT plot denied.",
                  params != nullptr ? params->bandId : kestor::NO_BAND);
        return nullptr;
    }
    auto* impl = new kestor::SwPvtPlotBufferImpl(*params, entry->protocolBand, statusCallback_.get(), callback,
                                                 sweepLinks_.get());
    if (impl->status() == kestor::STREAM_NOT_OPEN) {
        kestorLog(kestor::LOG_LEVEL_ERROR, "Failure creating PVT plot");
        impl->close();
        return nullptr;
    }
    // Set only once the stream has opened, so a failed attempt leaves the slot free.
    // stopMonitoring clears it, and openSoftwareStreamCount counts it as one stream.
    pvtOpen_.store(true);
    auto* buffer = new kestor::ListedSwPvtPlotBuffer(impl, sweepLinks_.get());
    buffers_.add(buffer);
    return buffer;
}

// The buffer gets a plain pointer to the request the session owns. stopMonitoring therefore
// disables the listed buffers before it resets interferers_.
InterfererBuffer* KestorImpl::openInterfererBuffer(NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create interferer stream denied."))
        return nullptr;
    if (interferers_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "No interferer request, request to create interferer stream denied.");
        return nullptr;
    }
    auto* buffer = new kestor::ListedInterfererBuffer(new kestor::InterfererBufferImpl(interferers_.get(), callback));
    buffers_.add(buffer);
    return buffer;
}

ChannelSummaryBuffer* KestorImpl::openChannelSummaryBuffer(NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create channel summary buffer denied."))
        return nullptr;
    // The cache lives from startMonitoring to stopMonitoring, and the buffer borrows it in the
    // same way as the interferer buffer borrows its request.
    if (channelSummary_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "channelSummaryCache_ not initialized.");
        return nullptr;
    }
    auto* buffer = new kestor::ListedChannelSummaryBuffer(
        new kestor::ChannelSummaryBufferImpl(callback, channelSummary_.get()));
    buffers_.add(buffer);
    return buffer;
}

// Unlike the interferer and BSS buffers, this one does not read a request shared by the session:
// it is built directly on the protocol session, so its own status has to be checked before it is
// listed.
DeviceFinderBuffer* KestorImpl::openDeviceFinderBuffer(DeviceFinderCallback* callback, kestor::DeviceType type,
                                                       std::int64_t instanceId) {
    if (refusedBelowMonitoring("No bands monitored, request to create device finder stream denied."))
        return nullptr;
    auto* impl = new kestor::DeviceFinderBufferImpl(type, instanceId, sarn_, statusCallback_.get(), callback);
    if (impl->status() == kestor::STREAM_NOT_OPEN) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Unable to open the device finder stream.");
        impl->close();
        return nullptr;
    }
    auto* buffer = new kestor::ListedDeviceFinderBuffer(impl);
    buffers_.add(buffer);
    return buffer;
}

// wifi_ stays null when startMonitoring finds Wi-Fi unsupported. The flag is swapped in one step,
// so if several calls are refused at once just one of them logs; startMonitoring clears it again.
BssBuffer* KestorImpl::openBssBuffer(NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create Bss stream denied."))
        return nullptr;
    if (wifi_ == nullptr) {
        // Once per monitoring start: the device tally asks again every time it runs.
        if (!bssRefusalLogged_.exchange(true))
            kestorLog(kestor::LOG_LEVEL_WARNING, "No Wi-Fi band monitored, request to create Bss stream denied.");
        return nullptr;
    }
    auto* impl = new kestor::BssBufferImpl(wifi_.get(), callback);
    auto* buffer = new kestor::ListedBssBuffer(impl, impl);
    buffers_.add(buffer);
    return buffer;
}

// Has no check of the session status: deviceStats_ itself is the gate, since startMonitoring
// creates it and stopMonitoring resets it.
DeviceStatsBuffer* KestorImpl::openDeviceStatsBuffer(int channel, int category, int intervalSeconds,
                                                     int spanSeconds, int statKind, NotificationCallback* callback) {
    if (deviceStats_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "No device statistics, request to create device statistics buffer denied.");
        return nullptr;
    }
    auto* buffer = new kestor::ListedDeviceStatsBuffer(new kestor::DeviceStatsBufferImpl(
        this, deviceStats_.get(), channel, category, intervalSeconds, spanSeconds, statKind, callback));
    buffers_.add(buffer);
    return buffer;
}

DelaySpreadBuffer* KestorImpl::openDelaySpreadBuffer(unsigned deviceId, NotificationCallback* callback) {
    if (refusedBelowMonitoring("No bands monitored, request to create delay spread buffer denied."))
        return nullptr;
    if (wifi_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "No Wi-Fi band monitored, request to create delay spread buffer denied.");
        return nullptr;
    }
    // The lambda captures this plain pointer rather than the session, so it must not run after
    // wifi_ is reset. Disabling the listed buffers first in stopMonitoring keeps that order.
    kestor::Wifi802RequestImpl* wifi = wifi_.get();
    auto* impl = new kestor::DelaySpreadBufferImpl(deviceId, callback,
                                                   [wifi](NotificationCallback* listener) { wifi->removeListener(listener); });
    // The buffer is itself the listener, so it can be subscribed only after it has been
    // constructed.
    wifi->addListener(impl);
    auto* buffer = new kestor::ListedDelaySpreadBuffer(impl);
    buffers_.add(buffer);
    return buffer;
}

// Needs a sensor but no monitored bands, so the interferer pointer given to the lookup may be
// null. Both the parameters and the callback are required, and their absence is refused without a
// log line.
MapManagerObject* KestorImpl::openMapManager(const MapManagerParams* params, MapManagerCallback* callback) {
    if (params == nullptr || callback == nullptr)
        return nullptr;
    if (sarn_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "No sensor, request to create map manager denied.");
        return nullptr;
    }
    // The object writes the size it rounded to back into its parameters: the caller's stay.
    MapManagerParams copy = *params;
    auto lookup = std::make_unique<kestor::InterfererRequestLookup>(interferers_.get());
    kestor::MapManagerObjectImpl* impl = kestor::MapManagerObjectImpl::open(&copy, callback, sarn_, lookup.get());
    if (impl == nullptr)
        return nullptr;
    // The object was opened with a plain pointer to the lookup, so ownership moves into the
    // wrapper to keep the two together. When open fails, the unique_ptr frees the lookup on
    // return.
    auto* buffer = new kestor::ListedMapManager(impl, std::move(lookup));
    buffers_.add(buffer);
    return buffer;
}
