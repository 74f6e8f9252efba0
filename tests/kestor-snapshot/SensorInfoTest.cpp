/*
 * Checks the text a started session gives about its sensor. The first three cases read it through
 * sensorInfoOf, either whole against a golden file or by searching for one section of it. Because
 * uptimes, ports and user names change between runs, masked() puts fixed words in their place
 * before a comparison that would meet them. The golden file has LF ends, while the section
 * searches run on the CRLF text. The last two cases use getSensorInfo directly: how getText cuts
 * its output, and that there is no object before the sensor is started.
 */
#include "SnapshotFixture.h"

#include "session/SensorInfo.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace kestortest {
namespace {

using SensorInfoTest = KestorTest;

// What differs from run to run (uptimes, ports, the client's user name) in a fixed form.
std::string masked(const std::string& text) {
    static const std::regex uptime(R"(Uptime: \d+ Days: \d+ Hours: \d+ Minutes: \d+ Seconds)");
    static const std::regex port(R"(Port: \d+)");
    static const std::regex client(R"(^.* (\d+\.\d+\.\d+\.\d+):\d+ VOV: ([0-9.]+) Uptime: \d+ sec \((\w+)\)$)");
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // getline leaves the CR on the line, and the client pattern is anchored at the end, so it
        // would not match with a CR there. It is taken off here and put back below.
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf)
            line.pop_back();
        line = std::regex_replace(line, uptime, "Uptime: <uptime>");
        line = std::regex_replace(line, port, "Port: <port>");
        line = std::regex_replace(line, client, "<name> $1:<port> VOV: $2 Uptime: <secs> sec ($3)");
        out += line + (crlf ? "\r\n" : "\n");
    }
    // A last line without a line end gains an LF here, so "a" comes back as "a" plus LF.
    return out;
}

// A file that cannot be opened gives an empty string, which is why the caller checks for that
// before comparing.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST_F(SensorInfoTest, StandInTextMatchesTheReviewedText) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    session->addChannel(1, 2401000000, 2423000000, u"Ch 1");
    session->addChannel(6, 2426000000, 2448000000, u"Ch 6");
    const kestor::RfRange wifi(2400000000, 2483500000, nullptr);
    // The bands alone: the classifiers stay unloaded until an interferer stream opens.
    ASSERT_EQ(session->setUpBands(&wifi, 1), 1);

    std::string text = utf8(sensorInfoOf(session));
    ASSERT_TRUE(crlfToLf(text)) << "every line ends in CRLF";
    const std::string golden = readFile(std::string(TEST_SOURCE_DIR) + "/kestor-snapshot/golden/sensor-info.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(masked(text), golden);
}

TEST_F(SensorInfoTest, OnlyTheStandardBandsARadioCovers) {
    // 2400-2483.5 MHz rounds to 2400-2484: the 2.4 GHz band (2402-2472) only.
    brevind::Options options;
    options.radioBands = brevind::RADIO_BAND_2_4_GHZ;
    startStandIn(options);
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    const std::string text = utf8(sensorInfoOf(session));
    // Running on to the next heading makes a second band in the list fail the search.
    EXPECT_NE(text.find("Supported Frequency Bands:\r\n\t2.4 GHz Band\r\nSupported Channels:\r\n"), std::string::npos)
        << text;
}

TEST_F(SensorInfoTest, ListsTheOtherClientsWithTheirVersionAndRole) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* first = startedSession(callback);
    RecordingCallback secondCallback;
    auto* second = new KestorImpl(&secondCallback, nullptr, false);
    // Listed before the first assertion, since a failing ASSERT returns from the test at once.
    extraSessions.push_back(second);
    // Starts as true so that the false below must have been written by startSensor.
    bool master = true;
    ASSERT_EQ(second->startSensor(&master, u"127.0.0.2", nullptr), 0);
    EXPECT_FALSE(master);

    // Each console's own connection is left out: the master sees the slave, and the slave the master.
    const std::string text = masked(utf8(sensorInfoOf(first)));
    EXPECT_NE(text.find("Other Connected Clients:\r\n"
                        "<name> 127.0.0.1:<port> VOV: 1.1.0 Uptime: <secs> sec (Slave)\r\n\r\nPLT Info:"),
              std::string::npos)
        << text;
    const std::string slaveText = masked(utf8(sensorInfoOf(second)));
    EXPECT_NE(slaveText.find("Other Connected Clients:\r\n"
                             "<name> 127.0.0.1:<port> VOV: 1.1.0 Uptime: <secs> sec (Master)\r\n\r\nPLT Info:"),
              std::string::npos)
        << slaveText;
}

TEST_F(SensorInfoTest, GetTextCutsAndEndsTheText) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    AboutSensorInfo* info = session->getSensorInfo();
    ASSERT_NE(info, nullptr);
    info->buildText();

    // One element more than the 16 passed below, as a guard against a write past the end.
    char16_t buffer[17];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The size counts the terminator: 16 leaves room for 15 characters, and the result is the
    // length without it.
    EXPECT_EQ(info->getText(buffer, 16), 15u);
    EXPECT_EQ(std::u16string(buffer), u"Sensor ID: 00:1");
    EXPECT_EQ(buffer[16], u'#');

    buffer[0] = u'#';
    // With size 0 there is no room even for a terminator, so the buffer stays untouched; size 1
    // holds the terminator alone.
    EXPECT_EQ(info->getText(buffer, 0), 0u);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(info->getText(buffer, 1), 0u);
    EXPECT_EQ(buffer[0], u'\0');
    info->release();
}

TEST_F(SensorInfoTest, NoneBeforeTheSensorIsStarted) {
    startStandIn();
    RecordingCallback callback;
    Kestor* session = initKestor(&callback, nullptr);
    EXPECT_EQ(session->getSensorInfo(), nullptr);
}

}  // namespace
}  // namespace kestortest
