/*
 * Computes which transmitters are on air at a scene time, and on what frequency and at what level,
 * by hashing the seed with an index and a period number instead of keeping any running state. The
 * constructor copies the cast of devices, access points and stations and marks the silenced ones;
 * afterwards the const queries only read. Presence comes first: emissionsAt asks it for each
 * transmitter and then works out the emissions of those on air. deviceReport describes the same
 * device from the same hashes and formulas, so a change to a hop, slot or wander rule has to be
 * made in both places.
 */
#include "RadioScene.h"

#include "SceneCast.h"
#include "SceneHash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevind {

namespace {

using scenehash::hashOf;
using scenehash::unit;

// Salts that keep the hashes of different purposes apart.
constexpr std::uint64_t SALT_NOISE = 0x401DE;
// These three are hashed with an index to give each transmitter its own salt; the ones below then
// separate the draws made with that salt. Changing a value changes the scene a seed gives.
constexpr std::uint64_t SALT_DEVICE = 0xDE1;
constexpr std::uint64_t SALT_ACCESS_POINT = 0xA9;
constexpr std::uint64_t SALT_STATION = 0x57A;
constexpr std::uint64_t SALT_CYCLE_LENGTH = 1;
constexpr std::uint64_t SALT_ON_SHARE = 2;
constexpr std::uint64_t SALT_HOP = 3;
constexpr std::uint64_t SALT_SLOT = 4;
constexpr std::uint64_t SALT_CALL = 5;

// Largest distance of a noise point from the mean floor, either way.
constexpr float NOISE_SPREAD_DB = 2.0f;
// A transmitter's cycle is 0.75 to 1.25 times the churn, and it is on air for the first 50
// to 85 % of it: every transmitter is heard from the start.
constexpr double CYCLE_MIN = 0.75;
constexpr double CYCLE_RANGE = 0.5;
constexpr double ON_SHARE_MIN = 0.5;
constexpr double ON_SHARE_RANGE = 0.35;
constexpr SceneTime WIFI_SLOT_US = 1000;
constexpr SceneTime OVEN_WANDER_PERIOD_US = 5 * SCENE_SECOND;
constexpr int PHONE_SLOTS = 24;
// The handset is in a call every other period: a quarter of the churn, at least 15 s, so a
// scene whose transmitters stay put keeps its calls as they are too.
constexpr SceneTime MIN_CALL_PERIOD_US = 15 * SCENE_SECOND;
constexpr SceneTime CALL_PERIODS_PER_CHURN = 4;

// The handset answers in the opposite half of the frame.
SceneTime handsetSlotDelay(const SceneDevice& d) {
    // Dividing first keeps the delay a whole number of the truncated slots baseSlotStart counts
    // in: a 10000 us frame has 416 us slots, so the delay is 4992 us, not 5000.
    return d.dwellUs / PHONE_SLOTS * (PHONE_SLOTS / 2);
}

// Picks one of the evenly spaced channels, both ends included: 2402000 to 2480000 kHz spaced 1000
// gives 79 channels, and hash % 79 chooses one. Only for devices with a non-zero spacing, since it
// divides by it.
double hopCentre(const SceneDevice& d, std::uint64_t hash) {
    const auto channels = static_cast<std::uint64_t>(std::llround((d.highKHz - d.lowKHz) / d.spacingKHz)) + 1;
    return d.lowKHz + d.spacingKHz * static_cast<double>(hash % channels);
}

}  // namespace

// A churn of 0 counts as 1 s, because cyclePresence divides by a cycle length derived from it.
RadioScene::RadioScene(std::uint32_t seed, unsigned churnSecs, const std::set<std::string>& silenced)
    : seed_(seed),
      churnUs_(SceneTime{std::max(1u, churnSecs)} * SCENE_SECOND),
      devices_(sceneDevices()),
      accessPoints_(sceneAccessPoints()),
      stations_(sceneStations(seed)) {
    // The flags run parallel to devices_. Silenced devices stay in the list, since hashes and ids
    // are built from the index and removing one would change the others.
    for (const SceneDevice& device : devices_)
        deviceSilenced_.push_back(silenced.count(device.kind) > 0);
    for (const AccessPoint& accessPoint : accessPoints_)
        accessPointSilenced_.push_back(silenced.count(accessPoint.ssid) > 0);
}

