/*
 * Checks that console settings survive a round trip through an INI file below XDG_CONFIG_HOME, and
 * that missing, malformed or refused values show up in the return value. The fixture points that
 * variable at a temporary folder before the test body and restores it afterwards, so entries
 * created in a fixture test find their file below m_config. The environment belongs to the whole
 * process, so entries must be used between SetUp and TearDown. Some tests write or read the file
 * directly to pin its format on disk.
 */
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"

#include "common/ProgramRun.h"
#include "console-base/QStringPrint.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Every test gets its own configuration folder; the user's files are never touched.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // getenv points into the environment itself, which the setenv below may change, so the old
        // value is copied into a string first.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_oldConfig = old;
        }
        // The folder is only named here, not created, so a test can prove that reading leaves the
        // disk alone.
        m_config = fs::path(m_dir.path().toStdString()) / "config";
        ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty optional means the variable was not set at all, which is different from being
        // set to an empty text.
        if (m_oldConfig) {
            ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        ::unsetenv("LUMERIN_INSTALLATION_INI");
    }
    fs::path UserFile() const { return m_config / "Lumerin" / "Lumerin.ini"; }

    QTemporaryDir m_dir;
    fs::path m_config;
    std::optional<std::string> m_oldConfig;
};

TEST_F(RegistryTest, ValuesRoundTrip)
{
    const BConsoleRegEntry_CU entry;
    // 0xFFFFFFFF does not fit a signed 32-bit number, so it would expose a signed conversion on
    // either path.
    for (const std::uint32_t value : {0u, 1u, 0x40u, 0xFFFFFFFFu}) {
        // 12345 is none of the written values, so a read that leaves the variable alone fails the
        // comparison.
        std::uint32_t read = 12345;
        ASSERT_TRUE(entry.SetDWord(regvalue::kMiniDumpFlags, value));
        EXPECT_TRUE(entry.GetDWord(regvalue::kMiniDumpFlags, read));
        EXPECT_EQ(read, value);
    }
    // These texts hold characters that carry meaning in INI files: list commas, comment
    // semicolons, equals signs, escapes, outer blanks and QSettings' own @ByteArray notation. The
    // empty text must come back as a stored value, not as a missing one.
    const QString texts[] = {"", "/home/u/Lumerin Captures", "a,b, c", QString::fromUtf8("Bänder \xF0\x9F\x98\x80"),
                             "@ByteArray(x)", " padded ", "semi;colon = equals", "back\\slash"};
    for (const QString& text : texts) {
        ASSERT_TRUE(entry.SetString(regvalue::kCaptureDisplayFolder, text));
        EXPECT_EQ(entry.GetString(regvalue::kCaptureDisplayFolder), text);
    }
    QByteArray placement(44, '\0');
    for (int i = 0; i < placement.size(); ++i) {
        // Multiplying by the odd number 37 gives 44 different bytes, from zero to values above
        // 127; index 7 gives 259, which wraps to 3.
        placement[i] = static_cast<char>(i * 37);
    }
    for (const QByteArray& bytes : {QByteArray(), placement, QByteArray("\n\r\"=\\", 5)}) {
        ASSERT_TRUE(entry.SetBinary(regvalue::kMainWindowPlacement, bytes));
        EXPECT_EQ(entry.GetBinary(regvalue::kMainWindowPlacement), bytes);
    }
}

TEST_F(RegistryTest, ReadingWithoutAFileCreatesNothingAndTheFirstWriteCreatesIt)
{
    const BConsoleRegEntry_CU entry;
    std::uint32_t value = 7;
    EXPECT_FALSE(entry.GetDWord(regvalue::kAllowRemoteSensor, value));
    // A failed read must leave the caller's variable as it was, so callers can preset a default.
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(entry.GetString(regvalue::kMapLoadFolder));
    EXPECT_FALSE(entry.GetBinary(regvalue::kUserLayout));
    EXPECT_FALSE(fs::exists(m_config));

    EXPECT_TRUE(entry.SetDWord(regvalue::kSkipSplash, 1));
    EXPECT_TRUE(fs::is_regular_file(UserFile()));
    EXPECT_FALSE(entry.GetDWord(regvalue::kAllowRemoteSensor, value));
    EXPECT_EQ(value, 7u);
}

