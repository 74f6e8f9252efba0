/*
 * Tests the readers of the two settings files, using real files in a temporary folder.
 * vspconfig.txt is read by position, line n setting entry n - 1 of CONFIG_FIELDS, so one bad line
 * ends the reading; sarn.conf is read by key, so a bad line costs only itself. The ConfigFiles
 * fixture opens the library log, writes the files and reads the log back. fullFile gives each line
 * a value of its own, and the bad-line tests replace one of those lines to see which fields were
 * still set.
 */
#include "support/Config.h"
#include "support/ConfigFields.h"
#include "support/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sarn::detail::CONFIG_FIELDS;
using sarn::detail::SarnPlatformSettings;

class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override { sarn::detail::openLibraryLog(folder.str()); }
    void TearDown() override { sarn::detail::closeLibraryLog(); }
    // The tests call this while the log is still open, so they depend on log lines reaching the
    // file before closeLibraryLog runs.
    std::string libraryLog() const { return sarn::test::readWholeFile(folder.path() / "logs" / "sarnlib.txt"); }
    void writeConfig(const std::string& content) const { folder.write("config/vspconfig.txt", content); }
    void writeSettings(const std::string& content) const { folder.write("config/sarn.conf", content); }

    // The fields as numbers, in file order.
    static std::vector<std::uint32_t> fieldValues(const SarnVSPConfigParams& params) {
        std::vector<std::uint32_t> values;
        // Going through the table's getters turns fields of different widths into plain numbers
        // that can be compared in one go.
        for (const auto& field : CONFIG_FIELDS)
            values.push_back(field.get(params));
        return values;
    }

    sarn::test::TempFolder folder;
};

// A missing file is not an error: the reader returns true and leaves the parameters alone.
TEST_F(ConfigFiles, MissingFileKeepsDefaults) {
    SarnVSPConfigParams params;
    EXPECT_TRUE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    EXPECT_EQ(fieldValues(params), fieldValues(SarnVSPConfigParams()));
}

TEST_F(ConfigFiles, OneLineSetsDebugModeAndItsPingInterval) {
    writeConfig("1\n");
    SarnVSPConfigParams params;
    EXPECT_TRUE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    EXPECT_EQ(params.debugMode, 1u);
    auto expected = fieldValues(SarnVSPConfigParams());
    expected[0] = 1;
    EXPECT_EQ(fieldValues(params), expected);
    // pingIntervalMs is 0 in the default settings, which leaves the choice to the debug mode:
    // 300000 ms with debugMode 1, 6000 ms with 0.
    EXPECT_EQ(sarn::detail::effectivePingIntervalMs(SarnPlatformSettings(), params), 300000u);
    EXPECT_EQ(sarn::detail::effectivePingIntervalMs(SarnPlatformSettings(), SarnVSPConfigParams()), 6000u);
}

// Thirty-six lines: n + 100 in decimal, the hex lines as 0x of n + 0x100.
std::string fullFile() {
    std::string text;
    for (std::size_t i = 0; i < CONFIG_FIELDS.size(); ++i) {
        char line[32];
        // The hex lines end in CR LF and the decimal ones in LF, so both line endings are covered
        // by one file.
        if (CONFIG_FIELDS[i].hex)
            std::snprintf(line, sizeof line, "0x%zx\r\n", i + 0x100);
        else
            std::snprintf(line, sizeof line, "%zu\n", i + 100);
        text += line;
    }
    return text;
}

TEST_F(ConfigFiles, EveryLineSetsItsField) {
    writeConfig(fullFile());
    SarnVSPConfigParams params;
    EXPECT_TRUE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    for (std::size_t i = 0; i < CONFIG_FIELDS.size(); ++i)
        EXPECT_EQ(CONFIG_FIELDS[i].get(params), CONFIG_FIELDS[i].hex ? i + 0x100 : i + 100) << CONFIG_FIELDS[i].name;
    EXPECT_EQ(params.classifierWord, 0x109u);
    EXPECT_EQ(params.bandByteLow, 135u);
}

struct BadLineCase {
    const char* name;
    std::size_t line;      // 1-based
    const char* text;      // replaces that line
    std::size_t readUpTo;  // lines applied before the stop
};

void PrintTo(const BadLineCase& c, std::ostream* out) {
    *out << c.name;
}

