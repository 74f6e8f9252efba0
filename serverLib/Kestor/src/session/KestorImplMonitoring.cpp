// Monitoring start and stop: the per-band streams, the event requests, the caches, the
// channels' duty-cycle buffers and the periodic tasks, opened and closed in a fixed order.

#include "session/KestorImpl.h"

#include "bands/BandList.h"
#include "caches/ChannelSummaryCache.h"
#include "caches/DeviceStatsCache.h"
#include "caches/DeviceTallyTask.h"
#include "dutycycle/AggregationTask.h"
#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "events/EventSessionLinks.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "playback/PlaybackController.h"
#include "session/MonitoringLinks.h"
#include "session/tasks/MaintenanceThread.h"
#include "session/tasks/TaskList.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"
#include "sweeps/HardwareFftRequestImpl.h"
#include "sweeps/SwStreamBufferCache.h"

#include <Sarn/SarnRecords.h>

#include <array>

using kestor::LibStatus;

namespace {

// FFT types are 0 to 4.
constexpr int MAX_FFT_TYPE = 4;
// The channels' duty-cycle buffers feed the summary the last point's value.
constexpr int CHANNEL_BUFFER_STAT_KIND = 3;

// The session's channels as one map, owned by the request it is given to.
ChannelMap everyChannel(const KestorImpl& session) {
    ChannelMap* built = session.channelMapForBand(nullptr);
    // Copied before the release, after which the built map may no longer be there.
    ChannelMap copy(*built);
    built->release();
    return copy;
}

}  // namespace

// Swaps the monitored set in two steps: setUpBands ends the old set and sets up the new one,
// startMonitoring opens the streams on it. False can also mean a partial start, with the bands set
// up but some streams not open.
bool KestorImpl::monitorBands(const kestor::RfRange* ranges, int count) {
    // A set already monitored (4 after a partial start, or 5) is replaced.
    const bool allowed =
        status_.get() == LibStatus::BANDS_MONITORED || status_.canChangeTo(LibStatus::BANDS_MONITORED);
    if (!allowed || bandList_ == nullptr)
        return false;
    // A new set would delete the streams the recorder writes from.
    if (recorder_ != nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Recording in progress, request to monitor bands denied.");
        return false;
    }
    // With no band set up there is nothing to start, and the previous set has already been stopped
    // by then.
    if (setUpBands(ranges, count) == 0)
        return false;
    return startMonitoring();
}

// Returns how many bands are monitored. With none, the status is not raised, so the factories that
// need monitoring keep refusing.
int KestorImpl::setUpBands(const kestor::RfRange* ranges, int count) {
    if (bandList_ == nullptr)
        return 0;
    if (status_.get() >= LibStatus::BANDS_MONITORED) {
        // The streams were built on the bands' protocol objects, so they are closed before the
        // bands cease.
        stopMonitoring();
        bandList_->ceaseAll();
        // From 5 the table refuses 3: step down through 4.
        status_.changeTo(LibStatus::BANDS_MONITORED);
        status_.changeTo(LibStatus::SENSOR_STARTED);
    }
    const int monitored = bandList_->setUp(ranges, count, antenna_, master_ != 1);
    if (monitored > 0)
        status_.changeTo(LibStatus::BANDS_MONITORED);
    return monitored;
}

// Opens things in dependency order: requests, then the caches, then the duty-cycle streams and the
// channel buffers that feed the summary, and the tasks last. A failure of the FFT or duty-cycle
// streams does not end the start; the rest still opens, but no tasks run and the result is false.
bool KestorImpl::startMonitoring() {
    if (status_.get() == LibStatus::RESET) {
        kestorLog(kestor::LOG_LEVEL_ERROR, "Failure opening sensor.");
        sessionStart_ = std::time(nullptr);
        return false;
    }
    bssRefusalLogged_.store(false);
    bool result = openHardwareFftRequests();
    if (!result)
        kestorLog(kestor::LOG_LEVEL_WARNING, "Error opening HW FFT streams.");
    interferers_ = std::make_unique<kestor::InterfererRequestImpl>(*eventLinks_, sarn_, statusCallback_.get(),
                                                                   everyChannel(*this));
    if (isWifiSupported())
        wifi_ = std::make_unique<kestor::Wifi802RequestImpl>(*eventLinks_, sarn_, statusCallback_.get(),
                                                             everyChannel(*this));
    deviceStats_ = std::make_unique<kestor::DeviceStatsCache>(this, kestor::DeviceStatsCache::DAY_SECONDS);
    // Gets the address of the channel buffer map while that is still empty;
    // openChannelDutyCycleBuffers fills it later. The cache must exist by then, because each
    // channel's notification is given a pointer to it.
    channelSummary_ = std::make_unique<kestor::ChannelSummaryCache>(&channelSmcBuffers_, this);
    // Restored from the recording in play-back.
    if (playback_ != nullptr) {
        playback_->addCache(deviceStats_.get());
        playback_->addCache(channelSummary_.get());
    }
    if (!openDutyCycleRequests()) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Error opening SMC AQ streams.");
        result = false;
    } else {
        openChannelDutyCycleBuffers();
    }
    if (result)
        startTasks();
    sessionStart_ = std::time(nullptr);
    return result;
}

