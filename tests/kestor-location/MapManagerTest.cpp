/*
 * Tests the map manager object, with a fake lookup as its source of device records and the
 * location engine underneath. open() checks and rounds the parameters, addDevice() turns an id
 * into a record through the lookup, and startMapReading() begins a spot that ten messages
 * complete, with progress reported to the callback. From the fourth spot on a device can be
 * located. Most tests have no protocol session and some feed the engine directly; the last uses
 * the fake session to count streams. After close() the object can still be called, but answers
 * with failure or empty values.
 */
#include "kestor-events/EventFakes.h"

#include "location/MapManagerObjectImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

using kestor::MapManagerObjectImpl;

class ProgressCallback final : public MapManagerCallback {
public:
    void notify() override {}
    void readingProgress(int percent) override { progress.push_back(percent); }
    void readingDone(int count, bool enough) override {
        ++done;
        lastCount = count;
        lastEnough = enough;
    }
    std::vector<int> progress;
    int done = 0;
    int lastCount = -1;
    bool lastEnough = false;
};

// findCurrent() compares records by Interferer's own equality, in rising id order, while
// findByInstanceId() goes by the map key alone. A device that came back under a new id is
// therefore found from its old record only by the first.
class FakeLookup final : public kestor::InterfererLookup {
public:
    bool findCurrent(Interferer* out, const Interferer& key) override {
        for (const auto& [id, record] : records)
            if (record == key) {
                *out = record;
                return true;
            }
        return false;
    }
    bool findByInstanceId(Interferer* out, std::int64_t instanceId) override {
        const auto found = records.find(static_cast<std::uint64_t>(instanceId));
        if (found == records.end())
            return false;
        *out = found->second;
        return true;
    }
    // The returned id carries the first-seen time as well as the instance id, so it is not the
    // same as the key. Adding an instance id again replaces its record.
    std::uint64_t add(std::uint64_t instanceId, int templateId, kestor::time32 firstSeen = 1000) {
        Interferer record;
        record.instanceId = instanceId;
        record.templateId = templateId;
        record.firstSeen = firstSeen;
        record.addressLength = 1;
        record.address[0] = static_cast<std::uint8_t>(instanceId);
        records[instanceId] = record;
        return record.uniqueId();
    }
    std::map<std::uint64_t, Interferer> records;
};

MapManagerParams params(double width, double height, std::uint8_t metric, int model = 0) {
    MapManagerParams p;
    p.width = width;
    p.height = height;
    p.units = metric;
    p.modelType = model;
    return p;
}

struct Closer {
    // shutdown() takes the place of delete, and also runs after a test has called close(). A
    // MapPtr must be declared after the callback, session and lookup it uses: locals are destroyed
    // in reverse order, so these still exist while it shuts down.
    void operator()(MapManagerObjectImpl* object) const { object->shutdown(); }
};
using MapPtr = std::unique_ptr<MapManagerObjectImpl, Closer>;

TEST(MapManagerTest, OpenRefusesBadSizesModelsAndMissingCallback) {
    ProgressCallback callback;
    const double inf = std::numeric_limits<double>::infinity();
    // A side of 1.0 is refused although the next test opens a width of 1.01, so the limit itself
    // is excluded. Likewise model 3 opens there, while 4 does not.
    const MapManagerParams refused[] = {
        params(1.0, 5.0, 1),  params(5.0, 1.0, 1),   params(5.0, 5.0, 1, 4),        params(5.0, 5.0, 1, 5),
        params(5.0, 5.0, 1, -1), params(std::nan(""), 5.0, 1), params(5.0, inf, 1), params(1e300, 1e300, 0),
        params(1e9, 1.5, 1),  // so narrow that rescaling cannot bring the grid near its cap
    };
    for (MapManagerParams p : refused)
        EXPECT_EQ(MapManagerObjectImpl::open(&p, &callback, nullptr, nullptr), nullptr) << p.width << " x " << p.height;
    MapManagerParams fine = params(5.0, 5.0, 1);
    EXPECT_EQ(MapManagerObjectImpl::open(&fine, nullptr, nullptr, nullptr), nullptr);
}

