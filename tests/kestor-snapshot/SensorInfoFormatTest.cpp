// The pieces of the sensor information text that the stand-in cannot vary: a sensor of a
// day's uptime, calibration dates, radio bands at other edges. A protocol session of fixed
// records and no session behind it (no Wi-Fi card line, no channels, no classifiers).

#include "SnapshotFixture.h"

#include "session/KestorStrings.h"
#include "session/SensorInfo.h"

namespace kestortest {
namespace {

// A radio whose info bytes all differ, 10 to 17 with 200 in place of 13, so that a field read from
// the wrong byte shows up in the text.
class FixedRadioBand : public RadioBand {
public:
    FixedRadioBand(std::uint32_t left, std::uint32_t right, std::uint32_t calibrationDate) {
        leftKHz = left;
        rightKHz = right;
        // The date is a decimal number of year, month and day: 20240307 is shown as 2024/03/07.
        radioWord = calibrationDate;
        for (std::uint8_t i = 0; i < 8; ++i)
            info[i] = static_cast<std::uint8_t>(10 + i);
        // 200 is above 127, so reading the byte as signed would give -56.
        info[3] = 200;  // shown unsigned
    }
    ::MonitoredBand* beginMonitoring(SarnMonBandRequest*) override { return nullptr; }
};

// Answers every query with nothing, null or false, except for the sensor status and the radio
// list, which a test fills in before it builds the text.
class FixedSarn : public Sarn {
public:
    sarn::OpenStatus openSensor(bool*, const char16_t*, char16_t**, bool) override { return sarn::OPEN_CONNECTED; }
    // Must do nothing: the array from getRadioBands is the storage of the radios vector and is not
    // for anyone else to free.
    void freeArray(void*) override {}
    SarnStream* createEventStream(SarnStreamRequest*) override { return nullptr; }
    // The list ends at a null pointer, since no count goes with it. The pointer holds only until
    // radios is changed.
    RadioBand** getRadioBands(bool) override { return radios.data(); }
    Classifier** getClassifiers() override { return nullptr; }
    bool isTemplateLoaded(unsigned) override { return false; }
    unsigned* getTemplateList() override { return nullptr; }
    bool setAntenna(sarn::AntennaSelect) override { return false; }
    ::SensorStatus* getSensorStatus() override { return new ::SensorStatus(status); }
    WifiNICs* getWifiNICs() override { return nullptr; }
    VspClient* getClients(unsigned* count) override {
        *count = 0;
        return nullptr;
    }
    ChannelMap* getChannelList(unsigned) override { return nullptr; }
    bool kickClient(const char16_t*, unsigned, unsigned) override { return false; }
    bool setDebug(unsigned) override { return false; }
    bool restartSensor(unsigned) override { return false; }
    SarnVSPConfigParams* getConfigParams() override { return nullptr; }

    ::SensorStatus status;
    // A lone null entry is an empty list; with no entry at all there would be no end mark to read.
    std::vector<RadioBand*> radios{nullptr};
};

class SensorInfoFormatTest : public KestorTest {
protected:
    void SetUp() override {
        KestorTest::SetUp();
        // No session is created in these tests, so the fixture loads the texts itself, and
        // TearDown frees them before the base class cleans up.
        ASSERT_TRUE(kestor::loadResourceLibrary());
    }
    void TearDown() override {
        kestor::freeResourceLibrary();
        KestorTest::TearDown();
    }