// ConfigFiles already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ConfigBadLine : public ConfigFiles, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(ConfigBadLine, StopsThereAndLogsWhere) {
    const BadLineCase& c = GetParam();
    std::string text;
    const std::string full = fullFile();
    std::size_t lineStart = 0;
    for (std::size_t n = 1; n <= CONFIG_FIELDS.size(); ++n) {
        // One past the newline, so that the copied line keeps its own ending. The search cannot
        // fail, because fullFile ends each line with a newline.
        const std::size_t end = full.find('\n', lineStart) + 1;
        text += n == c.line ? std::string(c.text) + "\n" : full.substr(lineStart, end - lineStart);
        lineStart = end;
    }
    writeConfig(text);
    SarnVSPConfigParams params;
    EXPECT_FALSE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    const SarnVSPConfigParams defaults;
    for (std::size_t i = 0; i < CONFIG_FIELDS.size(); ++i) {
        const std::uint32_t fromFile = CONFIG_FIELDS[i].hex ? i + 0x100 : i + 100;
        EXPECT_EQ(CONFIG_FIELDS[i].get(params), i < c.readUpTo ? fromFile : CONFIG_FIELDS[i].get(defaults))
            << CONFIG_FIELDS[i].name;
    }
    // The log counts lines from 1, like BadLineCase::line, not from 0 like the table.
    EXPECT_NE(libraryLog().find("W:00000000: vspconfig.txt: reading stopped at line " + std::to_string(c.line)),
              std::string::npos)
        << libraryLog();
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigBadLine,
                         ::testing::Values(BadLineCase{"hex line without 0x", 10, "2047", 9},
                                           BadLineCase{"upper-case prefix", 11, "0X7F", 10},
                                           BadLineCase{"blank before 0x", 20, " 0x10", 19},
                                           BadLineCase{"word", 1, "debug", 0},
                                           BadLineCase{"empty line", 5, "", 4},
                                           BadLineCase{"negative", 2, "-1", 1},
                                           BadLineCase{"beyond 32 bits", 3, "4294967296", 2}));

TEST_F(ConfigFiles, ValuesAreCutToTheFieldWidth) {
    std::string text;
    for (int n = 1; n <= 13; ++n)
        text += CONFIG_FIELDS[n - 1].hex ? "0x7ff\n" : "1\n";
    text += "300\n";  // aqByte: a byte
    writeConfig(text);
    SarnVSPConfigParams params;
    EXPECT_TRUE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    // 300 is 0x12C, and only the low byte 0x2C, which is 44, fits the field. The value is cut
    // without being treated as a bad line.
    EXPECT_EQ(params.aqByte, 44);
    EXPECT_EQ(params.bandByte, 20);  // line 15 missing: default
}

TEST_F(ConfigFiles, LastLineSetsOnlyTheLowByte) {
    SarnVSPConfigParams params;
    params.bandByteLow = 0x1200;
    std::string text = fullFile();
    // 135 is the value of the last line, so searching from the end removes just that line. The
    // replacement also shows that words after a number do no harm.
    text = text.substr(0, text.rfind("135")) + "4660 trailing words are ignored\n";
    writeConfig(text);
    EXPECT_TRUE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    EXPECT_EQ(params.bandByteLow, 0x1234);
}

TEST_F(ConfigFiles, AnOverlongLineCountsAsOneLine) {
    // The rest of the long line must be thrown away. If it counted as a line of its own, 2500
    // would move on to updateMs5 or the reading would stop.
    writeConfig("1" + std::string(3000, ' ') + "\n2500\n");
    SarnVSPConfigParams params;
    EXPECT_TRUE(sarn::detail::readConfigFile(folder.str(), params, nullptr));
    EXPECT_EQ(params.debugMode, 1u);
    EXPECT_EQ(params.updateMs, 2500u);
    EXPECT_EQ(params.updateMs5, 2000u);
}

TEST_F(ConfigFiles, PlatformSettingsDefaults) {
    SarnPlatformSettings settings;
    sarn::detail::readPlatformSettings(folder.str(), settings, nullptr);
    EXPECT_EQ(settings.sensorPort, 37540);
    EXPECT_EQ(settings.commandTimeoutMs, 30000u);
    EXPECT_EQ(settings.handshakeTimeoutMs, 10000u);
    EXPECT_EQ(settings.discoveryTimeoutMs, 3000u);
    EXPECT_EQ(settings.pingIntervalMs, 0u);
    EXPECT_EQ(settings.pollIntervalMs, 60000u);
    EXPECT_EQ(settings.localServiceStartTimeoutMs, 10000u);
    EXPECT_EQ(settings.maxUnsignedBytes, 262144u);
    EXPECT_EQ(settings.maxUnsignedMs, 15000u);
    // The folder is passed with a trailing slash, and the path must still have only one slash
    // before config.
    EXPECT_EQ(sarn::detail::signingKeyFilePath(settings, folder.str() + "/"), folder.str() + "/config/vovkeys");
    const std::string program = sarn::detail::localServiceProgram(settings);
    EXPECT_EQ(std::filesystem::path(program).filename(), "brevind");
    EXPECT_TRUE(std::filesystem::path(program).is_absolute());
    // A missing sarn.conf is normal and leaves no log line.
    EXPECT_TRUE(libraryLog().empty());
}