// Ten times the logarithm of the width ratio: a point of 312.5 kHz, twice the reference, gets
// about -92 dBm. The lower bound keeps the logarithm defined for a width of zero.
float RadioScene::noiseFloorDbm(double pointKHz) {
    return NOISE_FLOOR_DBM + 10.0f * static_cast<float>(std::log10(std::max(pointKHz, 1e-3) / NOISE_FLOOR_POINT_KHZ));
}

float RadioScene::noiseDbm(double frequencyKHz, std::uint64_t sweep, double pointKHz) const {
    // Frequencies are told apart in steps of 1/16 kHz, so the same point in the same sweep gets
    // the same noise however often it is asked for.
    const auto bin = static_cast<std::uint64_t>(std::llround(frequencyKHz * 16));
    const std::uint64_t h = hashOf(seed_, SALT_NOISE, bin, sweep);
    // Two uniform draws make a gentle triangle around the floor.
    const double spread = unit(h) + unit(scenehash::mix(h)) - 1.0;
    return noiseFloorDbm(pointKHz) + NOISE_SPREAD_DB * static_cast<float>(spread);
}

// The cycle length is drawn once per transmitter, the on-air share anew for each cycle k. With a
// 60 s cycle, 130 s falls 10 s into cycle 2, and a share of at least 0.5 means it is on air. The
// appearance is k, counted from 0, and is filled in during the off part too. Negative times count
// as 0.
Presence RadioScene::cyclePresence(std::uint64_t salt, SceneTime time) const {
    const SceneTime t = std::max<SceneTime>(0, time);
    const auto cycle = static_cast<SceneTime>(
        static_cast<double>(churnUs_) * (CYCLE_MIN + CYCLE_RANGE * unit(hashOf(seed_, salt, SALT_CYCLE_LENGTH))));
    const SceneTime k = t / cycle;
    const double onShare = ON_SHARE_MIN + ON_SHARE_RANGE * unit(hashOf(seed_, salt, SALT_ON_SHARE, k));
    return Presence{static_cast<double>(t - k * cycle) < onShare * static_cast<double>(cycle),
                    static_cast<std::uint32_t>(k)};
}

Presence RadioScene::devicePresence(std::size_t device, SceneTime time) const {
    if (deviceSilenced_[device])
        return Presence{};
    return cyclePresence(hashOf(SALT_DEVICE, device), time);
}

Presence RadioScene::accessPointPresence(std::size_t accessPoint, SceneTime time) const {
    // Tested before the permanent flag, so silencing also takes permanent access points off the
    // air.
    if (accessPointSilenced_[accessPoint])
        return Presence{};
    if (accessPoints_[accessPoint].permanent)
        return Presence{true, 0};
    return cyclePresence(hashOf(SALT_ACCESS_POINT, accessPoint), time);
}

Presence RadioScene::stationPresence(std::size_t station, SceneTime time) const {
    const Presence own = cyclePresence(hashOf(SALT_STATION, station), time);
    // The appearance follows the station's own cycle, so it doesn't change when only the access
    // point leaves and returns.
    return Presence{own.onAir && accessPointPresence(stations_[station].accessPoint, time).onAir, own.appearance};
}

std::uint32_t RadioScene::deviceId(std::size_t device, std::uint32_t appearance) {
    // Index 2 in appearance 5 gives 0x00030005. Adding 1 keeps the id from being 0; the appearance
    // wraps after 65536 cycles.
    return (static_cast<std::uint32_t>(device + 1) << 16) | (appearance & 0xFFFF);
}

bool RadioScene::inCall(std::uint64_t salt, SceneTime time) const {
    const SceneTime period = std::max(MIN_CALL_PERIOD_US, churnUs_ / CALL_PERIODS_PER_CHURN);
    // The hash's parity decides whether calls fall in the even or the odd periods. A 60 s churn
    // gives 15 s periods, a 120 s churn 30 s.
    return (std::max<SceneTime>(0, time) / period + hashOf(seed_, salt, SALT_CALL)) % 2 == 0;
}

