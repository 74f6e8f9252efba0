// What the controller answers from the recording's header, and its recorded bands.

#include "PlaybackTestSupport.h"

#include <Sarn/TextConversion.h>

namespace playbacktest {
namespace {

using QueriesTest = PlaybackTest;

// Arrays of pointers handed out here end with a null entry, so the checks read one place past the
// last expected element. The questions are asked right after open(), before any play or seek, so
// currentTime still equals START.
TEST_F(QueriesTest, AnswersFromTheHeaderWithCopiesTheCallerReleases) {
    RecordingLayout layout = layoutOf(60);
    layout.sessionFlags = 0;  // a client that was not master: the master's bands are recorded
    layout.masterRadioBands = {{2400000, 2500000}};
    auto controller = open(layout);

    CaptureInfo info;
    controller->getCaptureInfo(&info);
    EXPECT_EQ(info.currentTime, static_cast<kestor::time32>(START));
    EXPECT_EQ(info.recordStartTime, static_cast<kestor::time32>(START));
    EXPECT_EQ(info.stopTime, static_cast<kestor::time32>(START + 60));
    EXPECT_EQ(recordingfixture::utf8(info.recordingPath), recordingfixture::utf8(controller->recordingPath));
    ASSERT_NE(info.configPaths, nullptr);
    EXPECT_EQ(info.configPaths[info.configFileCount], nullptr);
    EXPECT_STREQ(info.standardZoneName, "Eastern Standard Time");

    RadioBand** master = controller->getRadioBands(true);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master[0]->leftKHz, 2400000u);
    EXPECT_EQ(master[1], nullptr);
    // With false the answer is the three radio bands from layoutOf, so index 2 is the last band
    // and index 3 the terminator; with true it was the single master band set above.
    RadioBand** all = controller->getRadioBands(false);
    ASSERT_NE(all, nullptr);
    EXPECT_NE(all[2], nullptr);
    EXPECT_EQ(all[3], nullptr);

    ::SensorStatus* status = controller->getSensorStatus();
    EXPECT_EQ(status->platformText, u"sensor platform");
    // The status is a separate object from the controller's member, so the release below gives
    // back only what the caller received.
    EXPECT_NE(status, &controller->sensorStatus);
    status->release();
    WifiNICs* nics = controller->getWifiNICs();
    EXPECT_EQ(nics->channels, (std::vector<std::uint16_t>{1, 6, 11}));
    nics->release();
    ChannelMap* map = controller->getChannelList(12345);
    EXPECT_EQ(map->count(), 2u);
    map->release();

    unsigned count = 0;
    VspClient* clients = controller->getClients(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::u16string(clients[1].name), u"console-b");
    clients[0].release();

    Classifier** classifiers = controller->getClassifiers();
    ASSERT_NE(classifiers, nullptr);
    EXPECT_EQ(classifiers[0]->name, u"Microwave Oven");
    EXPECT_EQ(classifiers[2], nullptr);
    EXPECT_FALSE(controller->isTemplateLoaded(999));
    EXPECT_EQ(controller->getTemplateList(), nullptr);
    // setAntenna reports success on a recording, while kicking a client, changing debug and
    // restarting the sensor are refused with false.
    EXPECT_TRUE(controller->setAntenna(sarn::ANTENNA_2));
    EXPECT_FALSE(controller->kickClient(u"10.0.0.2", 40000, 0));
    EXPECT_FALSE(controller->setDebug(1));
    EXPECT_FALSE(controller->restartSensor(0));
    // Unlike the sensor status, this is the controller's own member and not a copy, so the test
    // does not release it.
    EXPECT_EQ(controller->getConfigParams(), &controller->configParams);
}

TEST_F(QueriesTest, MasterRecordingWithoutClientsAndOpenResults) {
    RecordingLayout layout = layoutOf(10);
    layout.clientNames.clear();
    auto controller = open(layout);
    // Starts at 7 so that the check for 0 proves the call wrote the count as well as returning
    // null.
    unsigned count = 7;
    EXPECT_EQ(controller->getClients(&count), nullptr);
    EXPECT_EQ(count, 0u);
    // A master session records no master's bands: all radio bands.
    RadioBand** bands = controller->getRadioBands(true);
    ASSERT_NE(bands, nullptr);
    EXPECT_NE(bands[2], nullptr);

    // Built directly because open() expects OPEN_CONNECTED, while this path names a recording the
    // test never creates.
    kestor::PlaybackController missing(u16(folder() / "none.qrd").c_str(), &forwarder, false);
    char16_t holderText[] = u"x";
    char16_t* holder = holderText;
    EXPECT_EQ(missing.openSensor(nullptr, nullptr, &holder, false), kestor::OPEN_PLAYBACK_FILE_MISSING);
    // Nothing runs: a seek returns at once.
    missing.seek(5);
    EXPECT_EQ(missing.currentTime(), 0);
}

TEST_F(QueriesTest, MonitoringHandsEachRecordedBandOutOnceAndOpensOnlyRecordedStreams) {
    RecordingLayout layout = layoutOf(10);
    layout.sections = {fftSection(0x0102, 1, 3)};
    auto controller = open(layout);

    // The edges equal the second monitored band of layoutOf, 5150000 to 5350000, which lies inside
    // radioBands[1].
    SarnMonBandRequest wide(sarn::DEFAULT_ANTENNA, 5150000, 5350000);
    ::MonitoredBand* band = controller->radioBands[1]->beginMonitoring(&wide);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getLeftBandEdgeKHz(), 5150000u);
    EXPECT_EQ(controller->radioBands[1]->beginMonitoring(&wide), nullptr);  // handed out already
    SarnMonBandRequest nowhere(sarn::DEFAULT_ANTENNA, 100, 200);
    EXPECT_EQ(controller->radioBands[0]->beginMonitoring(&nowhere), nullptr);
    EXPECT_TRUE(band->close());
    EXPECT_EQ(band->getAntenna(), sarn::DEFAULT_ANTENNA);

    FftReceiver recorded(0x0102, sarn::HW_FFT);
    // Only key 0x0102 has a section in this layout, so 0x0202 yields null although the request
    // type is the same.
    FftReceiver unrecorded(0x0202, sarn::HW_FFT);
    SarnStream* stream = band->createStream(&recorded);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(band->createStream(&unrecorded), nullptr);
    // A PvF request is no recorded kind.
    class Pvf : public PvfRequest, public Receiver {
    public:
        // The key is the recorded 0x0102, so the null below comes from the request type and not
        // from a missing section.
        Pvf() : Receiver(0x0102, sarn::PVF) {}
        using Receiver::requestType;
        bool writeStreamMsg(StreamMsg*) override { return true; }
    } pvf;
    EXPECT_EQ(controller->createEventStream(&pvf), nullptr);
    EXPECT_TRUE(stream->close());
}

}  // namespace
}  // namespace playbacktest
