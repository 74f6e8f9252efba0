/*
 * Checks the behaviour of the record and base classes apart from file transfer: values derived in
 * constructors, copying, ownership on release, and the defaults that base classes give to their
 * derived ones. Small concrete subclasses fill in the required overrides, so that the calls under
 * test reach the base code. Several objects are created with new on purpose, because close() or
 * release() frees them.
 */
#include "RecordFiles.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using sarn::test::TestClassifier;
using sarn::test::TestRadioBand;

// TestRadioBand passes 39 and 40 as separate arguments, and the constructor weaves them between
// the six given bytes: 40 lands at index 1 and 39 at index 3. The mask 0x0B is binary 1011, so
// bits 1 and 3 are set and bit 2 is not.
TEST(RadioBandRecord, KeepsInfoBytesInStoredOrderAndAntennasFromMask) {
    const std::uint8_t bytes24to29[6] = {24, 25, 26, 27, 28, 29};
    const std::uint8_t serial[6] = {1, 2, 3, 4, 5, 6};
    TestRadioBand band(2400000, 2483500, bytes24to29, 0x0B, serial);
    const std::vector<std::uint8_t> info(band.info, band.info + 8);
    EXPECT_EQ(info, (std::vector<std::uint8_t>{24, 40, 25, 39, 26, 27, 28, 29}));
    EXPECT_TRUE(band.antenna1);   // bit 1
    EXPECT_FALSE(band.antenna2);  // bit 2
    EXPECT_TRUE(band.antenna3);   // bit 3
    EXPECT_EQ(band.minRefAmplitude, -90);
    EXPECT_EQ(band.maxResolutionHz(), 312500u);
    EXPECT_EQ(band.getRadioSerNr()[5], 6);
}

// points is the count handed to the constructor; 0 asks it to choose a resolution and derive the
// count.
struct PlaybackBandCase {
    unsigned left;
    unsigned right;
    unsigned points;
    std::uint32_t expectedResolution;
    std::uint32_t expectedPoints;
};

class PlaybackBand : public ::testing::TestWithParam<PlaybackBandCase> {};

TEST_P(PlaybackBand, DerivesResolutionOrPoints) {
    const PlaybackBandCase& c = GetParam();
    MonitoredBand band(c.left, c.right, 1000, 35, c.points, 2000, 20, 20, true, nullptr);
    EXPECT_EQ(band.getResBWHz(), c.expectedResolution);
    EXPECT_EQ(band.getNumPoints(), c.expectedPoints);
    EXPECT_EQ(band.getRadioUsage(), 0u);
}

// Results are rounded to the nearest integer: 26 MHz / 46875 Hz = 554.67 gives 555, and 83.5 MHz /
// 156250 Hz = 534.4 gives 534. With 256 points given, the resolution follows instead: 83.5 MHz /
// 256 = 326171.9, so 326172. An empty span gives no points.
INSTANTIATE_TEST_SUITE_P(Cases, PlaybackBand,
                         ::testing::Values(PlaybackBandCase{2400000, 2483500, 0, 156250, 534},  // 83.5 MHz
                                           PlaybackBandCase{902000, 928000, 0, 46875, 555},     // low band
                                           PlaybackBandCase{2400000, 2483500, 256, 326172, 256},
                                           PlaybackBandCase{0, 0, 0, 156250, 0}));

TEST(MonitoredBandBase, DefaultsOfTheBaseClass) {
    // This has to be a heap object, since close() deletes it; the pointer must not be used after
    // that call.
    auto* band = new MonitoredBand;
    EXPECT_EQ(band->createStream(nullptr), nullptr);
    EXPECT_FALSE(band->setAntenna(sarn::EXTERNAL_ANTENNA));
    EXPECT_EQ(band->getAntenna(), sarn::DEFAULT_ANTENNA);
    EXPECT_TRUE(band->close());  // deletes the band; the leak checker sees any miss
}

TEST(ChannelMapRecord, AssignCopiesOrEmpties) {
    ChannelMap source({{1, 2412000, 11000}, {6, 2437000, 11000}});
    ChannelMap target({{11, 2462000, 11000}});
    target.assign(&source);
    EXPECT_EQ(target.entries, source.entries);
    // Assigning a map to itself must keep its two entries; clearing the target before copying
    // would lose them.
    target.assign(&target);
    EXPECT_EQ(target.count(), 2u);
    target.assign(nullptr);
    EXPECT_EQ(target.count(), 0u);
}

// Only entry 0 owns the array, so it has to be released last: after that call the other entries
// are gone too.
TEST(VspClientArray, FirstEntryReleasesTheWholeArray) {
    VspClient* clients = VspClient::newArray(3);
    ASSERT_NE(clients, nullptr);
    clients[2].port = 5;
    clients[1].release();  // a later entry does not free anything
    EXPECT_EQ(clients[2].port, 5);
    // The copy must not take over the role of array owner, or its release() would free a single
    // object as an array.
    auto* copy = new VspClient(clients[0]);  // a copy of the first entry is a single object
    copy->release();
    clients[0].release();
    EXPECT_EQ(VspClient::newArray(0), nullptr);
    (new VspClient)->release();
}

