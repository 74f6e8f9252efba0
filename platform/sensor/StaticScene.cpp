/*
 * Answers the sensor's questions about its hardware from constants and the three constructor
 * arguments, reading nothing from the host, so equal arguments give equal answers on each call.
 * The radio band bits select which bands are listed, while the NIC kind and count shape the Wi-Fi
 * facts. The methods share no changing state and can be called in any order.
 */
#include "StaticScene.h"

#include <cstdio>

namespace brevind {

namespace {

// The fifth byte is 0x20 here and 0x21 in the NIC addresses made by wifi(), so the sensor and its
// NICs never share an address.
constexpr MacAddress SENSOR_MAC = {0x00, 0x1A, 0x6B, 0x10, 0x20, 0x31};

// Each radio's calibration date, written as the decimal number yyyymmdd.
constexpr std::uint32_t WIFI_RADIOS_CALIBRATED = 20250314;
constexpr std::uint32_t RFID_RADIO_CALIBRATED = 20250402;

// Fills in what the bands have in common and takes the rest as arguments. Serial numbers differ
// only in their last byte, so serialTail must be different for each band.
RadioBandFacts band(std::uint32_t leftKHz, std::uint32_t rightKHz, std::uint32_t resolutionLimit,
                    std::uint32_t radioKind, std::uint32_t calibrationDate, std::int8_t minRef, std::int8_t maxRef,
                    std::uint8_t antennaMask, std::uint8_t serialTail) {
    RadioBandFacts facts;
    facts.leftKHz = leftKHz;
    facts.rightKHz = rightKHz;
    facts.bandwidthKHz = 20000;
    facts.resolutionLimit = resolutionLimit;
    facts.radioKind = radioKind;
    facts.radioWord = calibrationDate;
    facts.info = {1, 2, 0, 4, 8, 0};
    facts.serial = {0x52, 0x42, 0x00, 0x07, 0x31, serialTail};
    facts.minRefAmplitude = minRef;
    facts.maxRefAmplitude = maxRef;
    facts.antennaMask = antennaMask;
    facts.info39 = 3;
    facts.info40 = 1;
    return facts;
}

// Channel numbers are turned into centre frequencies: channel 1 gives 2407 + 5 = 2412 MHz, channel
// 36 gives 5000 + 180 = 5180 MHz. The 5 GHz loops step by 4, the spacing of 20 MHz channels, which
// makes 11 + 8 + 5 = 24 entries.
std::vector<std::uint16_t> wifiChannelsMHz() {
    std::vector<std::uint16_t> channels;
    for (std::uint16_t n = 1; n <= 11; ++n)
        channels.push_back(static_cast<std::uint16_t>(2407 + 5 * n));
    for (std::uint16_t n = 36; n <= 64; n += 4)
        channels.push_back(static_cast<std::uint16_t>(5000 + 5 * n));
    for (std::uint16_t n = 149; n <= 165; n += 4)
        channels.push_back(static_cast<std::uint16_t>(5000 + 5 * n));
    return channels;
}

}  // namespace

StaticScene::StaticScene(std::uint16_t nicKind, unsigned nicCount, unsigned radioBands)
    : nicKind_(nicKind), nicCount_(nicCount), radioBands_(radioBands) {}

// Each bit is tested on its own, so the list holds from zero to three bands in a fixed order. With
// none, handleSnapshotBuffer finds no radio for any frequency and refuses it as unsupported.
std::vector<RadioBandFacts> StaticScene::radioBands() const {
    // 2.4 GHz with two internal and the external antenna, 5 GHz with one internal and the
    // external antenna, 900 MHz (radio kind 2) with the default antenna only. The radio factors
    // give a 20 MHz radio span at 2.4 and 5 GHz and 6 MHz at 900 MHz (500 Hz per unit).
    std::vector<RadioBandFacts> bands;
    if ((radioBands_ & RADIO_BAND_2_4_GHZ) != 0)
        bands.push_back(band(2400000, 2483500, 40000, 1, WIFI_RADIOS_CALIBRATED, -50, 0, 0x0F, 0x01));
    if ((radioBands_ & RADIO_BAND_5_GHZ) != 0)
        bands.push_back(band(5150000, 5850000, 40000, 1, WIFI_RADIOS_CALIBRATED, -50, 0, 0x0B, 0x02));
    if ((radioBands_ & RADIO_BAND_900_MHZ) != 0)
        bands.push_back(band(902000, 928000, 12000, 2, RFID_RADIO_CALIBRATED, -60, 10, 0x01, 0x03));
    return bands;
}

PlatformFacts StaticScene::platform() const {
    PlatformFacts facts;
    facts.mac = SENSOR_MAC;
    facts.text = "Brevind spectrum sensor stand-in";
    facts.platformVersion = 0x02010005;
    facts.hardwareVersion = 0x03000102;
    facts.driverVersion = 0x01040007;
    facts.appVersion = 0x02030011;
    facts.platformWord = 1;
    return facts;
}

LoadFacts StaticScene::load() const { return LoadFacts{12, 34, 5}; }

WifiFacts StaticScene::wifi() const {
    WifiFacts facts;
    facts.nicKind = nicKind_;
    // Without a Wi-Fi NIC (an RFID sensor) the sensor has no Wi-Fi channels to offer.
    if (nicKind_ == 0 || nicCount_ > 0)
        facts.channelsMHz = wifiChannelsMHz();
    // Kind 0 reports exactly one NIC whatever nicCount says, and returns before the list is built.
    if (nicKind_ == 0) {
        NicFacts nic;
        nic.mac = {0x00, 0x1A, 0x6B, 0x10, 0x21, 0x30};
        facts.nics.push_back(nic);
        facts.kind0VersionWord = 1;
        facts.kind0MacRevision = 0x21;
        facts.kind0PhyRevision = 0x43;
        facts.kind0EepromRevision = 0x5006;
        facts.kind0RadioRevision = 0x27;
        return facts;
    }
    // The index keeps the NICs apart: the first gets version 0x01020000 and an address ending in
    // 0x31, the eighth 0x01020007 and 0x38. A count of 0 leaves both the NIC and channel lists
    // empty.
    for (unsigned i = 0; i < nicCount_; ++i) {
        NicFacts nic;
        nic.version = 0x01020000 + i;
        nic.mac = {0x00, 0x1A, 0x6B, 0x10, 0x21, static_cast<std::uint8_t>(0x31 + i)};
        char details[32];
        std::snprintf(details, sizeof details, "802.11abgn radio %u", i + 1);
        nic.details = details;
        nic.vendor = "Brevind Wireless";
        facts.nics.push_back(nic);
    }
    return facts;
}

}  // namespace brevind