TEST(MapManagerTest, OpenRoundsTheSizeAndModelsRunAsZeroOrOne) {
    ProgressCallback callback;
    // 1.01 / 0.9144 = 1.1 is rounded up to 2 intervals, so the caller's width becomes 2 * 0.9144 =
    // 1.8288.
    MapManagerParams p = params(1.01, 1.5, 1, 3);
    MapPtr map(MapManagerObjectImpl::open(&p, &callback, nullptr, nullptr));
    ASSERT_NE(map, nullptr);
    EXPECT_NEAR(p.width, 1.8288, 1e-9);
    EXPECT_NEAR(p.height, 1.8288, 1e-9);
    // The requested model is kept apart from the one the engine runs: 3 is reported back while the
    // engine uses 0. A refused setModelType() leaves the reported value alone.
    EXPECT_EQ(map->getModelType(), 3);
    EXPECT_EQ(map->engine()->modelType(), 0);

    EXPECT_FALSE(map->setModelType(4));
    EXPECT_FALSE(map->setModelType(-2));
    EXPECT_EQ(map->getModelType(), 3);
    EXPECT_TRUE(map->setModelType(1));
    EXPECT_EQ(map->engine()->modelType(), 1);
    EXPECT_EQ(map->getModelType(), 1);

    int across = -1, down = -1;
    float spacing = 0.0f;
    EXPECT_TRUE(map->getGrid(&across, &down, &spacing));
    EXPECT_EQ(across, 3);
    EXPECT_FLOAT_EQ(spacing, 0.9144f);

    MapManagerParams feet = params(30.0, 30.0, 0);
    MapPtr imperial(MapManagerObjectImpl::open(&feet, &callback, nullptr, nullptr));
    ASSERT_NE(imperial, nullptr);
    EXPECT_TRUE(imperial->getGrid(&across, &down, &spacing));
    EXPECT_FLOAT_EQ(spacing, 3.0f);  // map units: feet

    map->close();
    EXPECT_FALSE(map->getGrid(&across, &down, &spacing));
    EXPECT_EQ(across, 0);
    EXPECT_EQ(down, 0);
    EXPECT_FALSE(map->setModelType(0));
    EXPECT_FALSE(map->stopMapReading());
    EXPECT_EQ(map->getModelType(), 0);
    EXPECT_TRUE(map->getHeatMap(nullptr).empty());
}

TEST(MapManagerTest, DeviceIdsMustNameTheRecordFound) {
    ProgressCallback callback;
    FakeLookup lookup;
    MapManagerParams p = params(20.0, 20.0, 1);
    MapPtr map(MapManagerObjectImpl::open(&p, &callback, nullptr, &lookup));
    ASSERT_NE(map, nullptr);
    const std::uint64_t id = lookup.add(0x42, 10);
    EXPECT_TRUE(map->addDevice(id));
    // Only bit 56 differs from the good id, yet that is enough to refuse it: the whole id has to
    // match the record, not just its instance part.
    const std::uint64_t bss = id | 0x0100000000000000ULL;
    EXPECT_FALSE(map->addDevice(bss));
    EXPECT_FALSE(map->addDevice(id + (1ULL << 40)));  // same instance id, another first-seen time
    EXPECT_FALSE(map->addDevice(NetworkDevice::makeIntfId(1000, 0x43)));  // unknown
    MapLocation where;
    double power = 0.0;
    EXPECT_FALSE(map->getDeviceLocation(bss, &where, &power));
    // The temporary parameter object lives to the end of the full expression, so the pointer from
    // get() stays valid during the call.
    EXPECT_TRUE(map->getHeatMap(std::make_unique<ProbabilityMapParam>(bss).get()).empty());
    // Known but never heard: no location (power -127), no heat map, not even of kind 2.
    EXPECT_FALSE(map->getDeviceLocation(id, &where, &power));
    EXPECT_EQ(power, -127.0);
    EXPECT_TRUE(map->getHeatMap(std::make_unique<SignalStrengthMapParam>(id).get()).empty());
    HeatMapParam other(static_cast<kestor::HeatMapType>(2), id);
    EXPECT_TRUE(map->getHeatMap(&other).empty());
}

