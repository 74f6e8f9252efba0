#pragma once
// The session interface the console holds. Sessions are made and ended by the library's entry
// points only; texts are UTF-16; an array with max is the caller's array and its capacity,
// and the count copied is the result.

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDataSets.h>
#include <Kestor/KestorDevices.h>
#include <Kestor/KestorParams.h>
#include <Kestor/KestorRanges.h>
#include <Kestor/KestorSensorRecords.h>
#include <Kestor/KestorSweeps.h>
#include <Kestor/KestorTypes.h>

#include <cstdint>

class SnapshotBufferReqHandler;

class KESTOR_EXPORT Kestor {
public:
    virtual kestor::SensorStatus* getSensorStatus() = 0;
    virtual int getStatus() = 0;
    virtual int getNetworkCategory(std::uint64_t networkId) = 0;
    // configFiles: null-ended list of paths, or null.
    virtual int startRecording(const char16_t* path, const char16_t* settingsFile, int stopMode, int stopLimit,
                               std::uint64_t headerTag, const char16_t* const* configFiles) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stopRecording() = 0;
    virtual void seek(int seconds) = 0;
    virtual bool getCaptureInfo(CaptureInfo* out) = 0;
    virtual kestor::time32 getCurrentTime() = 0;
    virtual int getNextEventTime() = 0;
    virtual int getPrevEventTime() = 0;
    virtual kestor::time32 getStartTime() = 0;
    virtual bool saveReplayAs(const char16_t* path) = 0;
    virtual bool hasNextEvent() = 0;
    virtual bool hasPrevEvent() = 0;
    virtual int getSensorBandCount() = 0;
    virtual int cpySensorBands(kestor::RfRange* out, int max) = 0;
    virtual bool monitorBands(const kestor::RfRange* ranges, int count) = 0;
    virtual int getMonitoredBandCount() = 0;
    virtual int cpyMonitoredBands(kestor::MonitoredBand* out, int max) = 0;
    virtual void ceaseMonitoring(int bandId) = 0;
    virtual kestor::MonitoredBand* getMonitoredBand(int bandId) = 0;
    virtual bool getBandResBw(int bandId, std::uint64_t* out) = 0;
    virtual bool getRadioRateHz(int bandId, std::uint64_t* out) = 0;
    virtual int getRadioRate() = 0;
    virtual bool isWifiSupported() = 0;
    virtual bool hasWifiNic() = 0;
    virtual int cpyMonitoredChannels(Channel* out, int max) = 0;
    virtual int getMonitoredChannelCount() = 0;
    virtual int cpyBandChannels(int bandId, Channel* out, int max) = 0;
    virtual int getBandChannelCount(int bandId) = 0;
    virtual void addChannel(int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name) = 0;
    // address: none for the local sensor. holder: in and out, the name of the sensor's holder.
    virtual int startSensor(bool* isMaster, const char16_t* address, char16_t** holder) = 0;
    virtual void stopSensor() = 0;
    virtual bool startFifo(int intervalSeconds) = 0;
    virtual void enableHdRtfft(bool on) = 0;
    virtual int getFifoTime() = 0;
    virtual SmcPlotBuffer* openSmcPlotBuffer(int channel, std::int64_t spanSeconds, int statKind,
                                             NotificationCallback* callback) = 0;
    virtual RtFftPlotBuffer* openRtFftPlotBuffer(int bandId, std::int64_t startHz, std::int64_t stopHz, int fftType,
                                                 NotificationCallback* callback) = 0;
    virtual SwPlotBuffer* openSwPlotBuffer(const SwPvfStreamParams* params, NotificationCallback* callback) = 0;
    virtual SwPvtPlotBuffer* openSwPvtPlotBuffer(const SwPvtStreamParams* params, NotificationCallback* callback) = 0;
    virtual InterfererBuffer* openInterfererBuffer(NotificationCallback* callback) = 0;
    virtual int cpyClassifiers(kestor::Classifier* out, int max) = 0;
    virtual kestor::Classifier* getClassifier(int classifierId) = 0;
    virtual int getClassifierCount() = 0;
    virtual int getDeviceCategoryCount() = 0;
    virtual int cpyDeviceCategories(kestor::DeviceCategory* out, int max) = 0;
    virtual const char16_t* getDeviceCategoryName(int categoryId) = 0;
    virtual kestor::DeviceCategory* findDeviceCategory(int kind) = 0;
    virtual ChannelSummaryBuffer* openChannelSummaryBuffer(NotificationCallback* callback) = 0;
    virtual DeviceFinderBuffer* openDeviceFinderBuffer(DeviceFinderCallback* callback, kestor::DeviceType type,
                                                       std::int64_t instanceId) = 0;
    virtual BssBuffer* openBssBuffer(NotificationCallback* callback) = 0;
    virtual DeviceStatsBuffer* openDeviceStatsBuffer(int channel, int category, int intervalSeconds,
                                                     int spanSeconds, int statKind,
                                                     NotificationCallback* callback) = 0;
    virtual bool setAntenna(int antenna) = 0;
    virtual AboutSensorInfo* getSensorInfo() = 0;
    virtual int cpyClassifierLabels(int classifierId, char16_t (*labels)[32], int max) = 0;
    virtual SnapshotBufferReqHandler* startSnapshotBuffers(const SnapshotBufferParams* params,
                                                           NotificationCallback* callback) = 0;
    virtual void stopSnapshotBuffers(bool deleteArchive) = 0;
    virtual DelaySpreadBuffer* openDelaySpreadBuffer(unsigned deviceId, NotificationCallback* callback) = 0;
    virtual MapManagerObject* openMapManager(const MapManagerParams* params, MapManagerCallback* callback) = 0;
    virtual void setNetworkCategories(const NetworkCategory* categories, int count) = 0;
    virtual void addNetworkCategories(const NetworkCategory* categories, int count) = 0;
    virtual void setUnknownNetworkMode(bool on) = 0;
    // The archive of the snapshot capture started last, running or ended, until
    // stopSnapshotBuffers: its path copied, terminated; 0 without one or when it does not fit.
    virtual int cpySnapshotArchive(char16_t* out, int max) = 0;
    // The system error number that kept the last startRecording from creating its recording
    // or one of its stream files (a folder gone, a name too long, a read-only file system); 0
    // after a start that succeeded or failed for another reason.
    virtual int getRecordingStartError() = 0;
    // The system error number that kept the last saveReplayAs from keeping the replay under its
    // name (ENOSPC, EACCES, ENOENT, ...); 0 after a save that succeeded. The replay itself is
    // still there and plays on.
    virtual int getReplaySaveError() = 0;

    // The protocol version in use carries high-definition real-time FFT streams.
    bool isHdRtfftSupported();

protected:
    Kestor() = default;
    Kestor(const Kestor&) = default;
    Kestor& operator=(const Kestor&) = default;
    // No virtual destructor: a session is ended with the library's shutdown entry point.
    ~Kestor() = default;
};

// The library's entry points. initKestor: the live session (no file) or a play-back session
// on the recording; an existing live session is kept and only given the new callback when no
// file is named. shutdownKestor: ends the live or the replay session; any other pointer is
// ignored. enterReplay: an instant-replay session from the live session's pre-record buffer,
// or null. configFiles: null-ended list of paths, or null.
KESTOR_EXPORT Kestor* initKestor(NotificationCallback* callback, const char16_t* playbackFile);
KESTOR_EXPORT void shutdownKestor(Kestor* session);
KESTOR_EXPORT Kestor* enterReplay(NotificationCallback* callback, const char16_t* settingsFile, std::uint64_t headerTag,
                                  const char16_t* const* configFiles);