SceneTime RadioScene::baseSlotStart(const SceneDevice& d, std::uint64_t salt) const {
    const SceneTime slotUs = d.dwellUs / PHONE_SLOTS;
    // Only the first 12 of the 24 slots are drawn, so the handset, 12 slots later, still falls
    // within the same frame.
    return slotUs * static_cast<SceneTime>(hashOf(seed_, salt, SALT_SLOT) % (PHONE_SLOTS / 2));
}

bool RadioScene::slotBusy(std::uint64_t salt, float duty, SceneTime time) const {
    // One draw holds for the whole millisecond, so samples within a slot agree.
    return unit(hashOf(seed_, salt, SALT_SLOT, time / WIFI_SLOT_US)) < duty;
}

// Appends without clearing out. Access points and stations draw their slots independently, so both
// can be on air in the same millisecond.
void RadioScene::emissionsAt(SceneTime time, std::vector<Emission>& out) const {
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (devicePresence(i, time).onAir)
            deviceEmissions(i, time, out);
    for (std::size_t i = 0; i < accessPoints_.size(); ++i) {
        const AccessPoint& ap = accessPoints_[i];
        if (accessPointPresence(i, time).onAir && slotBusy(hashOf(SALT_ACCESS_POINT, i), ap.duty, time))
            out.push_back(Emission{ap.channelMHz * 1000.0, 20000, ap.levelDbm, Shape::Ofdm,
                                   ACCESS_POINT_SOURCES + static_cast<int>(i)});
    }
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        const Station& s = stations_[i];
        if (stationPresence(i, time).onAir && slotBusy(hashOf(SALT_STATION, i), s.duty, time))
            out.push_back(Emission{accessPoints_[s.accessPoint].channelMHz * 1000.0, 20000, s.levelDbm, Shape::Ofdm,
                                   STATION_SOURCES + static_cast<int>(i)});
    }
}

// Doesn't check presence; emissionsAt does so before calling.
void RadioScene::deviceEmissions(std::size_t device, SceneTime t, std::vector<Emission>& out) const {
    const SceneDevice& d = devices_[device];
    const std::uint64_t salt = hashOf(SALT_DEVICE, device);
    const int source = DEVICE_SOURCES + static_cast<int>(device);
    const auto emit = [&](double centreKHz, float levelDbm) {
        out.push_back(Emission{centreKHz, d.widthKHz, levelDbm, Shape::Carrier, source});
    };
    switch (d.model) {
    case DeviceModel::MicrowaveOven:
        if (t % d.dwellUs < d.burstUs) {
            const double middle = (d.lowKHz + d.highKHz) / 2;
            const double phase = 2 * std::numbers::pi * static_cast<double>(t % OVEN_WANDER_PERIOD_US) /
                                 static_cast<double>(OVEN_WANDER_PERIOD_US);
            // Swings around the middle of the range, reaching highKHz after 1.25 s and lowKHz
            // after 3.75 s of each 5 s period.
            emit(middle + (d.highKHz - middle) * std::sin(phase), d.levelDbm);
        }
        break;
    case DeviceModel::Bluetooth: {
        const SceneTime slot = t / d.dwellUs;
        // The two ends take turns, even slots at the first level and odd ones at the second, and
        // each slot hops anew.
        if (t % d.dwellUs < d.burstUs)
            emit(hopCentre(d, hashOf(seed_, salt, SALT_HOP, slot)), slot % 2 == 0 ? d.levelDbm : d.secondLevelDbm);
        break;
    }
    case DeviceModel::CordlessPhone: {
        const SceneTime frame = t / d.dwellUs;
        const SceneTime baseStart = baseSlotStart(d, salt);
        const SceneTime handsetStart = baseStart + handsetSlotDelay(d);
        const SceneTime within = t % d.dwellUs;
        // Hashed by frame, so base and handset share one carrier within a frame.
        const double carrier = hopCentre(d, hashOf(seed_, salt, SALT_HOP, frame));
        if (within >= baseStart && within < baseStart + d.burstUs)
            emit(carrier, d.levelDbm);
        if (inCall(salt, t) && within >= handsetStart && within < handsetStart + d.burstUs)
            emit(carrier, d.secondLevelDbm);
        break;
    }
    // A sawtooth: rises from lowKHz towards highKHz once per dwell, then starts again.
    case DeviceModel::Jammer:
        emit(d.lowKHz + (d.highKHz - d.lowKHz) * static_cast<double>(t % d.dwellUs) / static_cast<double>(d.dwellUs),
             d.levelDbm);
        break;
    case DeviceModel::RfidReader:
        emit(hopCentre(d, hashOf(seed_, salt, SALT_HOP, t / d.dwellUs)), d.levelDbm);
        break;
    case DeviceModel::Telemetry:
        if (t % d.dwellUs < d.burstUs)
            emit(d.lowKHz, d.levelDbm);
        break;
    case DeviceModel::AnalogVideo:
    case DeviceModel::Carrier:
        emit(d.lowKHz, d.levelDbm);
        break;
    }
}

