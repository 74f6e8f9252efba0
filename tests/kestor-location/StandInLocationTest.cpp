// The device finder and a map reading against the sensor stand-in's scene interferers.
#include "kestor-session/KestorFixture.h"

#include "events/EventSessionLinks.h"
#include "events/InterfererRequestImpl.h"
#include "location/DeviceFinderBufferImpl.h"
#include "location/InterfererRequestLookup.h"
#include "location/LocSys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using kestortest::RecordingCallback;

class CountingFinder final : public DeviceFinderCallback {
public:
    void notify() override { ++notified; }
    void streamClosed() override { ++closed; }
    std::atomic<int> notified{0};
    std::atomic<int> closed{0};
};

class ReadingCallback final : public MapManagerCallback {
public:
    void notify() override {}
    void readingProgress(int percent) override {
        std::lock_guard guard(mutex);
        progress.push_back(percent);
    }
    void readingDone(int, bool) override { ++done; }
    std::mutex mutex;
    std::vector<int> progress;
    std::atomic<int> done{0};
};

class StandInLocationTest : public kestortest::KestorTest {
protected:
    // A monitoring session with its interferer request, once at least two classified scene
    // interferers are up. They stay up: a device the finder follows must not leave the air
    // because a loaded machine ran the test past its cycle.
    void SetUp() override {
        KestorTest::SetUp();
        brevind::Options options = testcommon::everyRadioOptions();
        options.churnSecs = 3600;
        startStandIn(options);
        session = monitoringWifi(callback);
        links = std::make_unique<kestor::SessionEventLinks>(*session);
        ChannelMap* built = session->channelMapForBand(nullptr);
        ChannelMap channels(*built);
        built->release();
        interferers = std::make_unique<kestor::InterfererRequestImpl>(*links, session->protocolSession(),
                                                                      &session->statusForwarder(), channels);
        ASSERT_TRUE(testcommon::eventually([&] { return classified().size() >= 2; }));
    }
    void TearDown() override {
        if (interferers)
            interferers->closeStream();
        interferers.reset();
        KestorTest::TearDown();
    }

    std::vector<Interferer> classified() {
        std::vector<Interferer> records(100);
        records.resize(static_cast<std::size_t>(interferers->cpyInterferers(records.data(), 100)));
        std::erase_if(records, [](const Interferer& r) { return r.templateId == 0 || r.instanceId == 0; });
        return records;
    }

    RecordingCallback callback;
    KestorImpl* session = nullptr;
    std::unique_ptr<kestor::SessionEventLinks> links;
    std::unique_ptr<kestor::InterfererRequestImpl> interferers;
};

TEST_F(StandInLocationTest, DeviceFinderFollowsAnInterfererAndResetStartsANewStream) {
    const Interferer target = classified().front();
    CountingFinder finder;
    auto* buffer = new kestor::DeviceFinderBufferImpl(static_cast<kestor::DeviceType>(1),
                                                      static_cast<std::int64_t>(target.instanceId),
                                                      session->protocolSession(), &session->statusForwarder(), &finder);
    ASSERT_NE(buffer->status(), kestor::STREAM_NOT_OPEN);
    ASSERT_TRUE(testcommon::eventually([&] { return buffer->status() == kestor::STREAM_DATA_AVAILABLE; }));
    DeviceTxValue readings[10];
    ASSERT_EQ(buffer->cpyDeviceTxValues(readings, 10), 1);
    EXPECT_EQ(readings[0].kind, 1);  // the device is on the air: its level, not the floor
    EXPECT_FLOAT_EQ(readings[0].second, 0.0f);  // a steady level: no spread, and a measurement
    EXPECT_GT(buffer->lastUpdate(), 0);

    const int before = finder.notified;
    ASSERT_TRUE(buffer->resetDeviceTxValues());
    EXPECT_EQ(buffer->getTxCount(), 0);
    ASSERT_TRUE(testcommon::eventually([&] { return buffer->status() == kestor::STREAM_DATA_AVAILABLE; }));
    EXPECT_GT(finder.notified, before);
    buffer->disable();
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    buffer->close();
    EXPECT_EQ(finder.closed, 0);
}

TEST_F(StandInLocationTest, MapReadingFilesEachPowerMessageUnderItsOwnDevice) {
    const std::vector<Interferer> devices = classified();
    ReadingCallback progress;
    kestor::InterfererRequestLookup lookup(interferers.get());
    double width = 20.0;
    double height = 20.0;
    kestor::LocSys engine(session->protocolSession(), &progress, &lookup, width, height, true, 0);
    for (const Interferer& device : devices)
        engine.addDevice(device);

    ASSERT_TRUE(engine.startMapReading(4.0, 5.0));
    ASSERT_TRUE(testcommon::eventually([&] { return progress.done > 0; }));
    engine.stopMapReading();
    {
        std::lock_guard guard(progress.mutex);
        ASSERT_FALSE(progress.progress.empty());
        EXPECT_EQ(progress.progress.front(), 10);
        EXPECT_TRUE(std::is_sorted(progress.progress.begin(), progress.progress.end()));
    }
    int heardDevices = 0;
    for (const Interferer& device : devices) {
        kestor::LocObject* tracked = engine.findDevice(device);
        ASSERT_NE(tracked, nullptr);
        if (tracked->readings.empty())
            continue;  // went off the air meanwhile
        ++heardDevices;
        EXPECT_EQ(tracked->spotCount, 1);
        // Every reading of this device is its own level, the same for all of them: a message
        // of another device's stream filed here would bring another level or the floor.
        const float level = tracked->readings.begin()->second.power;
        for (const auto& [node, reading] : tracked->readings)
            EXPECT_EQ(reading.power, level);
    }
    EXPECT_GE(heardDevices, 2);

    // A second reading, stopped early: the streams close and nothing is filed afterwards.
    ASSERT_TRUE(engine.startMapReading(10.0, 10.0));
    engine.stopMapReading();
    std::size_t total = 0;
    for (const Interferer& device : devices)
        total += engine.findDevice(device)->readings.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::size_t later = 0;
    for (const Interferer& device : devices)
        later += engine.findDevice(device)->readings.size();
    EXPECT_EQ(later, total);
}

}  // namespace