    // Builds the text without a session, which is why the second argument is null. The returned
    // string is separate from the SensorInfo, which ends with this call.
    std::string textOf(FixedSarn& sarn) {
        kestor::SensorInfo info(&sarn, nullptr);
        info.buildText();
        return utf8(info.text());
    }
    static bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }
};

TEST_F(SensorInfoFormatTest, StatusFields) {
    FixedSarn sarn;
    // One of each unit, 90061 seconds in all, so a wrong divisor or remainder changes at least one
    // of the four numbers.
    sarn.status.uptimeSecs = 86400 + 3600 + 60 + 1;
    sarn.status.hardwareVersion = 0x04030201;
    sarn.status.vspVersion = 0x01020003;
    // Level 2 is shown as True, not as a number.
    sarn.status.debugLevel = 2;
    sarn.status.platformWord = 7;
    const std::string text = textOf(sarn);
    EXPECT_TRUE(has(text, "Uptime: 1 Days: 1 Hours: 1 Minutes: 1 Seconds\r\n")) << text;
    EXPECT_TRUE(has(text, "Vesk Version: 4.3.2.1\r\n")) << text;
    EXPECT_TRUE(has(text, "Negotiated VOV Version: 1.2.3\r\n")) << text;
    EXPECT_TRUE(has(text, "Debug Mode Enabled: True\r\nFailure Count: 7\r\n")) << text;
    // No client list, no Wi-Fi card line; the later headings always stand.
    EXPECT_FALSE(has(text, "Other Connected Clients:"));
    EXPECT_FALSE(has(text, "WiFi Card"));
    EXPECT_TRUE(has(text, "Radio Data:\r\nSupported Frequency Bands:\r\nSupported Channels:\r\nClassifiers:\r\n")) << text;
}

TEST_F(SensorInfoFormatTest, RadioBandsWithTheirStandardBands) {
    FixedRadioBand rfid(902000, 928000, 20240307);
    FixedRadioBand fiveGhz(4900000, 5850000, 19991231);
    FixedRadioBand narrow(2403000, 2470000, 0);  // covers no standard band whole
    FixedRadioBand low(100, 900, 20240101);
    FixedSarn sarn;
    // The closing null ends the list. The radios are locals declared before sarn, so they outlive
    // it.
    sarn.radios = {&rfid, &fiveGhz, &narrow, &low, nullptr};
    const std::string text = textOf(sarn);

    // The fields do not follow the byte order: the radio version is info[7], the type info[6], the
    // PCB version info[2] and the calibration format info[0]. The 15 in info[5] is not part of
    // this text.
    EXPECT_TRUE(has(text, "\tRadio Band: 902 - 928 MHz\r\n\t\tSerial Number: 00:00:00:00:00:00"
                          "\r\n\t\tRadio Version: 17\r\n\t\tRadio Type: 16\r\n\t\tPCB Version: 12"
                          "\r\n\t\tPCB Type: 200\r\n\t\tBOM Version: 14\r\n\t\tCalibration Format: 10"
                          "\r\n\t\tCalibration Procedure Version: 11\r\n\t\tCalibration Date: 2024/03/07\r\n"))
        << text;
    // The unit follows the size of the edges: this radio is shown in GHz with two decimals, the
    // 902000 kHz one in whole MHz, and the one from 100 to 900 stays in KHz.
    EXPECT_TRUE(has(text, "\tRadio Band: 4.90 - 5.85 GHz\r\n")) << text;
    EXPECT_TRUE(has(text, "Calibration Date: 1999/12/31\r\n")) << text;
    // A date of 0 is still printed: month and day are padded to two digits, the year is not.
    EXPECT_TRUE(has(text, "Calibration Date: 0/00/00\r\n")) << text;
    EXPECT_TRUE(has(text, "\tRadio Band: 100 - 900 KHz\r\n")) << text;
    // The match runs from one heading to the next, so an extra band would break it. The first
    // radio gives the 900 MHz band and the second the five around 5 GHz; the narrow one starts at
    // 2403 MHz, above the 2400 MHz edge, and adds none.
    EXPECT_TRUE(has(text, "Supported Frequency Bands:\r\n\t900 MHz Band\r\n\tUS Public Safety Band\r\n"
                          "\tUNII Lower 5 GHz Band\r\n\tUNII Middle 5 GHz Band\r\n\tEMEA Middle 5 GHz Band\r\n"
                          "\tUNII Upper 5 GHz Band\r\nSupported Channels:"))
        << text;
}

}  // namespace
}  // namespace kestortest
