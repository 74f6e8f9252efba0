#pragma once
// A session behind the Kestor interface: one protocol session (or, playing a recording, the
// play-back controller standing in for it), the status machine, the sensor's classifier and
// category tables, the bands and channels, and what monitoring adds on top.
//
// Made and freed only by the library's entry points (session/EntryPoints.cpp). Every slot runs
// on the console's GUI thread unless its comment says otherwise; the tables and the band list
// are not locked (readers on other threads must not overlap a start, stop or band set-up).

#include "session/BufferRegistry.h"
#include "session/LibStatus.h"
#include "support/CallbackLock.h"

#include <Kestor/Kestor.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestor {
class BandList;
class ChannelRegistry;
class SarnCallbackImpl;
class StatusCallback;
class SessionEventLinks;
class SessionSweepLinks;
class HardwareFftRequestImpl;
class InterfererRequestImpl;
class Wifi802RequestImpl;
class DeviceStatsCache;
class ChannelSummaryCache;
class ChannelSummarySmcNotification;
class SmcAqRequestImpl;
class SwStreamBufferCache;
class TaskList;
class MaintenanceThread;
// Built by the recording, play-back and pre-record work.
class PlaybackController;
class RecordController;
class FifoController;
}  // namespace kestor

class KestorImpl final : public Kestor {
public:
    // playbackFile: null for a live session. replay: an instant replay's session.
    KestorImpl(NotificationCallback* callback, const char16_t* playbackFile, bool replay);
    ~KestorImpl();
    KestorImpl(const KestorImpl&) = delete;
    KestorImpl& operator=(const KestorImpl&) = delete;

    // --- Entry-point support ---
    // Both forwarders take the new application callback (none detaches); once it returns,
    // the old one is never written or called again.
    void rebindCallbacks(NotificationCallback* callback);
    // Whether an instant replay can be written from this session (its pre-record buffer runs).
    bool hasPreRecordBuffer() const { return fifo_ != nullptr; }
    // Writes the replay recording from the pre-record buffer; its path, or empty.
    std::u16string writeReplay(const char16_t* settingsFile, std::uint64_t headerTag, const char16_t* const* configFiles);

    // --- Sensor, classifiers and categories ---
    kestor::SensorStatus* getSensorStatus() override;
    int getStatus() override;  // any thread
    int getNetworkCategory(std::uint64_t networkId) override;
    bool isWifiSupported() override;
    bool hasWifiNic() override;
    int startSensor(bool* isMaster, const char16_t* address, char16_t** holder) override;
    void stopSensor() override;
    void enableHdRtfft(bool on) override;
    int cpyClassifiers(kestor::Classifier* out, int max) override;
    kestor::Classifier* getClassifier(int classifierId) override;
    int getClassifierCount() override;
    int getDeviceCategoryCount() override;
    int cpyDeviceCategories(kestor::DeviceCategory* out, int max) override;
    const char16_t* getDeviceCategoryName(int categoryId) override;
    kestor::DeviceCategory* findDeviceCategory(int kind) override;
    int cpyClassifierLabels(int classifierId, char16_t (*labels)[32], int max) override;
    bool setAntenna(int antenna) override;
    AboutSensorInfo* getSensorInfo() override;
    void setNetworkCategories(const NetworkCategory* categories, int count) override;
    void addNetworkCategories(const NetworkCategory* categories, int count) override;
    void setUnknownNetworkMode(bool on) override;

    // --- Bands and channels ---
    int getSensorBandCount() override;
    int cpySensorBands(kestor::RfRange* out, int max) override;
    bool monitorBands(const kestor::RfRange* ranges, int count) override;
    int getMonitoredBandCount() override;
    int cpyMonitoredBands(kestor::MonitoredBand* out, int max) override;
    void ceaseMonitoring(int bandId) override;
    kestor::MonitoredBand* getMonitoredBand(int bandId) override;
    bool getBandResBw(int bandId, std::uint64_t* out) override;
    bool getRadioRateHz(int bandId, std::uint64_t* out) override;
    int getRadioRate() override;
    int cpyMonitoredChannels(Channel* out, int max) override;
    int getMonitoredChannelCount() override;
    int cpyBandChannels(int bandId, Channel* out, int max) override;
    int getBandChannelCount(int bandId) override;
    void addChannel(int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name) override;