TEST_F(ConfigFiles, PlatformSettingsFile) {
    // Mixes the forms the reader has to accept: a comment, a blank line, blanks around the key and
    // value, no blanks around the equals sign, and a CR LF ending.
    writeSettings("# test settings\n"
                  "sensorPort = 40000\n"
                  "  commandTimeoutMs=500  \n"
                  "\n"
                  "pingIntervalMs = 2000\r\n"
                  "localServicePath = /opt/sensor/brevind\n"
                  "signingKeyFile = /etc/sarn/keys\n"
                  "maxUnsignedBytes = 4096\n");
    SarnPlatformSettings settings;
    sarn::detail::readPlatformSettings(folder.str(), settings, nullptr);
    EXPECT_EQ(settings.sensorPort, 40000);
    EXPECT_EQ(settings.commandTimeoutMs, 500u);
    EXPECT_EQ(settings.pingIntervalMs, 2000u);
    EXPECT_EQ(settings.maxUnsignedBytes, 4096u);
    EXPECT_EQ(sarn::detail::localServiceProgram(settings), "/opt/sensor/brevind");
    // An absolute key file path is used as it is, without the folder in front.
    EXPECT_EQ(sarn::detail::signingKeyFilePath(settings, folder.str()), "/etc/sarn/keys");
    // A ping interval other than 0 in sarn.conf wins over the 6000 ms that debugMode 0 would give.
    EXPECT_EQ(sarn::detail::effectivePingIntervalMs(settings, SarnVSPConfigParams()), 2000u);
    EXPECT_TRUE(libraryLog().empty());
}

struct BadSettingCase {
    const char* line;
    const char* logText;
};

// Names a failing case by its settings line, which is unique in the list.
void PrintTo(const BadSettingCase& c, std::ostream* out) {
    *out << c.line;
}

class PlatformSettingRefused : public ConfigFiles, public ::testing::WithParamInterface<BadSettingCase> {};

TEST_P(PlatformSettingRefused, KeepsTheDefaultWithALogLine) {
    writeSettings(std::string("discoveryTimeoutMs = 1500\n") + GetParam().line + "\n");
    SarnPlatformSettings settings;
    sarn::detail::readPlatformSettings(folder.str(), settings, nullptr);
    EXPECT_EQ(settings.discoveryTimeoutMs, 1500u);  // a bad line spoils nothing else
    EXPECT_EQ(settings.sensorPort, 37540);
    // Numbers are refused in two ways. 70000 can be parsed but fails the port's range check, while
    // 99999999999 does not fit 32 bits and is reported as not a number; in both cases the old
    // value stays.
    EXPECT_EQ(settings.commandTimeoutMs, 30000u);
    EXPECT_NE(libraryLog().find(std::string("W:00000000: sarn.conf line 2: ") + GetParam().logText), std::string::npos)
        << libraryLog();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlatformSettingRefused,
    ::testing::Values(BadSettingCase{"sensorPrt = 1", "unknown setting \"sensorPrt\" ignored"},
                      BadSettingCase{"sensorPort = 0", "sensorPort = 0 is outside 1..65535, keeping 37540"},
                      BadSettingCase{"sensorPort = 70000", "sensorPort = 70000 is outside 1..65535, keeping 37540"},
                      BadSettingCase{"commandTimeoutMs = 30s", "\"30s\" is not a number for commandTimeoutMs, keeping 30000"},
                      BadSettingCase{"commandTimeoutMs = -5", "\"-5\" is not a number for commandTimeoutMs, keeping 30000"},
                      BadSettingCase{"commandTimeoutMs =", "\"\" is not a number for commandTimeoutMs, keeping 30000"},
                      BadSettingCase{"commandTimeoutMs = 99999999999", "\"99999999999\" is not a number"},
                      BadSettingCase{"just words", "\"just words\" is not key = value, ignored"}));

}  // namespace