// Band in the high half, type in the low half: band 2 with type 3 gives 131072 + 3 = 131075. Keys
// stay distinct as long as the band id fits in 16 bits.
std::uint32_t KestorImpl::fftRequestKey(int bandId, int fftType) {
    return (static_cast<std::uint32_t>(bandId) << 16) | static_cast<std::uint32_t>(fftType);
}

kestor::HardwareFftRequestImpl* KestorImpl::hardwareFftRequest(int bandId, int fftType) const {
    // A type beyond the session's five would reach into another band's keys.
    if (fftType < 0 || fftType > MAX_FFT_TYPE)
        return nullptr;
    const auto found = fftRequests_.find(fftRequestKey(bandId, fftType));
    return found != fftRequests_.end() ? found->second.get() : nullptr;
}

bool KestorImpl::openHardwareFftRequests() {
    if (!status_.canChangeTo(LibStatus::FFT_REQUESTED))
        return false;
    const bool highDefinition = hdRtfft_ && isHdRtfftSupported();
    // Type 1 is in both sets; high definition replaces 0 and 2 with 3 and 4.
    const std::array<int, 3> types = highDefinition ? std::array<int, 3>{1, 3, 4} : std::array<int, 3>{1, 0, 2};
    for (const auto& [bandId, entry] : bandList_->entries())
        for (const int type : types)
            fftRequests_[fftRequestKey(bandId, type)] = std::make_unique<kestor::HardwareFftRequestImpl>(
                bandId, entry->protocolBand, statusCallback_.get(), type);
    // Two bands must give 6 entries. Entries left from an earlier start, or two keys that
    // coincide, would break the count, which is why stopMonitoring clears the map.
    if (fftRequests_.size() != bandList_->entries().size() * types.size())
        return false;
    status_.changeTo(LibStatus::FFT_REQUESTED);
    return true;
}

// One open band is enough for success; a band that fails is logged and passed over.
bool KestorImpl::openDutyCycleRequests() {
    bool anyOpen = false;
    for (const auto& [bandId, entry] : bandList_->entries()) {
        ::MonitoredBand* band = entry->protocolBand;
        const int rate = band != nullptr ? kestor::SmcAqRequestImpl::sampleIntervalOf(*band) : 0;
        auto request = std::make_unique<kestor::SmcAqRequestImpl>(this, bandId, band, entry->channels, rate,
                                                                  statusCallback_.get());
        // The request is still held by the unique_ptr here, so moving on to the next band frees
        // it.
        if (request->channelStatus(0) == kestor::STREAM_NOT_OPEN) {
            kestorLog(kestor::LOG_LEVEL_WARNING, "Unable to open stream on band %d", -bandId);
            continue;
        }
        // From here the band entry holds the request as a plain pointer, and stopMonitoring
        // deletes it.
        entry->dutyCycleRequest = request.release();
        auto notification = std::make_unique<kestor::BandDutyCycleNotification>();
        entry->dutyCycleRequest->addListener(notification.get());
        // Stored with its request so that stopMonitoring can unsubscribe it. Moving the unique_ptr
        // leaves the notification at the address already registered.
        bandNotifications_.emplace_back(entry->dutyCycleRequest, std::move(notification));
        entry->aggregates = new kestor::SmcAqAggregates(this, bandId, entry->dutyCycleRequest,
                                                        kestor::SMC_AGGREGATES_INTERVAL);
        if (playback_ != nullptr)
            playback_->addCache(entry->aggregates);
        anyOpen = true;
    }
    return anyOpen;
}

