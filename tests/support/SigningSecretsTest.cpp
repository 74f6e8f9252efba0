/*
 * Checks how signing secrets are loaded from a file over the built-in defaults. The file tests
 * start with secrets holding the defaults, call loadSigningSecrets on a path, and look at the
 * result, the secrets or the error text. A missing file and a refused one both leave the defaults
 * in place; a loaded one replaces just the settings it names. A refusal has to give its reason
 * without showing a key or label.
 */
#include "crypto/SigningSecrets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using sarn::crypto::SecretsLoad;
using sarn::crypto::SigningSecrets;

constexpr const char* KEY_HEX = "00112233445566778899aabbccddeeff";
constexpr const char* CLIENT_LABEL = "TestClient";
constexpr const char* SENSOR_LABEL = "TestSensor12";

// A byte above 0x7F fails either way: negative where char is signed, above 0x7E where it is not.
// Empty text passes, so the sizes need their own check.
bool printableAscii(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

TEST(SigningSecretsDefaults, HaveTheSizesBothSidesExpect) {
    const SigningSecrets secrets = sarn::crypto::defaultSigningSecrets();
    EXPECT_EQ(secrets.clientLabel.size(), 10u);
    EXPECT_EQ(secrets.sensorLabel.size(), 12u);
    EXPECT_TRUE(printableAscii(secrets.clientLabel));
    EXPECT_TRUE(printableAscii(secrets.sensorLabel));
    EXPECT_NE(secrets.key, (std::array<std::uint8_t, 16>{}));
    for (std::uint8_t byte : secrets.key)
        EXPECT_TRUE(byte >= 0x20 && byte <= 0x7E);
}

class SigningSecretsFile : public ::testing::Test {
protected:
    std::string writeSecrets(const std::string& content, mode_t mode) {
        const auto path = folder.write("config/vovkeys", content);
        // Set after writing, since a 0400 file does not let its ordinary owner open it for
        // writing, and set outright because the umask limits the mode a file is created with.
        chmod(path.c_str(), mode);
        return path.string();
    }

    sarn::test::TempFolder folder;
    SigningSecrets secrets = sarn::crypto::defaultSigningSecrets();
    std::string error;
};

TEST_F(SigningSecretsFile, MissingFileKeepsDefaults) {
    EXPECT_EQ(sarn::crypto::loadSigningSecrets((folder.path() / "none").string(), secrets, error), SecretsLoad::Missing);
    EXPECT_EQ(secrets.key, sarn::crypto::defaultSigningSecrets().key);
}

TEST_F(SigningSecretsFile, OwnerOnlyFileIsLoaded) {
    // Mixes forms the loader accepts: a comment line, spaces around the equals sign or none, a CR
    // before the LF, and leading spaces.
    const std::string path = writeSecrets(std::string("# shared with the sensor\n") + "key = " + KEY_HEX +
                                              "\nclientLabel=" + CLIENT_LABEL + "\r\n  sensorLabel = " + SENSOR_LABEL +
                                              "\n",
                                          0600);
    ASSERT_EQ(sarn::crypto::loadSigningSecrets(path, secrets, error), SecretsLoad::Loaded) << error;
    EXPECT_EQ(secrets.key[0], 0x00);
    EXPECT_EQ(secrets.key[10], 0xAA);
    EXPECT_EQ(secrets.key[15], 0xFF);
    EXPECT_EQ(secrets.clientLabel, CLIENT_LABEL);
    EXPECT_EQ(secrets.sensorLabel, SENSOR_LABEL);
    EXPECT_TRUE(error.empty());
}

TEST_F(SigningSecretsFile, PartialFileKeepsTheOtherDefaults) {
    const std::string path = writeSecrets(std::string("clientLabel = ") + CLIENT_LABEL + "\n", 0400);
    ASSERT_EQ(sarn::crypto::loadSigningSecrets(path, secrets, error), SecretsLoad::Loaded) << error;
    EXPECT_EQ(secrets.clientLabel, CLIENT_LABEL);
    EXPECT_EQ(secrets.key, sarn::crypto::defaultSigningSecrets().key);
    EXPECT_EQ(secrets.sensorLabel, sarn::crypto::defaultSigningSecrets().sensorLabel);
}

struct RefusedCase {
    const char* name;
    std::string content;
    mode_t mode;
    const char* reason;
};

// GoogleTest calls this to print a parameter; giving just the name keeps the file's content out of
// the test output.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class SigningSecretsRefused : public SigningSecretsFile, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SigningSecretsRefused, KeepsDefaultsAndNeverQuotesASecret) {
    const RefusedCase& c = GetParam();
    const std::string path = writeSecrets(c.content, c.mode);
    EXPECT_EQ(sarn::crypto::loadSigningSecrets(path, secrets, error), SecretsLoad::Refused);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // 0011223344 is both the short key and the start of KEY_HEX, and TestClien the start of both
    // client labels, so a partly quoted value is caught too.
    for (const char* secret : {KEY_HEX, "0011223344", CLIENT_LABEL, SENSOR_LABEL, "TestClien"})
        EXPECT_EQ(error.find(secret), std::string::npos) << error;
    const SigningSecrets defaults = sarn::crypto::defaultSigningSecrets();
    // KEY_HEX starts with byte 00, outside the range the defaults test demands of key bytes, so a
    // key taken from a file that is refused further on would show here.
    EXPECT_EQ(secrets.key, defaults.key);
    EXPECT_EQ(secrets.clientLabel, defaults.clientLabel);
}

const std::string GOOD = std::string("key = ") + KEY_HEX + "\nclientLabel = " + CLIENT_LABEL + "\n";

// The first three files have good content, so just their mode can refuse them; the others are 0600
// and fail on their content.
INSTANTIATE_TEST_SUITE_P(
    Files, SigningSecretsRefused,
    ::testing::Values(RefusedCase{"world readable", GOOD, 0644, "accessed by others"},
                      RefusedCase{"group readable", GOOD, 0640, "accessed by others"},
                      RefusedCase{"group writable", GOOD, 0620, "accessed by others"},
                      RefusedCase{"short key", "key = 0011223344\n", 0600, "bad value for key"},
                      RefusedCase{"key not hex", "key = 00112233445566778899aabbccddeegg\n", 0600, "bad value for key"},
                      RefusedCase{"label too long", GOOD + "clientLabel = TestClient1\n", 0600,
                                  "bad value for clientLabel"},
                      RefusedCase{"label too short", "sensorLabel = TestClien\n", 0600, "bad value for sensorLabel"},
                      RefusedCase{"unknown setting", GOOD + "salt = 1\n", 0600, "unknown setting 'salt'"},
                      RefusedCase{"no equals", GOOD + "TestClient\n", 0600, "line 3: expected name = value"}));

// Something exists at the path, so the result is Refused and not Missing.
TEST_F(SigningSecretsFile, AFolderIsNotASecretsFile) {
    EXPECT_EQ(sarn::crypto::loadSigningSecrets(folder.str(), secrets, error), SecretsLoad::Refused);
    EXPECT_FALSE(error.empty());
}

}  // namespace
