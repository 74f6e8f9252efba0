#pragma once
// The moving radio scene that the stream generators sample: a noise floor, Wi-Fi access
// points with their stations, and interferers (a microwave oven, Bluetooth, a cordless phone,
// an analog video sender, a jammer, RFID readers and two generic transmitters) that come and
// go. Everything is a function of the seed and the scene time, so the scene holds no state
// that threads would have to share.

#include "Scene.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace brevind {

using SceneTime = std::int64_t;  // microseconds since the scene started
constexpr SceneTime SCENE_SECOND = 1000000;

enum class Shape {
    Ofdm,     // 20 MHz 802.11: flat top, shoulders at -20 dB (11 MHz) and -28 dB (20 MHz)
    Carrier,  // flat over its width, falling off steeply outside
};

// One transmission on air at an instant.
struct Emission {
    double centreKHz = 0;
    double widthKHz = 0;
    float levelDbm = 0;  // the power of the whole emission, spread over its width by its shape
    Shape shape = Shape::Carrier;
    int source = 0;      // who sent it: one of the *_SOURCES ranges below plus an index
};

constexpr int DEVICE_SOURCES = 0;
constexpr int ACCESS_POINT_SOURCES = 1000;
constexpr int STATION_SOURCES = 2000;

enum class DeviceModel { MicrowaveOven, Bluetooth, CordlessPhone, AnalogVideo, Jammer, RfidReader, Telemetry, Carrier };

// An interferer of the scene, as the classifier templates would describe it.
struct SceneDevice {
    DeviceModel model = DeviceModel::Carrier;
    std::string kind;       // the template kind that classifies it
    double lowKHz = 0;      // lowest and highest centre frequency it uses
    double highKHz = 0;
    double widthKHz = 0;    // bandwidth of one emission
    double spacingKHz = 0;  // between the channels a hopper uses; 0: one channel
    float levelDbm = 0;
    float secondLevelDbm = 0;  // its second transmitter (piconet slave, handset); 0: none
    SceneTime dwellUs = 0;     // per hop, per pulse period or per sweep
    SceneTime burstUs = 0;     // time on air in each dwell
    int deviceType = -1;       // what the client maps to a device type; -1 none
    std::vector<std::uint8_t> address;  // network address heard on air, if any
};

struct AccessPoint {
    MacAddress bssid{};
    std::string ssid;
    std::uint16_t channelMHz = 0;
    float levelDbm = 0;
    float duty = 0;        // share of 1 ms slots it transmits in
    bool permanent = true;  // infrastructure that never leaves
    bool privacy = true;
};

struct Station {
    MacAddress mac{};
    std::size_t accessPoint = 0;
    float levelDbm = 0;
    float duty = 0;
};

struct Presence {
    bool onAir = false;
    std::uint32_t appearance = 0;  // counts the times the transmitter came on air
};

struct TransmitterReport {
    std::uint8_t kind = 0;  // 0 alone, 1 master or base, 2 slave or handset
    float levelDbm = 0;
    std::uint32_t centreKHz = 0;
    std::uint32_t widthKHz = 0;
    std::int32_t slotOffsetUs = 0;  // where its slot starts in a TDMA frame; 0 none
};

// What a classifier would report about a device that is on air.
struct DeviceReport {
    std::uint32_t centreKHz = 0;  // now, or the middle of the range a hopper uses
    std::uint32_t widthKHz = 0;   // one emission
    double lowKHz = 0;            // everything it occupies
    double highKHz = 0;
    float dutyPercent = 0;
    std::uint16_t channelsUsed = 1;
    std::vector<TransmitterReport> transmitters;
};

class RadioScene {
public:
    // churnSecs: the typical cycle of a transmitter's coming and going. Silenced devices (by
    // kind) and access points (by name, with their stations) are never on air; the rest keep
    // the ids and cycles they have in the whole scene.
    RadioScene(std::uint32_t seed, unsigned churnSecs, const std::set<std::string>& silenced = {});

    // The receiver's noise is spread evenly over frequency: this much in a point as wide as the
    // Wi-Fi bands' sweeps space theirs, less in a narrower one, more in a wider one.
    static constexpr float NOISE_FLOOR_DBM = -95.0f;
    static constexpr double NOISE_FLOOR_POINT_KHZ = 156.25;
    // The mean noise in a point of that width.
    static float noiseFloorDbm(double pointKHz);

    std::uint32_t seed() const { return seed_; }
    // The noise as one point of one sweep sees it: a little different in every point and sweep.
    float noiseDbm(double frequencyKHz, std::uint64_t sweep, double pointKHz) const;
    // Appends everything on air at that instant.
    void emissionsAt(SceneTime time, std::vector<Emission>& out) const;

    const std::vector<SceneDevice>& devices() const { return devices_; }
    Presence devicePresence(std::size_t device, SceneTime time) const;
    DeviceReport deviceReport(std::size_t device, SceneTime time) const;
    // The id an interferer event gives the device during one of its appearances.
    static std::uint32_t deviceId(std::size_t device, std::uint32_t appearance);

    const std::vector<AccessPoint>& accessPoints() const { return accessPoints_; }
    const std::vector<Station>& stations() const { return stations_; }
    Presence accessPointPresence(std::size_t accessPoint, SceneTime time) const;
    // A station is on air only while its access point is.
    Presence stationPresence(std::size_t station, SceneTime time) const;

private:
    Presence cyclePresence(std::uint64_t salt, SceneTime time) const;
    void deviceEmissions(std::size_t device, SceneTime time, std::vector<Emission>& out) const;
    bool slotBusy(std::uint64_t salt, float duty, SceneTime time) const;
    // Whether the cordless phone's handset is in a call.
    bool inCall(std::uint64_t salt, SceneTime time) const;
    // Where the phone's base transmits in each frame.
    SceneTime baseSlotStart(const SceneDevice& d, std::uint64_t salt) const;

    const std::uint32_t seed_;
    const SceneTime churnUs_;
    const std::vector<SceneDevice> devices_;
    const std::vector<AccessPoint> accessPoints_;
    const std::vector<Station> stations_;
    std::vector<bool> deviceSilenced_;
    std::vector<bool> accessPointSilenced_;
};

}  // namespace brevind
