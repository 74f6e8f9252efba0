#include "SceneCast.h"

#include "SceneHash.h"

namespace brevind {

namespace {

SceneDevice device(DeviceModel model, const char* kind, double lowKHz, double highKHz, double widthKHz,
                   float levelDbm) {
    SceneDevice d;
    d.model = model;
    d.kind = kind;
    d.lowKHz = lowKHz;
    d.highKHz = highKHz;
    d.widthKHz = widthKHz;
    d.levelDbm = levelDbm;
    return d;
}

}  // namespace

std::vector<SceneDevice> sceneDevices() {
    std::vector<SceneDevice> devices;

    // A magnetron keyed by the 50 Hz mains: on for half of every 20 ms, drifting 2447-2453 MHz.
    SceneDevice oven = device(DeviceModel::MicrowaveOven, "microwave", 2447000, 2453000, 8000, -50);
    oven.dwellUs = 20000;
    oven.burstUs = 10000;
    devices.push_back(oven);

    // A piconet: 79 channels of 1 MHz, 1600 hops a second, master and slave in turn.
    SceneDevice bluetooth = device(DeviceModel::Bluetooth, "bluetooth", 2402000, 2480000, 1000, -60);
    bluetooth.secondLevelDbm = -66;
    bluetooth.spacingKHz = 1000;
    bluetooth.dwellUs = 625;
    bluetooth.burstUs = 366;
    bluetooth.address = {0x00, 0x1B, 0xDC, 0x4F, 0x21, 0x7A};
    devices.push_back(bluetooth);

    // A DECT-like phone: one slot of 24 in 10 ms frames, a new carrier every frame; the
    // handset answers in the opposite slot while a call is up.
    SceneDevice phone = device(DeviceModel::CordlessPhone, "dectphone", 2401056, 2482272, 1728, -55);
    phone.secondLevelDbm = -62;
    phone.spacingKHz = 1728;
    phone.dwellUs = 10000;
    phone.burstUs = 417;
    phone.address = {0x02, 0x31, 0x7E, 0x05, 0xA0};
    devices.push_back(phone);

    SceneDevice video = device(DeviceModel::AnalogVideo, "analogvideo", 2468000, 2468000, 6000, -55);
    video.deviceType = 2;
    devices.push_back(video);

    // A jammer sweeping 5490-5710 MHz every 200 us, clear of the 5 GHz access points.
    SceneDevice jammer = device(DeviceModel::Jammer, "jammer5", 5490000, 5710000, 2000, -40);
    jammer.dwellUs = 200;
    devices.push_back(jammer);

    // Two UHF RFID readers hopping over 50 channels of 500 kHz.
    SceneDevice reader = device(DeviceModel::RfidReader, "rfidreader", 902750, 927250, 400, -40);
    reader.spacingKHz = 500;
    reader.dwellUs = 400000;
    devices.push_back(reader);
    reader.levelDbm = -55;
    reader.dwellUs = 200000;
    devices.push_back(reader);

    // Telemetry between Wi-Fi channels 1 and 6: 2 ms on air every 10 ms.
    SceneDevice telemetry = device(DeviceModel::Telemetry, "fixedfreq", 2424500, 2424500, 500, -60);
    telemetry.dwellUs = 10000;
    telemetry.burstUs = 2000;
    devices.push_back(telemetry);

    devices.push_back(device(DeviceModel::Carrier, "continuous", 5420000, 5420000, 200, -65));
    return devices;
}

std::vector<AccessPoint> sceneAccessPoints() {
    const auto ap = [](std::uint8_t tail, const char* ssid, std::uint16_t channelMHz, float levelDbm, float duty) {
        AccessPoint a;
        a.bssid = {0x00, 0x1A, 0x6B, 0xA0, static_cast<std::uint8_t>(channelMHz % 251), tail};
        a.ssid = ssid;
        a.channelMHz = channelMHz;
        a.levelDbm = levelDbm;
        a.duty = duty;
        return a;
    };
    std::vector<AccessPoint> aps = {
        ap(1, "Brevind-Office", 2437, -45, 0.7f),  // a busy access point
        ap(2, "Lab-Guest", 2412, -65, 0.4f),
        ap(3, "Warehouse", 2462, -60, 0.5f),
        ap(4, "Brevind-Office-5G", 5180, -58, 0.35f),
        ap(5, "Visitor-5G", 5220, -66, 0.3f),
        ap(6, "Backhaul", 5745, -62, 0.4f),
    };
    aps[1].privacy = false;
    aps[4].permanent = false;
    return aps;
}

std::vector<Station> sceneStations(std::uint32_t seed) {
    struct Entry {
        std::size_t accessPoint;
        float levelDbm;
        float duty;
    };
    constexpr Entry ENTRIES[] = {{0, -60, 0.15f}, {0, -68, 0.08f}, {1, -70, 0.05f}, {2, -66, 0.1f},
                                 {2, -74, 0.05f}, {3, -64, 0.1f},  {4, -72, 0.05f}, {5, -69, 0.2f}};
    std::vector<Station> stations;
    for (std::size_t i = 0; i < std::size(ENTRIES); ++i) {
        Station s;
        const std::uint64_t h = scenehash::hashOf(seed, 0x57A7, i);
        s.mac = {0x02, 0x5C, static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                 static_cast<std::uint8_t>(h >> 16), static_cast<std::uint8_t>(i)};
        s.accessPoint = ENTRIES[i].accessPoint;
        s.levelDbm = ENTRIES[i].levelDbm;
        s.duty = ENTRIES[i].duty;
        stations.push_back(s);
    }
    return stations;
}

}  // namespace brevind
