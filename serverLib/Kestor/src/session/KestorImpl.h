#pragma once
// A session behind the Kestor interface: one protocol session (or, playing a recording, the
// play-back controller standing in for it), the status machine, the sensor's classifier and
// category tables, the bands and channels, and what monitoring adds on top.
//
// Made and freed only by the library's entry points (session/EntryPoints.cpp). Every slot runs
// on the console's GUI thread unless its comment says otherwise; the tables and the band list
// are not locked (readers on other threads must not overlap a start, stop or band set-up).

#include "session/LibStatus.h"
#include "support/CallbackLock.h"

#include <Kestor/Kestor.h>
#include <Sarn/Sarn.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestor {
class BandList;
class ChannelRegistry;
class SarnCallbackImpl;
class StatusCallback;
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

    // --- Recording, play-back and capture (session/KestorImplPending.cpp until built) ---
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

    // --- Stream factories (session/KestorImplPending.cpp until built) ---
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

private:
    bool buildClassifierTable();
    void buildCategoryTable();
    void buildClassifierCategoryMap();
    // What monitorBands opens after its band set-up and stopSensor closes before ceasing the
    // bands: streams, caches and tasks. Requests close their streams here, before any band.
    bool startMonitoring();
    void stopMonitoring();
    // Ends a running recording so that its file is complete.
    void endRecording();

    kestor::LibStatus status_;
    kestor::CallbackLock callbackLock_;
    Sarn* sarn_ = nullptr;  // live: ours (shutdownSarn); play-back: the controller's part
    std::unique_ptr<kestor::SarnCallbackImpl> sarnCallback_;
    std::unique_ptr<kestor::StatusCallback> statusCallback_;
    kestor::PlaybackController* playback_ = nullptr;
    kestor::RecordController* recorder_ = nullptr;
    kestor::FifoController* fifo_ = nullptr;
    SnapshotBufferReqHandler* snapshotHandler_ = nullptr;  // until stopSnapshotBuffers or the end
    bool replay_ = false;
    std::int32_t master_ = 0;
    std::u16string holder_;  // the caller's holder text points here until stopSensor
    std::time_t sessionStart_ = 0;
    std::unique_ptr<kestor::BandList> bandList_;
    bool hdRtfft_ = false;
    std::map<std::uint64_t, int> networkCategories_;
    bool unknownNetworkMode_ = false;
    std::vector<kestor::Classifier> classifiers_;
    std::vector<kestor::DeviceCategory> categories_;
    int extraCategoryCount_ = 0;
    std::map<std::uint32_t, const kestor::DeviceCategory*> classifierCategories_;
    std::unique_ptr<kestor::SensorStatus> sensorStatus_;
    sarn::AntennaSelect antenna_ = sarn::DEFAULT_ANTENNA;
    std::unique_ptr<kestor::ChannelRegistry> channelRegistry_;
};
