/*
 * Provides a session without a sensor, for testing code that needs little more than a status and a
 * time. A test stores values in the two atomic members, and getStatus and getCurrentTime hand them
 * out. The other methods are inert: they return null, zero or false, or do nothing, and they keep
 * none of their arguments. Seen is a plain record in which a test can hold what a notification
 * brought.
 */
#pragma once
// A session that answers only what the support pieces ask of it: its status and its clock.

#include <Kestor/Kestor.h>

#include <atomic>

namespace kestortest {

// Because the methods are marked override, a changed signature in Kestor stops the build here
// instead of leaving an unused method behind.
class FakeSession : public Kestor {
public:
    virtual ~FakeSession() = default;

    // Atomic, so that a test may change the value while the code under test reads it on another
    // thread. It is 2 until a test stores something else.
    std::atomic<int> status{2};
    // Time stands still until a test stores a new value; nothing in this class advances it.
    std::atomic<kestor::time32> now{0};

    int getStatus() override { return status; }
    kestor::time32 getCurrentTime() override { return now; }

    kestor::SensorStatus* getSensorStatus() override { return nullptr; }
    int getNetworkCategory(std::uint64_t) override { return 0; }
    int startRecording(const char16_t*, const char16_t*, int, int, std::uint64_t, const char16_t* const*) override {
        return 0;
    }
    // The replay controls have no effect on the clock: after play() or seek() the value of now is
    // the same as before.
    void play() override {}
    void pause() override {}
    void stopRecording() override {}
    void seek(int) override {}
    bool getCaptureInfo(CaptureInfo*) override { return false; }
    int getNextEventTime() override { return 0; }
    int getPrevEventTime() override { return 0; }
    kestor::time32 getStartTime() override { return 0; }
    bool saveReplayAs(const char16_t*) override { return false; }
    bool hasNextEvent() override { return false; }
    bool hasPrevEvent() override { return false; }
    int getSensorBandCount() override { return 0; }
    // The cpy methods report zero entries and leave the caller's array as it was, which agrees
    // with the counts of 0.
    int cpySensorBands(kestor::RfRange*, int) override { return 0; }
    bool monitorBands(const kestor::RfRange*, int) override { return false; }
    int getMonitoredBandCount() override { return 0; }
    int cpyMonitoredBands(kestor::MonitoredBand*, int) override { return 0; }
    void ceaseMonitoring(int) override {}
    kestor::MonitoredBand* getMonitoredBand(int) override { return nullptr; }
    // On false the output value is not written, so a caller must not read it.
    bool getBandResBw(int, std::uint64_t*) override { return false; }
    bool getRadioRateHz(int, std::uint64_t*) override { return false; }
    int getRadioRate() override { return 0; }
    bool isWifiSupported() override { return false; }
    bool hasWifiNic() override { return false; }
    int cpyMonitoredChannels(Channel*, int) override { return 0; }
    int getMonitoredChannelCount() override { return 0; }
    int cpyBandChannels(int, Channel*, int) override { return 0; }
    int getBandChannelCount(int) override { return 0; }
    // The channel is dropped, and getMonitoredChannelCount stays at 0 afterwards.
    void addChannel(int, std::int64_t, std::int64_t, const char16_t*) override {}
    // Returns 0 without touching the bool or the text pointer, so a caller has to set both
    // beforehand if it reads them later.
    int startSensor(bool*, const char16_t*, char16_t**) override { return 0; }
    void stopSensor() override {}
    bool startFifo(int) override { return false; }
    void enableHdRtfft(bool) override {}
    int getFifoTime() override { return 0; }
    // The open methods give no buffer, and the callback is neither kept nor called. A test that
    // needs notifications has to make them itself.
    SmcPlotBuffer* openSmcPlotBuffer(int, std::int64_t, int, NotificationCallback*) override { return nullptr; }
    RtFftPlotBuffer* openRtFftPlotBuffer(int, std::int64_t, std::int64_t, int, NotificationCallback*) override {
        return nullptr;
    }
    SwPlotBuffer* openSwPlotBuffer(const SwPvfStreamParams*, NotificationCallback*) override { return nullptr; }
    SwPvtPlotBuffer* openSwPvtPlotBuffer(const SwPvtStreamParams*, NotificationCallback*) override { return nullptr; }
    InterfererBuffer* openInterfererBuffer(NotificationCallback*) override { return nullptr; }
    int cpyClassifiers(kestor::Classifier*, int) override { return 0; }
    kestor::Classifier* getClassifier(int) override { return nullptr; }
    int getClassifierCount() override { return 0; }
    int getDeviceCategoryCount() override { return 0; }
    int cpyDeviceCategories(kestor::DeviceCategory*, int) override { return 0; }
    const char16_t* getDeviceCategoryName(int) override { return nullptr; }
    kestor::DeviceCategory* findDeviceCategory(int) override { return nullptr; }
    ChannelSummaryBuffer* openChannelSummaryBuffer(NotificationCallback*) override { return nullptr; }
    DeviceFinderBuffer* openDeviceFinderBuffer(DeviceFinderCallback*, kestor::DeviceType, std::int64_t) override {
        return nullptr;
    }
    BssBuffer* openBssBuffer(NotificationCallback*) override { return nullptr; }
    DeviceStatsBuffer* openDeviceStatsBuffer(int, int, int, int, int, NotificationCallback*) override { return nullptr; }
    bool setAntenna(int) override { return false; }
    // The same answer a real session gives before its sensor is started.
    AboutSensorInfo* getSensorInfo() override { return nullptr; }
    int cpyClassifierLabels(int, char16_t (*)[32], int) override { return 0; }
    SnapshotBufferReqHandler* startSnapshotBuffers(const SnapshotBufferParams*, NotificationCallback*) override {
        return nullptr;
    }
    void stopSnapshotBuffers(bool) override {}
    DelaySpreadBuffer* openDelaySpreadBuffer(unsigned, NotificationCallback*) override { return nullptr; }
    MapManagerObject* openMapManager(const MapManagerParams*, MapManagerCallback*) override { return nullptr; }
    void setNetworkCategories(const NetworkCategory*, int) override {}
    void addNetworkCategories(const NetworkCategory*, int) override {}
    void setUnknownNetworkMode(bool) override {}
    // Writes nothing, not even a terminator, into the caller's buffer.
    int cpySnapshotArchive(char16_t*, int) override { return 0; }
    int getRecordingStartError() override { return 0; }
    int getReplaySaveError() override { return 0; }
};

// Remembers the fields it was given at each notify.
struct Seen {
    int type;
    std::uint32_t code;
    // A string of its own, so the text can still be checked after the notification is over.
    std::u16string msg;
    // Wide enough for a pointer converted to an integer as well as for a plain number.
    std::uintptr_t word1;
    std::uintptr_t word2;
};

}  // namespace kestortest
