/*
 * Mocks the session interface with gmock and keeps the state behind the default actions in one
 * public struct. A call runs the action a test gave it; otherwise the default installed by the
 * constructor reads or changes that struct. A test can therefore reach a state by filling the
 * struct or by making the session calls that lead there. Methods with no default action answer
 * with gmock's zero value: null for a pointer, 0 or false for the rest.
 */
#pragma once
// A session for console tests: a gmock of the session interface whose defaults behave like a
// small sensor. startSensor starts it (status 3); monitorBands echoes the ranges into the
// monitored bands (ids 0, -1, -2...; status 4); addChannel appends channels (ids 1, 2, 3...);
// the BSS and interferer buffers open empty (tests/common/FakeDeviceBuffers.h);
// capture information, Wi-Fi support and the current time come from `canned`. Tests change
// `canned` or override a method with EXPECT_CALL/ON_CALL. GUI-thread use only.

#include <Kestor/Kestor.h>

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testcommon {

// An EXPECT_CALL without an action of its own still runs the default, so a test can count calls to
// monitorBands, for example, and the bands are filled as usual.
class FakeKestor : public Kestor {
public:
    // The default actions themselves change monitoredBands, channels and status; the other fields
    // they only read, so those keep what the constructor or the test put there.
    struct Canned {
        std::vector<kestor::RfRange> sensorBands;  // the sensor's radio bands
        // Pointers from getMonitoredBand lead into this vector, so adding or removing bands here
        // can leave them dangling.
        std::vector<kestor::MonitoredBand> monitoredBands;
        // Channels belong to no band by id. They outlive ceaseMonitoring and monitorBands, and
        // show up again under a later band that covers their frequencies.
        std::vector<Channel> channels;
        // Goes to 3 when the sensor starts and 4 when bands are monitored, back to 3 when
        // ceaseMonitoring takes the last band, and to 2 on stopSensor.
        int status = 2;  // LibStatus: idle
        // Returned by startSensor as it is. 0 and 31 raise the status to at least 3; another value
        // leaves it unchanged.
        int startSensorResult = 0;
        // Copied to the caller's flag by startSensor whatever the start result is.
        bool isMaster = true;
        // When false, monitorBands returns false and keeps the bands it had.
        bool monitorBandsResult = true;
        bool wifiSupported = true;
        bool hasWifiNic = true;
        // When false, getCaptureInfo fails, but getCurrentTime and getStartTime still answer from
        // captureInfo.
        bool captureInfoAvailable = true;
        // Its sessionStartTime likewise answers getStartTime.
        CaptureInfo captureInfo;  // currentTime also answers getCurrentTime
        // Stored in each band as monitorBands creates it. A later change reaches new bands only,
        // because getBandResBw reads the band's own value.
        unsigned resolutionBwHz = 156250;
        // getClassifier answers these by template id, cpyClassifierLabels copies their labels
        // (at most the classifier's deviceLabelCount), getDeviceCategoryName and cpyDeviceCategories
        // name categories.
        std::vector<kestor::Classifier> classifiers;
        // The key is the template id. Labels are handed out only if `classifiers` also has an
        // entry with that id; otherwise the copy returns 0.
        std::map<std::uint32_t, std::vector<std::u16string>> classifierLabels;
        // Keys may be negative, but cpyDeviceCategories hands them out as unsigned: -1 arrives as
        // 4294967295. getDeviceCategoryName takes the signed id.
        std::map<int, std::u16string> categoryNames;
    };

    // A 2.4 GHz and a 5 GHz sensor band; the defaults above.
    FakeKestor();
    // Being virtual here, it allows deletion through a FakeKestor pointer, as with a NiceMock;
    // deletion through a pointer to the interface is not covered.
    virtual ~FakeKestor();  // the session interface has none: sessions end through the library
    // The default actions hold this object's address, so those of a copy would go on using the
    // original's `canned`.
    FakeKestor(const FakeKestor&) = delete;
    FakeKestor& operator=(const FakeKestor&) = delete;

    Canned canned;

    MOCK_METHOD(kestor::SensorStatus*, getSensorStatus, (), (override));
    MOCK_METHOD(int, getStatus, (), (override));
    MOCK_METHOD(int, getNetworkCategory, (std::uint64_t networkId), (override));
    MOCK_METHOD(int, startRecording,
                (const char16_t* path, const char16_t* settingsFile, int stopMode, int stopLimit,
                 std::uint64_t headerTag, const char16_t* const* configFiles),
                (override));
    MOCK_METHOD(void, play, (), (override));
    MOCK_METHOD(void, pause, (), (override));
    MOCK_METHOD(void, stopRecording, (), (override));
    MOCK_METHOD(void, seek, (int seconds), (override));
    MOCK_METHOD(bool, getCaptureInfo, (CaptureInfo * out), (override));
    MOCK_METHOD(kestor::time32, getCurrentTime, (), (override));
    MOCK_METHOD(int, getNextEventTime, (), (override));
    MOCK_METHOD(int, getPrevEventTime, (), (override));
    MOCK_METHOD(kestor::time32, getStartTime, (), (override));
    MOCK_METHOD(bool, saveReplayAs, (const char16_t* path), (override));
    MOCK_METHOD(bool, hasNextEvent, (), (override));
    MOCK_METHOD(bool, hasPrevEvent, (), (override));
    MOCK_METHOD(int, getSensorBandCount, (), (override));
    MOCK_METHOD(int, cpySensorBands, (kestor::RfRange * out, int max), (override));
    MOCK_METHOD(bool, monitorBands, (const kestor::RfRange* ranges, int count), (override));
    MOCK_METHOD(int, getMonitoredBandCount, (), (override));
    MOCK_METHOD(int, cpyMonitoredBands, (kestor::MonitoredBand * out, int max), (override));
    MOCK_METHOD(void, ceaseMonitoring, (int bandId), (override));
    MOCK_METHOD(kestor::MonitoredBand*, getMonitoredBand, (int bandId), (override));
    MOCK_METHOD(bool, getBandResBw, (int bandId, std::uint64_t* out), (override));
    // Has no default action, unlike getBandResBw: it returns false and leaves out unwritten until
    // a test sets one.
    MOCK_METHOD(bool, getRadioRateHz, (int bandId, std::uint64_t* out), (override));
    MOCK_METHOD(int, getRadioRate, (), (override));
    MOCK_METHOD(bool, isWifiSupported, (), (override));
    MOCK_METHOD(bool, hasWifiNic, (), (override));
    MOCK_METHOD(int, cpyMonitoredChannels, (Channel * out, int max), (override));
    MOCK_METHOD(int, getMonitoredChannelCount, (), (override));
    MOCK_METHOD(int, cpyBandChannels, (int bandId, Channel* out, int max), (override));
    MOCK_METHOD(int, getBandChannelCount, (int bandId), (override));
    MOCK_METHOD(void, addChannel, (int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name),
                (override));
    // The default ignores address and never writes holder.
    MOCK_METHOD(int, startSensor, (bool* isMaster, const char16_t* address, char16_t** holder), (override));
    MOCK_METHOD(void, stopSensor, (), (override));
    MOCK_METHOD(bool, startFifo, (int intervalSeconds), (override));
    MOCK_METHOD(void, enableHdRtfft, (bool on), (override));
    MOCK_METHOD(int, getFifoTime, (), (override));
    // Gives null unless a test supplies a buffer; of the open methods, only those for interferers
    // and BSS records have a default.
    MOCK_METHOD(SmcPlotBuffer*, openSmcPlotBuffer,
                (int channel, std::int64_t spanSeconds, int statKind, NotificationCallback* callback), (override));
    MOCK_METHOD(RtFftPlotBuffer*, openRtFftPlotBuffer,
                (int bandId, std::int64_t startHz, std::int64_t stopHz, int fftType, NotificationCallback* callback),
                (override));
    MOCK_METHOD(SwPlotBuffer*, openSwPlotBuffer, (const SwPvfStreamParams* params, NotificationCallback* callback),
                (override));
    MOCK_METHOD(SwPvtPlotBuffer*, openSwPvtPlotBuffer,
                (const SwPvtStreamParams* params, NotificationCallback* callback), (override));
    // Each default open makes a new buffer, which lives until its close is called.
    MOCK_METHOD(InterfererBuffer*, openInterfererBuffer, (NotificationCallback * callback), (override));
    MOCK_METHOD(int, cpyClassifiers, (kestor::Classifier * out, int max), (override));
    MOCK_METHOD(kestor::Classifier*, getClassifier, (int classifierId), (override));
    MOCK_METHOD(int, getClassifierCount, (), (override));
    MOCK_METHOD(int, getDeviceCategoryCount, (), (override));
    MOCK_METHOD(int, cpyDeviceCategories, (kestor::DeviceCategory * out, int max), (override));
    MOCK_METHOD(const char16_t*, getDeviceCategoryName, (int categoryId), (override));
    // Answers null even when categoryNames has entries, as no default action connects the two.
    MOCK_METHOD(kestor::DeviceCategory*, findDeviceCategory, (int kind), (override));
    MOCK_METHOD(ChannelSummaryBuffer*, openChannelSummaryBuffer, (NotificationCallback * callback), (override));
    MOCK_METHOD(DeviceFinderBuffer*, openDeviceFinderBuffer,
                (DeviceFinderCallback * callback, kestor::DeviceType type, std::int64_t instanceId), (override));
    MOCK_METHOD(BssBuffer*, openBssBuffer, (NotificationCallback * callback), (override));
    MOCK_METHOD(DeviceStatsBuffer*, openDeviceStatsBuffer,
                (int channel, int category, int intervalSeconds, int spanSeconds, int statKind,
                 NotificationCallback* callback),
                (override));
    MOCK_METHOD(bool, setAntenna, (int antenna), (override));
    MOCK_METHOD(AboutSensorInfo*, getSensorInfo, (), (override));
    MOCK_METHOD(int, cpyClassifierLabels, (int classifierId, char16_t (*labels)[32], int max), (override));
    MOCK_METHOD(SnapshotBufferReqHandler*, startSnapshotBuffers,
                (const SnapshotBufferParams* params, NotificationCallback* callback), (override));
    MOCK_METHOD(void, stopSnapshotBuffers, (bool deleteArchive), (override));
    MOCK_METHOD(DelaySpreadBuffer*, openDelaySpreadBuffer, (unsigned deviceId, NotificationCallback* callback),
                (override));
    MOCK_METHOD(MapManagerObject*, openMapManager, (const MapManagerParams* params, MapManagerCallback* callback),
                (override));
    MOCK_METHOD(void, setNetworkCategories, (const NetworkCategory* categories, int count), (override));
    MOCK_METHOD(void, addNetworkCategories, (const NetworkCategory* categories, int count), (override));
    MOCK_METHOD(void, setUnknownNetworkMode, (bool on), (override));
    MOCK_METHOD(int, cpySnapshotArchive, (char16_t * out, int max), (override));
    MOCK_METHOD(int, getRecordingStartError, (), (override));
    MOCK_METHOD(int, getReplaySaveError, (), (override));

private:
    // Runs in the constructor, so an ON_CALL that a test sets later takes precedence, since gmock
    // prefers the newest match.
    void InstallCannedBehaviours();
    // The other defaults use this directly rather than the mocked getMonitoredBand, so overriding
    // that method does not change getBandResBw or the band's channel lists.
    kestor::MonitoredBand* FindBand(int bandId);
    // Builds a new list in the order of canned.channels; a count and a following copy agree as
    // long as neither bands nor channels change in between.
    std::vector<Channel> ChannelsOf(int bandId);
};

}  // namespace testcommon

// Most console areas use NiceMock<FakeKestor>; instantiating it once (FakeKestor.cpp) spares
// every test file the cost of compiling the whole mock again.
extern template class ::testing::NiceMock<testcommon::FakeKestor>;