// Changes to the copy's text and channel list must leave the original alone, so neither may be
// shared between the two.
TEST(RecordCopies, AreDeep) {
    WifiNICs nics;
    nics.channels = {1, 6};
    nics.nics[0].vendor = u"vendor";
    WifiNICs copy = nics;
    copy.nics[0].vendor[0] = u'V';
    copy.channels[0] = 11;
    EXPECT_EQ(nics.nics[0].vendor, u"vendor");
    EXPECT_EQ(nics.channels[0], 1);
    copy.clear();
    EXPECT_EQ(copy.channelCount(), 0u);
    EXPECT_EQ(copy.nics[0].vendor, u"");
}

struct EventNameCase {
    std::uint32_t event;
    const char* name;
};

class InterfererEventName : public ::testing::TestWithParam<EventNameCase> {};

TEST_P(InterfererEventName, NamesTheEvent) {
    InterfererEventData data;
    data.event = GetParam().event;
    EXPECT_STREQ(data.getIntrfEventType(), GetParam().name);
}

// 0 and 4 lie on either side of the known events 1 to 3 and both fall back to "BadEvent".
INSTANTIATE_TEST_SUITE_P(Cases, InterfererEventName,
                         ::testing::Values(EventNameCase{0, "BadEvent"}, EventNameCase{1, "Up"}, EventNameCase{2, "Down"},
                                           EventNameCase{3, "Update"}, EventNameCase{4, "BadEvent"}));

// A session whose only real content is its classifier list; the other overrides are stubs that
// make the class concrete. getClassifier isn't overridden, so the tests run the inherited search
// over whatever getClassifiers returns.
class ClassifierSession : public Sarn {
public:
    std::vector<Classifier*> list;  // null-terminated when not empty

    Classifier** getClassifiers() override { return list.empty() ? nullptr : list.data(); }

    sarn::OpenStatus openSensor(bool*, const char16_t*, char16_t**, bool) override { return sarn::OPEN_CONNECTED; }
    void freeArray(void*) override {}
    SarnStream* createEventStream(SarnStreamRequest*) override { return nullptr; }
    RadioBand** getRadioBands(bool) override { return nullptr; }
    bool isTemplateLoaded(unsigned) override { return false; }
    unsigned* getTemplateList() override { return nullptr; }
    bool setAntenna(sarn::AntennaSelect) override { return false; }
    SensorStatus* getSensorStatus() override { return nullptr; }
    WifiNICs* getWifiNICs() override { return nullptr; }
    VspClient* getClients(unsigned*) override { return nullptr; }
    ChannelMap* getChannelList(unsigned) override { return nullptr; }
    bool kickClient(const char16_t*, unsigned, unsigned) override { return false; }
    bool setDebug(unsigned) override { return false; }
    bool restartSensor(unsigned) override { return false; }
    SarnVSPConfigParams* getConfigParams() override { return nullptr; }
};

// b and c share template 7, and the earlier one wins. Having no list (a null pointer) and having a
// list with nothing but its terminator are separate cases, and both must give null.
TEST(SessionClassifier, FindsTheFirstMatchingTemplate) {
    ClassifierSession session;
    EXPECT_EQ(session.getClassifier(5), nullptr);  // no classifiers at all
    TestClassifier a(5), b(7), c(7);
    session.list = {&a, &b, &c, nullptr};
    EXPECT_EQ(session.getClassifier(7), &b);
    EXPECT_EQ(session.getClassifier(5), &a);
    EXPECT_EQ(session.getClassifier(9), nullptr);
    session.list = {nullptr};
    EXPECT_EQ(session.getClassifier(5), nullptr);
}

// Supplies close() alone, so the other calls made on it below run the defaults of SarnStream.
class TestStream : public SarnStream {
public:
    bool close() override { return true; }
};

class TestRequest : public SarnStreamRequest {
public:
    TestRequest() : SarnStreamRequest(sarn::PVF) {}
    bool writeStreamMsg(StreamMsg*) override { return true; }
};

TEST(BaseClasses, RefuseWhatOnlyTheLiveClassesDo) {
    TestStream stream;
    TestRequest request;
    EXPECT_FALSE(stream.resumeStream());
    EXPECT_FALSE(stream.setAntenna(sarn::ANTENNA_1));
    EXPECT_FALSE(stream.updateRequest(&request));
    EXPECT_EQ(request.requestType(), sarn::PVF);
    request.notify(nullptr);  // the base ignores notifications
}

TEST(StreamMessage, DefaultTimeIsNowAndReleaseFrees) {
    // The time is taken before and after construction, because the clock may move on to the next
    // second in between; an exact comparison would fail now and then.
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    auto* message = new PvfData;
    EXPECT_GE(message->timestamp, before);
    EXPECT_LE(message->timestamp, static_cast<std::int32_t>(std::time(nullptr)));
    message->release();
}

}  // namespace
