// A NUL byte inside a line of any settings file makes that line a bad line: it must never
// let the reader see a shorter line and take the next line's text for the following field.

#include "crypto/SigningSecrets.h"
#include "support/Config.h"
#include "support/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// Runs three settings readers over files with a NUL byte in a line and checks how far the damage
// reaches. vspconfig.txt assigns values by line position, so reading stops there and later fields
// keep their defaults; sarn.conf goes by key, so only the bad line is dropped; the signing key
// file is refused as a whole. The fixtures open the library log in a temporary folder before the
// reader runs, so the tests can look for the message it left.
struct VspCase {
    const char* name;
    std::string content;
    bool good;  // no line stopped the reading
    std::uint32_t debugMode, updateMs, updateMs5, dwellMs;
    const char* logText;  // expected in the library log, or empty
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const VspCase& c, std::ostream* out) {
    *out << c.name;
}

class VspConfigNul : public ::testing::TestWithParam<VspCase> {
protected:
    void SetUp() override { sarn::detail::openLibraryLog(folder.str()); }
    void TearDown() override { sarn::detail::closeLibraryLog(); }
    // As a member, the folder outlives TearDown, so the log is closed before the folder object
    // goes away.
    sarn::test::TempFolder folder;
};

TEST_P(VspConfigNul, StopsAtTheLineAndShiftsNothing) {
    const VspCase& c = GetParam();
    folder.write("config/vspconfig.txt", c.content);
    SarnVSPConfigParams params;
    EXPECT_EQ(sarn::detail::readConfigFile(folder.str(), params, nullptr), c.good);
    // In the first case the 500 before the NUL must not be used, and 700 must not slip into
    // updateMs: the fields read 0, 1000, 2000 and 35.
    EXPECT_EQ(params.debugMode, c.debugMode);
    EXPECT_EQ(params.updateMs, c.updateMs);
    EXPECT_EQ(params.updateMs5, c.updateMs5);
    EXPECT_EQ(params.dwellMs, c.dwellMs);
    const std::string log = sarn::test::readWholeFile(folder.path() / "logs" / "sarnlib.txt");
    // Files that read well must leave the log empty, so an unexpected warning fails the test as
    // well.
    if (*c.logText)
        EXPECT_NE(log.find(c.logText), std::string::npos) << log;
    else
        EXPECT_TRUE(log.empty()) << log;
}

// Defaults: debugMode 0, updateMs 1000, updateMs5 2000, dwellMs 35.
INSTANTIATE_TEST_SUITE_P(
    Files, VspConfigNul,
    ::testing::Values(
        VspCase{"nul after the number", "0\n500\0junk\n700\n40\n"s, false, 0, 1000, 2000, 35,
                "reading stopped at line 2 (updateMs): the line holds a NUL byte"},
        VspCase{"nul first", "\0"s "1\n500\n"s, false, 0, 1000, 2000, 35, "reading stopped at line 1 (debugMode)"},
        VspCase{"nul in the last line without newline", "1\n500\n700\n4\0"s, false, 1, 500, 700, 35,
                "reading stopped at line 4 (dwellMs)"},
        VspCase{"nul beyond the kept part of a long line", "1\n2" + std::string(2000, ' ') + "\0\n3\n"s, false, 1, 1000,
                2000, 35, "reading stopped at line 2"},
        VspCase{"blank and words shift nothing either", "1\n500 ms\n700\n40\n"s, true, 1, 500, 700, 40, ""},
        VspCase{"carriage returns are whitespace", "1\r\n500\r\n700\r\n40\r\n"s, true, 1, 500, 700, 40, ""}));

class SarnConfNul : public ::testing::Test {
protected:
    void SetUp() override { sarn::detail::openLibraryLog(folder.str()); }
    void TearDown() override { sarn::detail::closeLibraryLog(); }
    sarn::test::TempFolder folder;
};

TEST_F(SarnConfNul, LineIsIgnoredAndTheRestApplies) {
    // The s suffix covers the whole joined literal and keeps the embedded NULs; as a plain C
    // string it would end after 500.
    folder.write("config/sarn.conf", "commandTimeoutMs = 500\0 junk\n"
                                     "localServicePath = /tmp/x\0/evil\n"
                                     "discoveryTimeoutMs = 1500\n"s);
    sarn::detail::SarnPlatformSettings settings;
    sarn::detail::readPlatformSettings(folder.str(), settings, nullptr);
    // The readable part before the NUL, 500, is not applied either.
    EXPECT_EQ(settings.commandTimeoutMs, 30000u);
    EXPECT_TRUE(settings.localServicePath.empty());
    EXPECT_EQ(settings.discoveryTimeoutMs, 1500u);
    const std::string log = sarn::test::readWholeFile(folder.path() / "logs" / "sarnlib.txt");
    EXPECT_NE(log.find("sarn.conf line 1: the line holds a NUL byte, ignored"), std::string::npos) << log;
    EXPECT_NE(log.find("sarn.conf line 2: the line holds a NUL byte, ignored"), std::string::npos) << log;
}

TEST(SigningKeysNul, FileIsRefusedAndDefaultsKept) {
    sarn::test::TempFolder folder;
    // The NUL sits after a value, inside a comment and in the middle of a value. Even the comment
    // line causes a refusal, although the line after it is good.
    for (const std::string& content : {"clientLabel = TestClient\0\n"s, "# comment\0\nclientLabel = TestClient\n"s,
                                       "clientLabel = Test\0lient\n"s}) {
        const auto path = folder.write("vovkeys", content);
        ::chmod(path.c_str(), 0600);
        // Starting from the defaults makes the last check meaningful: a refused file must not have
        // changed the label.
        auto secrets = sarn::crypto::defaultSigningSecrets();
        std::string error;
        EXPECT_EQ(sarn::crypto::loadSigningSecrets(path.string(), secrets, error), sarn::crypto::SecretsLoad::Refused);
        EXPECT_NE(error.find("holds a NUL byte"), std::string::npos) << error;
        EXPECT_EQ(secrets.clientLabel, sarn::crypto::defaultSigningSecrets().clientLabel);
    }
}

}  // namespace