TEST_F(RegistryTest, ValuesThatDoNotConvertReadAsMissing)
{
    fs::create_directories(UserFile().parent_path());
    // The file is written by hand because SetDWord can't produce such values. -1 lies below the
    // unsigned range and 4294967296 is one above its maximum, while 0x40 is read as hexadecimal 64
    // and the blanks around 66 are ignored.
    std::ofstream(UserFile()) << "[Lumerin]\nAllowRemoteSensor=yes\nSkipSplash=0x40\nVspDebugFlags=-1\n"
                                 "TemporaryView=4294967296\nMiniDumpFlags= 66 \nMapLoadFolder=7\n";
    const BConsoleRegEntry_CU entry;
    std::uint32_t value = 3;
    EXPECT_FALSE(entry.GetDWord(regvalue::kAllowRemoteSensor, value));
    EXPECT_FALSE(entry.GetDWord(regvalue::kVspDebugFlags, value));
    EXPECT_FALSE(entry.GetDWord(regvalue::kTemporaryView, value));
    EXPECT_EQ(value, 3u);
    EXPECT_FALSE(entry.GetBinary(regvalue::kMapLoadFolder));
    EXPECT_TRUE(entry.GetDWord(regvalue::kSkipSplash, value));
    EXPECT_EQ(value, 0x40u);
    EXPECT_TRUE(entry.GetDWord(regvalue::kMiniDumpFlags, value));
    EXPECT_EQ(value, 66u);
}

TEST_F(RegistryTest, WithoutRootKeyOrWritableFolderNothingIsStored)
{
    BConsoleRegEntry entry;
    EXPECT_FALSE(entry.SetDWord("x", 1));
    entry.SetRoot(RegRoot::CurrentUser);
    EXPECT_FALSE(entry.SetDWord("x", 1));  // no sub-key
    entry.SetSubKey("Other");
    EXPECT_TRUE(entry.SetDWord("x", 1));
    std::uint32_t value = 0;
    EXPECT_FALSE(BConsoleRegEntry_CU().GetDWord("x", value));  // another key of the same file

    // The successful write above has already created m_config. With the variable naming a regular
    // file, no folder can be made beneath it, so the write has to fail.
    std::ofstream(m_config / "file") << "not a folder";
    ::setenv("XDG_CONFIG_HOME", (m_config / "file").c_str(), 1);
    EXPECT_FALSE(BConsoleRegEntry_CU().SetString(regvalue::kMapLoadFolder, "/x"));
}

TEST_F(RegistryTest, InstallationValuesAreReadOnly)
{
    const fs::path file = m_config / "installation.ini";
    fs::create_directories(m_config);
    std::ofstream(file) << "[Setup]\nSkipSplash=1\n";
    ::setenv("LUMERIN_INSTALLATION_INI", file.c_str(), 1);
    BConsoleRegEntry entry;
    entry.SetRoot(RegRoot::Installation);
    entry.SetSubKey("Setup");
    std::uint32_t value = 0;
    EXPECT_TRUE(entry.GetDWord(regvalue::kSkipSplash, value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(entry.SetDWord(regvalue::kSkipSplash, 0));
    EXPECT_TRUE(entry.GetDWord(regvalue::kSkipSplash, value));
    EXPECT_EQ(value, 1u);
}

TEST_F(RegistryTest, TwoThreadsWritingKeepBothValues)
{
    const auto writer = [](const char* name) {
        for (std::uint32_t i = 1; i <= 20; ++i) {
            // A new entry for each write makes both threads meet in the shared file, where
            // rewriting a stale copy would lose the other thread's value.
            EXPECT_TRUE(BConsoleRegEntry_CU().SetDWord(name, i));
        }
    };
    std::thread first(writer, "First");
    std::thread second(writer, "Second");
    first.join();
    second.join();
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    EXPECT_TRUE(BConsoleRegEntry_CU().GetDWord("First", a));
    EXPECT_TRUE(BConsoleRegEntry_CU().GetDWord("Second", b));
    EXPECT_EQ(a, 20u);
    EXPECT_EQ(b, 20u);
}

TEST_F(RegistryTest, PythonConfigParserReadsTheFile)
{
    const BConsoleRegEntry_CU entry;
    ASSERT_TRUE(entry.SetDWord(regvalue::kAllowRemoteSensor, 1));
    ASSERT_TRUE(entry.SetString(regvalue::kCaptureStreamFolder, "/home/u/Lumerin Captures"));
    // RawConfigParser leaves percent signs alone, and setting optionxform to str keeps the case of
    // the keys, which the parser would otherwise turn to lower case.
    const std::string script =
        "import configparser,sys\n"
        "c = configparser.RawConfigParser()\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1])\n"
        "s = c['Lumerin']\n"
        "print(int(s['AllowRemoteSensor']), s['CaptureStreamFolder'], sep='|')\n";
    const testcommon::ProgramRun python = testcommon::RunProgram({"python3", "-c", script, UserFile().string()});
    ASSERT_EQ(python.status, 0) << python.errors;
    EXPECT_EQ(python.output, "1|/home/u/Lumerin Captures\n");
}

TEST(ConsoleRegistryKey, EqualsTheEnglishKeyName)
{
    EXPECT_EQ(StringTable().Text(146), QString::fromLatin1(kConsoleRegistryKey));
}

}  // namespace