// Presence isn't checked here either; the report is filled in whether or not the device is on air.
DeviceReport RadioScene::deviceReport(std::size_t device, SceneTime t) const {
    const SceneDevice& d = devices_[device];
    const std::uint64_t salt = hashOf(SALT_DEVICE, device);
    DeviceReport report;
    double centre = (d.lowKHz + d.highKHz) / 2;
    double dutyShare = 1.0;
    // A second level of 0 means there is no second transmitter. For a phone the call state
    // replaces this below.
    bool second = d.secondLevelDbm != 0;
    switch (d.model) {
    case DeviceModel::MicrowaveOven: {
        const double phase = 2 * std::numbers::pi * static_cast<double>(t % OVEN_WANDER_PERIOD_US) /
                             static_cast<double>(OVEN_WANDER_PERIOD_US);
        centre += (d.highKHz - centre) * std::sin(phase);
        dutyShare = static_cast<double>(d.burstUs) / static_cast<double>(d.dwellUs);
        break;
    }
    case DeviceModel::Bluetooth:
    case DeviceModel::Telemetry:
        dutyShare = static_cast<double>(d.burstUs) / static_cast<double>(d.dwellUs);
        break;
    case DeviceModel::CordlessPhone:
        second = inCall(salt, t);
        // Base and handset each send one burst per frame: 400 us in 10000 us is 4 % alone and 8 %
        // in a call.
        dutyShare = static_cast<double>(d.burstUs) * (second ? 2 : 1) / static_cast<double>(d.dwellUs);
        break;
    case DeviceModel::RfidReader:
        centre = hopCentre(d, hashOf(seed_, salt, SALT_HOP, t / d.dwellUs));
        break;
    case DeviceModel::AnalogVideo:
    case DeviceModel::Jammer:
    case DeviceModel::Carrier:
        break;
    }
    report.centreKHz = static_cast<std::uint32_t>(std::lround(centre));
    report.widthKHz = static_cast<std::uint32_t>(std::lround(d.widthKHz));
    // The range holds centre frequencies, so half an emission's width is added at each end.
    report.lowKHz = d.lowKHz - d.widthKHz / 2;
    report.highKHz = d.highKHz + d.widthKHz / 2;
    report.dutyPercent = static_cast<float>(100 * dutyShare);
    // Devices without a spacing keep the default of one channel, which also avoids dividing by
    // zero.
    if (d.spacingKHz > 0)
        report.channelsUsed = static_cast<std::uint16_t>(std::llround((d.highKHz - d.lowKHz) / d.spacingKHz) + 1);
    // A phone's base stays the base while it beacons alone between calls.
    const bool phone = d.model == DeviceModel::CordlessPhone;
    const SceneTime baseSlot = phone ? baseSlotStart(d, salt) : 0;
    report.transmitters.push_back(TransmitterReport{static_cast<std::uint8_t>(second || phone ? 1 : 0), d.levelDbm,
                                                    report.centreKHz, report.widthKHz,
                                                    static_cast<std::int32_t>(baseSlot)});
    if (second)
        report.transmitters.push_back(
            TransmitterReport{2, d.secondLevelDbm, report.centreKHz, report.widthKHz,
                              phone ? static_cast<std::int32_t>(baseSlot + handsetSlotDelay(d)) : 0});
    return report;
}

}  // namespace brevind