void KestorImpl::openChannelDutyCycleBuffers() {
    // Sized by the count, then cut to the number really copied. The max with 0 keeps a negative
    // result from turning into a huge size.
    std::vector<Channel> channels(static_cast<std::size_t>(std::max(0, getMonitoredChannelCount())));
    channels.resize(static_cast<std::size_t>(std::max(0, cpyMonitoredChannels(channels.data(),
                                                                               static_cast<int>(channels.size())))));
    for (const Channel& channel : channels) {
        auto notification = std::make_unique<kestor::ChannelSummarySmcNotification>(
            channel.id, channel.centerFrequency(), channelSummary_.get());
        // A span of 0 is under the 14400 limit, so these buffers read the band's request and not
        // its aggregates.
        SmcPlotBuffer* buffer = openSmcPlotBuffer(channel.id, 0, CHANNEL_BUFFER_STAT_KIND, notification.get());
        // Kept for the whole of monitoring, because the source holds a plain pointer to it as
        // listener.
        channelNotifications_.push_back(std::move(notification));
        if (buffer != nullptr)
            channelSmcBuffers_[channel.id] = buffer;
    }
    // The summary reads the map on the delivery thread from the first armed notification on.
    for (const auto& notification : channelNotifications_)
        notification->arm();
}

// The same task list is run either by the play-back controller or by the maintenance thread, never
// both.
void KestorImpl::startTasks() {
    tasks_ = std::make_unique<kestor::TaskList>();
    tasks_->add(new kestor::AggregationTask(getCurrentTime(), bandList_->entries()));
    // Runs on the maintenance thread; the band list does not change while the task lives.
    tasks_->add(new kestor::DeviceTallyTask(this, deviceStats_.get(),
                                            [this](int channel) { return bandIdOfChannel(channel); }));
    // In play-back the controller runs the tasks on the recording's clock.
    if (playback_ != nullptr) {
        playback_->setTaskList(tasks_.get());
        return;
    }
    maintenance_ = std::make_unique<kestor::MaintenanceThread>(maintenancePeriod_);
    // Without its thread the task list simply stays idle; monitoring still counts as started and
    // maintenanceRunning reports false.
    if (!maintenance_->start(tasks_.get()))
        maintenance_.reset();
}

bool KestorImpl::maintenanceRunning() const { return maintenance_ != nullptr && maintenance_->running(); }

// Takes down what startMonitoring built, users before the things they use. The null checks let it
// run after a partial start or when nothing was started.
void KestorImpl::stopMonitoring() {
    endPreRecordBuffer();
    if (maintenance_ != nullptr) {
        // The thread runs tasks from the list, so it has to end before the list is destroyed.
        maintenance_->stop();
        maintenance_.reset();
    }
    if (tasks_ != nullptr && playback_ != nullptr)
        playback_->setTaskList(nullptr);
    tasks_.reset();
    // Every buffer handed out lets go of the sources before any of them goes.
    buffers_.disableAll();
    pvtOpen_.store(false);
    for (auto& [key, request] : fftRequests_)
        request->closeStream();
    fftRequests_.clear();
    // Unsubscribed while the requests still exist; they are deleted in the band loop below.
    for (const auto& [request, notification] : bandNotifications_)
        request->removeListener(notification.get());
    bandNotifications_.clear();
    // Closes the channels' duty-cycle buffers and the summary's own buffers too.
    if (channelSummary_ != nullptr && playback_ != nullptr)
        playback_->removeCache(channelSummary_.get());
    channelSummary_.reset();
    // Cleared after the summary, which holds this map's address.
    channelSmcBuffers_.clear();
    channelNotifications_.clear();
    if (bandList_ != nullptr) {
        for (const auto& [bandId, entry] : bandList_->entries()) {
            if (entry->dutyCycleRequest != nullptr)
                entry->dutyCycleRequest->closeStream();
            if (entry->aggregates != nullptr && playback_ != nullptr)
                playback_->removeCache(entry->aggregates);
            // The aggregates were built on the request, so they go first. Both pointers are then
            // nulled because openSmcPlotBuffer tests them.
            delete entry->aggregates;
            entry->aggregates = nullptr;
            delete entry->dutyCycleRequest;
            entry->dutyCycleRequest = nullptr;
        }
    }
    if (interferers_ != nullptr)
        interferers_->closeStream();
    interferers_.reset();
    if (wifi_ != nullptr)
        wifi_->closeStream();
    wifi_.reset();
    if (deviceStats_ != nullptr && playback_ != nullptr)
        playback_->removeCache(deviceStats_.get());
    deviceStats_.reset();
    sessionStart_ = 0;
}

// The PvT stream is not kept in swStreams_, so the flag adds it: 2 subscriptions and an open PvT
// stream give 3.
int KestorImpl::openSoftwareStreamCount() {
    return swStreams_->subscriptionCount() + (pvtOpen_.load() ? 1 : 0);
}

namespace kestor {

// Gives the sweep streams the session's clock, which follows the recording's position in
// play-back.
time32 SessionSweepLinks::currentTime() { return session_.getCurrentTime(); }

int SessionSweepLinks::openSoftwareStreamCount() { return session_.openSoftwareStreamCount(); }

void SessionSweepLinks::pvtStreamClosed() { session_.pvtStreamClosed(); }

}  // namespace kestor