    // --- Recording and play-back (session/KestorImplRecording.cpp), pre-record buffer
    // (session/KestorImplFifo.cpp), snapshot capture (session/KestorImplCapture.cpp) ---
    int startRecording(const char16_t* path, const char16_t* settingsFile, int stopMode, int stopLimit,
                       std::uint64_t headerTag, const char16_t* const* configFiles) override;
    void play() override;
    void pause() override;
    void stopRecording() override;
    void seek(int seconds) override;
    bool getCaptureInfo(CaptureInfo* out) override;
    kestor::time32 getCurrentTime() override;
    int getNextEventTime() override;
    int getPrevEventTime() override;
    kestor::time32 getStartTime() override;
    bool saveReplayAs(const char16_t* path) override;
    bool hasNextEvent() override;
    bool hasPrevEvent() override;
    bool startFifo(int intervalSeconds) override;
    int getFifoTime() override;
    SnapshotBufferReqHandler* startSnapshotBuffers(const SnapshotBufferParams* params,
                                                   NotificationCallback* callback) override;
    void stopSnapshotBuffers(bool deleteArchive) override;
    int cpySnapshotArchive(char16_t* out, int max) override;
    int getRecordingStartError() override { return recordingStartError_; }
    int getReplaySaveError() override { return replaySaveError_; }

    // --- Stream factories (session/KestorImplFactories.cpp) ---
    SmcPlotBuffer* openSmcPlotBuffer(int channel, std::int64_t spanSeconds, int statKind,
                                     NotificationCallback* callback) override;
    RtFftPlotBuffer* openRtFftPlotBuffer(int bandId, std::int64_t startHz, std::int64_t stopHz, int fftType,
                                         NotificationCallback* callback) override;
    SwPlotBuffer* openSwPlotBuffer(const SwPvfStreamParams* params, NotificationCallback* callback) override;
    SwPvtPlotBuffer* openSwPvtPlotBuffer(const SwPvtStreamParams* params, NotificationCallback* callback) override;
    InterfererBuffer* openInterfererBuffer(NotificationCallback* callback) override;
    ChannelSummaryBuffer* openChannelSummaryBuffer(NotificationCallback* callback) override;
    DeviceFinderBuffer* openDeviceFinderBuffer(DeviceFinderCallback* callback, kestor::DeviceType type,
                                               std::int64_t instanceId) override;
    BssBuffer* openBssBuffer(NotificationCallback* callback) override;
    DeviceStatsBuffer* openDeviceStatsBuffer(int channel, int category, int intervalSeconds, int spanSeconds,
                                             int statKind, NotificationCallback* callback) override;
    DelaySpreadBuffer* openDelaySpreadBuffer(unsigned deviceId, NotificationCallback* callback) override;
    MapManagerObject* openMapManager(const MapManagerParams* params, MapManagerCallback* callback) override;

    // --- For the session's requests, caches and handlers ---
    kestor::LibStatus& libStatus() { return status_; }
    Sarn* protocolSession() const { return sarn_; }
    kestor::StatusCallback& statusForwarder() { return *statusCallback_; }
    bool isMaster() const { return master_ == 1; }
    bool isPlayback() const { return playback_ != nullptr; }
    bool hdRtfftEnabled() const { return hdRtfft_; }
    sarn::AntennaSelect antenna() const { return antenna_; }
    // Null while no sensor is started.
    kestor::BandList* bandList() const { return bandList_.get(); }
    const kestor::ChannelRegistry& channelRegistry() const { return *channelRegistry_; }
    // A band id, or -1000 (kestor::NO_BAND): see BandList::bandIdOfChannel.
    int bandIdOfChannel(int channel) const;
    // A new map the caller ends with release(); see ChannelRegistry::channelMapForBand.
    ChannelMap* channelMapForBand(const ::MonitoredBand* band) const;
    // Classifier template id to its category of the table's first part; built by startSensor,
    // unchanged until the next start (read by the interferer request on the delivery thread).
    const std::map<std::uint32_t, const kestor::DeviceCategory*>& classifierCategories() const {
        return classifierCategories_;
    }

    // monitorBands without its monitoring start: the bands and channels alone, for rigs that
    // open their own requests on them. The number of bands monitored.
    int setUpBands(const kestor::RfRange* ranges, int count);