// Readings fed as the device's Geiger stream would deliver them.
TEST(MapManagerTest, ReadingCycleCountsSpotsAndLocatesAfterTheFourth) {
    ProgressCallback callback;
    FakeLookup lookup;
    MapManagerParams p = params(20.0, 20.0, 1);
    MapPtr map(MapManagerObjectImpl::open(&p, &callback, nullptr, &lookup));
    ASSERT_NE(map, nullptr);
    const std::uint64_t id = lookup.add(0x42, 10);
    lookup.add(0x50, 0);  // unclassified: kept, never read
    ASSERT_TRUE(map->addDevice(id));
    kestor::LocSys& engine = *map->engine();
    const MapLocation spots[] = {{1.0, 1.0}, {18.0, 2.0}, {2.0, 17.0}, {17.0, 18.0}};
    GeigerEventData message;
    message.entries.push_back(GeigerEntry{0, -60.0f, 1.0f});
    GeigerEventData empty;
    for (int s = 0; s < 4; ++s) {
        callback.progress.clear();
        // The false result reports that no stream was opened. The reading itself has started, and
        // the engine counts messages fed to it directly.
        EXPECT_FALSE(map->startMapReading(&spots[s]));  // no protocol session: no stream opened
        engine.onPowerReading(0x42, empty);             // accepted and ignored
        engine.onPowerReading(0x99, message);           // not a tracked device
        for (int m = 0; m < 10; ++m)
            engine.onPowerReading(0x42, message);
        // Ten messages complete a spot, 10 percent each. The tenth leads to readingDone() rather
        // than to 100 percent, so the list stops at 90.
        EXPECT_EQ(callback.progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
        EXPECT_EQ(callback.done, s + 1);
        EXPECT_EQ(callback.lastEnough, s == 3);  // three earlier spots
        engine.onPowerReading(0x42, message);  // the reading ended at the tenth message
    }
    MapLocation where;
    double power = 0.0;
    EXPECT_TRUE(map->getDeviceLocation(id, &where, &power));
    // The four spots heard the same -60, so the test expects no particular power, just one within
    // the range from -10 to 30.
    EXPECT_GE(power, -10.0);
    EXPECT_LE(power, 30.0);
    int across = 0, down = 0;
    float spacing = 0.0f;
    map->getGrid(&across, &down, &spacing);
    EXPECT_EQ(map->getHeatMap(std::make_unique<ProbabilityMapParam>(id).get()).size(),
              static_cast<std::size_t>(across * down));

    // A reading started while one runs counts the running spot first.
    const MapLocation fifth{10.0, 10.0};
    map->startMapReading(&fifth);
    engine.onPowerReading(0x42, message);
    map->startMapReading(&fifth);
    EXPECT_EQ(engine.findDevice(lookup.records[0x42])->spotCount, 5);
    // The second run heard nothing and adds no spot; removing at (10, 10) then takes one away and
    // leaves the earlier four.
    EXPECT_TRUE(map->stopMapReading());
    EXPECT_EQ(map->removeReadings(10.0, 10.0), 1);
    EXPECT_EQ(engine.findDevice(lookup.records[0x42])->spotCount, 4);
}

TEST(MapManagerTest, ReadingOpensAtMostTenStreamsAndFollowsNewIds) {
    eventstest::FakeSarn sarn;
    ProgressCallback callback;
    FakeLookup lookup;
    MapManagerParams p = params(20.0, 20.0, 1);
    MapPtr map(MapManagerObjectImpl::open(&p, &callback, &sarn, &lookup));
    ASSERT_NE(map, nullptr);
    for (std::uint64_t id = 1; id <= 12; ++id)
        ASSERT_TRUE(map->addDevice(lookup.add(id, static_cast<int>(id))));
    // The first device came back under a new instance id (same template and address).
    Interferer renamed = lookup.records[1];
    lookup.records.erase(1);
    renamed.address[0] = 1;
    renamed.instanceId = 0x77;
    lookup.records[0x77] = renamed;

    const MapLocation spot{3.0, 3.0};
    EXPECT_TRUE(map->startMapReading(&spot));
    EXPECT_EQ(sarn.opened, 10);
    GeigerEventData message;
    message.entries.push_back(GeigerEntry{1, -55.0f, 0.0f});
    // The device was added under id 1, so 0x77 can only have been learned from the lookup after
    // addDevice().
    map->engine()->onPowerReading(0x77, message);
    EXPECT_EQ(map->engine()->findDevice(renamed)->readings.size(), 1u);
    EXPECT_TRUE(map->stopMapReading());
    EXPECT_EQ(sarn.closes, 10);

    sarn.refuse = true;
    EXPECT_FALSE(map->startMapReading(&spot));
    map->close();  // the engine goes; a reading still running is stopped with it
    // The refused reading opened nothing, so the ten closes from before stay the total.
    EXPECT_EQ(sarn.closes, 10);
}

}  // namespace
