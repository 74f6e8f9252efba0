// The session library's lines in the protocol library's log.

#include "FakeSession.h"

#include "common/TempInstall.h"
#include "support/KestorLog.h"
#include "support/TextFormat.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <cinttypes>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class KestorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a callback the protocol library only opens its log: logs/sarnlib.txt.
        EXPECT_EQ(initSarn(install.path().c_str(), nullptr, u"tester", 0, nullptr), nullptr);
    }

    // Gives the log's text lines without their endings. What follows the last CRLF is left out, so
    // an entry written without its CRLF lowers the count the tests compare.
    std::vector<std::string> lines() const {
        // Binary mode keeps the "\r" on platforms that translate line ends; the search below needs
        // both bytes.
        std::ifstream in(install.path() / "logs" / "sarnlib.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> result;
        std::string text = all.str();
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.push_back(text.substr(start, end - start));
        return result;
    }

    testcommon::TempInstall install;
};

TEST_F(KestorLogTest, LevelsBecomeSeverityLettersInTheLogFormat) {
    const struct {
        int level;
        char letter;
    } cases[] = {{1, 'E'}, {2, 'W'}, {3, 'I'}, {7, 'D'}, {0, 'D'}};
    // The value does not fit 32 bits, so a formatter that read a 32-bit argument for PRId64 would
    // print another number.
    for (const auto& c : cases)
        kestorLog(c.level, "level %d, %s %" PRId64, c.level, "wide", std::int64_t{-5000000000});
    const auto written = lines();
    ASSERT_EQ(written.size(), std::size(cases));
    for (std::size_t i = 0; i < written.size(); ++i) {
        // "%H:%M:%S %d %b", then " %c:%08x: " and the text.
        const std::string& line = written[i];
        // The time part "HH:MM:SS DD Mon" takes 15 characters and a space. The letter, ':', eight
        // hex digits and ": " take 12 more, so the text starts at 16 + 12 = 28.
        ASSERT_GE(line.size(), 28u) << line;
        int hour = -1, minute = -1, second = -1, day = -1;
        char month[4] = {};
        // "%3c" stores three characters and no terminator; the zeroed fourth byte of month ends
        // the string.
        ASSERT_EQ(std::sscanf(line.c_str(), "%2d:%2d:%2d %2d %3c", &hour, &minute, &second, &day, month), 5) << line;
        EXPECT_TRUE(hour >= 0 && hour < 24 && day >= 1 && day <= 31) << line;
        EXPECT_EQ(line.substr(16, 12), std::string(1, cases[i].letter) + ":00000000: ") << line;
        EXPECT_EQ(line.substr(28), "level " + std::to_string(cases[i].level) + ", wide -5000000000");
    }
}

TEST_F(KestorLogTest, LongTextIsCutAt511BytesOnACharacterBoundary) {
    kestorLog(3, "%s", std::string(600, 'x').c_str());
    // 510 ASCII bytes, then two-byte characters: byte 511 would split one.
    kestorLog(3, "%s%s", std::string(510, 'y').c_str(), "\xC3\xA9\xC3\xA9");
    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    const auto text = [](const std::string& line) { return line.substr(28); };
    EXPECT_EQ(text(written[0]), std::string(511, 'x'));
    EXPECT_EQ(text(written[1]), std::string(510, 'y'));
}

TEST_F(KestorLogTest, InterfererStateLinesUnlessQuiet) {
    Interferer up;
    up.active = 1;
    up.instanceId = 0x1234567800000042ull;  // the low 32 bits are logged
    Interferer down;
    down.instanceId = 7;
    logInterfererState(up, false);
    logInterfererState(down, false);
    // The quiet call writes nothing, so three calls leave two lines.
    logInterfererState(up, true);
    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    // 0x42 is 66; the upper half, 0x12345678, does not show.
    EXPECT_NE(written[0].find(" I:00000000: Device up, instanceId 66"), std::string::npos) << written[0];
    EXPECT_NE(written[1].find("Device down, instanceId 7"), std::string::npos) << written[1];
}

TEST(TextFormatTest, FormatsUtf16FormatsThroughUtf8) {
    // The format is UTF-16 but the "%s" argument is a narrow string, read as UTF-8. The é must
    // come through from both.
    EXPECT_EQ(kestor::formatText(u"%d dBm on \u00e9 %s", -70, "ch\u00e9"), u"-70 dBm on \u00e9 ch\u00e9");
    EXPECT_EQ(kestor::formatText(nullptr), u"");
}

}  // namespace