    // --- Monitoring (session/KestorImplMonitoring.cpp); GUI thread unless said otherwise ---
    // Key of a hardware FFT request: band id shifted left by 16, OR'd with the FFT type.
    static std::uint32_t fftRequestKey(int bandId, int fftType);
    // Null when none is kept under the key.
    kestor::HardwareFftRequestImpl* hardwareFftRequest(int bandId, int fftType) const;
    std::size_t hardwareFftRequestCount() const { return fftRequests_.size(); }
    kestor::InterfererRequestImpl* interfererRequest() const { return interferers_.get(); }
    kestor::Wifi802RequestImpl* wifiRequest() const { return wifi_.get(); }
    kestor::ChannelSummaryCache* channelSummaryCache() const { return channelSummary_.get(); }
    kestor::DeviceStatsCache* deviceStatsCache() const { return deviceStats_.get(); }
    const std::map<int, SmcPlotBuffer*>& channelDutyCycleBuffers() const { return channelSmcBuffers_; }
    bool maintenanceRunning() const;
    bool hasTasks() const { return tasks_ != nullptr; }
    // The maintenance thread's period from the next monitoring start on (15 s unless set).
    void setMaintenancePeriod(std::chrono::milliseconds period) { maintenancePeriod_ = period; }
    // Buffers handed out and not yet closed; any thread.
    std::size_t openBufferCount() { return buffers_.size(); }
    // For the software sweeps' links (any thread): PvF subscriptions plus an open PvT stream.
    int openSoftwareStreamCount();
    void pvtStreamClosed() { pvtOpen_.store(false); }

private:
    bool buildClassifierTable();
    void buildCategoryTable();
    void buildClassifierCategoryMap();
    // What monitorBands opens after its band set-up and stopSensor closes before ceasing the
    // bands: streams, caches and tasks. Requests close their streams here, before any band.
    bool startMonitoring();
    void stopMonitoring();
    bool openHardwareFftRequests();
    bool openDutyCycleRequests();
    void openChannelDutyCycleBuffers();
    void startTasks();
    // The refusal of a factory below status 4: its line, and whether it refused.
    bool refusedBelowMonitoring(const char* line);
    // Ends a running recording so that its file is complete.
    void endRecording();
    // Stops the pre-record buffer and removes its snapshot files; before its streams go.
    void endPreRecordBuffer();

    kestor::LibStatus status_;
    kestor::CallbackLock callbackLock_;
    Sarn* sarn_ = nullptr;  // live: ours (shutdownSarn); play-back: the controller's part
    std::unique_ptr<kestor::SarnCallbackImpl> sarnCallback_;
    std::unique_ptr<kestor::StatusCallback> statusCallback_;
    kestor::PlaybackController* playback_ = nullptr;
    kestor::RecordController* recorder_ = nullptr;
    int recordingStartError_ = 0;  // getRecordingStartError
    int replaySaveError_ = 0;      // getReplaySaveError
    kestor::FifoController* fifo_ = nullptr;
    SnapshotBufferReqHandler* snapshotHandler_ = nullptr;  // until stopSnapshotBuffers or the end
    bool replay_ = false;
    std::int32_t master_ = 0;
    std::u16string holder_;  // the caller's holder text points here until stopSensor
    std::time_t sessionStart_ = 0;
    std::unique_ptr<kestor::BandList> bandList_;
    bool hdRtfft_ = false;
    std::mutex networkCategoryLock_;  // the map below: the 802.11 request reads it on the delivery thread
    std::map<std::uint64_t, int> networkCategories_;
    bool unknownNetworkMode_ = false;
    std::vector<kestor::Classifier> classifiers_;
    std::vector<kestor::DeviceCategory> categories_;
    int extraCategoryCount_ = 0;
    std::map<std::uint32_t, const kestor::DeviceCategory*> classifierCategories_;
    std::unique_ptr<kestor::SensorStatus> sensorStatus_;
    sarn::AntennaSelect antenna_ = sarn::DEFAULT_ANTENNA;
    std::unique_ptr<kestor::ChannelRegistry> channelRegistry_;

    // What monitoring start makes and monitoring stop frees (session/KestorImplMonitoring.cpp).
    std::unique_ptr<kestor::SessionEventLinks> eventLinks_;
    std::unique_ptr<kestor::SessionSweepLinks> sweepLinks_;
    std::map<std::uint32_t, std::unique_ptr<kestor::HardwareFftRequestImpl>> fftRequests_;
    // Each band's notification with the duty-cycle request it listens to.
    std::vector<std::pair<kestor::SmcAqRequestImpl*, std::unique_ptr<NotificationCallback>>> bandNotifications_;
    std::unique_ptr<kestor::InterfererRequestImpl> interferers_;
    std::unique_ptr<kestor::Wifi802RequestImpl> wifi_;
    std::unique_ptr<kestor::DeviceStatsCache> deviceStats_;
    std::unique_ptr<kestor::ChannelSummaryCache> channelSummary_;
    std::map<int, SmcPlotBuffer*> channelSmcBuffers_;  // closed by the channel summary cache
    std::vector<std::unique_ptr<kestor::ChannelSummarySmcNotification>> channelNotifications_;
    std::unique_ptr<kestor::SwStreamBufferCache> swStreams_;
    std::atomic<bool> pvtOpen_{false};
    std::atomic<bool> bssRefusalLogged_{false};
    std::unique_ptr<kestor::TaskList> tasks_;
    std::unique_ptr<kestor::MaintenanceThread> maintenance_;
    std::chrono::milliseconds maintenancePeriod_{15000};
    // Declared last, so destroyed first: what is still listed is disabled before any source goes.
    kestor::BufferRegistry buffers_;
};
