// The viewer program: its text output against golden texts, its exit statuses, and how it
// finds the language library.
#include "QrdTestSupport.h"

#include <QFile>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The golden text of a case; QRD_UPDATE_GOLDEN=1 writes the current output as the golden
// text instead (then review the diff).
QString goldenText(const std::string& name, const QString& current) {
    QFile file(QString::fromStdString((fs::path(QRD_GOLDEN_DIR) / name).string()));
    // In update mode the text is written first and then read back below, so the comparison passes
    // by construction. Without the variable the file is not opened for writing at all.
    if (qEnvironmentVariableIsSet("QRD_UPDATE_GOLDEN") && file.open(QIODevice::WriteOnly))
        file.write(current.toUtf8());
    // Closing flushes the new text and lets the same QFile be opened again for reading. A golden
    // text that cannot be opened yields a placeholder naming it, which shows up in the failed
    // comparison.
    file.close();
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(no golden %1)").arg(name.c_str());
}

class RecordInfoProgram : public ::testing::Test {
protected:
    qrdtest::ProgramResult text(const std::string& path, const std::vector<std::string>& environment) {
        return qrdtest::runProgram(RECORDINFO_PATH, {QStringLiteral("--text"), QString::fromStdString(path)}, environment);
    }
    qrdtest::RecordingFolder folder;
};

TEST_F(RecordInfoProgram, TextMatchesGoldenTextsAndStatus) {
    // 90061 seconds are 1 day, 1 hour, 1 minute and 1 second, so every unit of the duration is in
    // play.
    auto full = qrdtest::recordingSpec(1, 18, 1705320000, 90061);
    full.headerTag = 0x0002000504D20007ull;
    auto truncated = recordingfixture::buildRecording(qrdtest::recordingSpec(1, 18, 1705320000, 60)).bytes;
    // A single missing byte at the end is enough for status 24.
    truncated.resize(truncated.size() - 1);
    // The files are written while this table is initialised, so they exist before the first run.
    // The order matters too: the run with several files below picks its paths by index.
    const struct {
        std::string path;
        const char* golden;
        int status;
    } cases[] = {
        {folder.write("v1.18.qrd", full), "v1.18.txt", 0},
        {folder.write("v1.13.qrd", qrdtest::recordingSpec(1, 13, 1721044800, 3725)), "v1.13.txt", 0},
        {folder.write("v2.0.qrd", qrdtest::recordingSpec(2, 0, 1721044800, 60)), "v2.0.txt", 23},
        {(folder.path() / "missing.qrd").string(), "missing.txt", 20},
        {folder.writeBytes("notes.qrd", {'Q', 'R', 'D', 'v', '1', 0, 1, 0}), "notes.txt", 22},
        {folder.writeBytes("truncated.qrd", truncated), "truncated.txt", 24},
    };
    // Recordings before 1.14 show the PC's zone: the child's is fixed.
    const std::vector<std::string> environment{"TZ=UTC0", "LANG=C.UTF-8", "LC_ALL="};
    for (const auto& c : cases) {
        // Standard output is compared for the failing cases as well, so what the program prints
        // for a missing or truncated file is fixed by a golden text too.
        const auto result = text(c.path, environment);
        EXPECT_EQ(result.exitCode, c.status) << c.golden << ": " << result.err.toStdString();
        EXPECT_EQ(result.out, goldenText(c.golden, result.out)) << c.golden;
    }
    // A drop of several files describes the first.
    const auto several = qrdtest::runProgram(
        RECORDINFO_PATH, {QStringLiteral("--text"), QString::fromStdString(cases[2].path),
                          QString::fromStdString(cases[0].path), QString::fromStdString(cases[3].path)},
        environment);
    // 23 belongs to the 2.0 recording, which is named first; the two after it would have given 0
    // and 20.
    EXPECT_EQ(several.exitCode, 23);
    EXPECT_EQ(several.out, goldenText("v2.0.txt", several.out));
}

// A file that cannot be read is named with the reason on standard error; the exit status stays
// the reader's.
TEST_F(RecordInfoProgram, AFileThatCannotBeReadIsNamedWithTheReason) {
    // The folder carries the recording suffix, so its name alone does not give it away.
    fs::create_directories(folder.path() / "folder.qrd");
    const struct {
        std::string path;
        int status;
        const char* reason;
    } cases[] = {
        {(folder.path() / "missing.qrd").string(), 20, "The file does not exist."},
        {(folder.path() / "folder.qrd").string(), 19, "This is a folder, not a file."},
        {folder.writeBytes("empty.qrd", {}), 22, "The file is empty."},
    };
    // The offscreen platform lets Qt start without a display.
    const std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path would
        // stay as it is.
        const QString line = QStringLiteral("recordinfo: %1: %2\n").arg(QString::fromStdString(c.path), c.reason);
        const auto printed = text(c.path, environment);
        EXPECT_EQ(printed.exitCode, c.status);
        // The whole of standard error must equal this one line; an extra warning from the child
        // would fail the test.
        EXPECT_EQ(printed.err, line);
    }
    // The counterpart: a readable recording leaves standard error empty.
    const auto readable = text(folder.write("good.qrd", qrdtest::recordingSpec(1, 18, 1705320000, 60)), environment);
    EXPECT_EQ(readable.exitCode, 0);
    EXPECT_TRUE(readable.err.isEmpty()) << readable.err.toStdString();
}

TEST_F(RecordInfoProgram, GermanUserGetsTheEnglishLibrary) {
    const auto path = folder.write("de.qrd", qrdtest::recordingSpec(1, 18, 1705320000, 60));
    const auto result = text(path, {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // 60 seconds take the minutes form; other tests cover "59 s" just below it and "01:02:05"
    // above an hour.
    EXPECT_TRUE(result.out.contains("Duration: 01:00 min")) << result.out.toStdString();
    // Numbers keep the point under a German locale.
    EXPECT_TRUE(result.out.contains("2.4 \u2013 2.4835 GHz")) << result.out.toStdString();
}

TEST_F(RecordInfoProgram, UsageAndMissingLanguageLibrary) {
    const auto usage = qrdtest::runProgram(RECORDINFO_PATH, {});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.startsWith("usage: recordinfo")) << usage.err.toStdString();
    // A file is given here, so it is the unknown option that leads to the usage status.
    EXPECT_EQ(qrdtest::runProgram(RECORDINFO_PATH, {QStringLiteral("--bogus"), QStringLiteral("x.qrd")}).exitCode, 2);

    // The viewer and its library alone in a folder: no language library beside them.
    const fs::path alone = folder.path() / "alone";
    fs::create_directories(alone);
    fs::copy_file(RECORDINFO_PATH, alone / "recordinfo");
    // The library keeps its file name, since the loader looks it up by name; LD_LIBRARY_PATH below
    // points at this folder.
    fs::copy_file(QRD_LIBRARY_PATH, alone / fs::path(QRD_LIBRARY_PATH).filename());
    // The recording itself is readable, so status 3 can only come from the lack of a language
    // library.
    const auto path = folder.write("x.qrd", qrdtest::recordingSpec(1, 18, 1705320000, 60));
    const std::vector<std::string> environment{"LD_LIBRARY_PATH=" + alone.string(), "QT_QPA_PLATFORM=offscreen"};
    // Both ways of starting the viewer, with --text and with a path alone, have to stop before
    // printing anything.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--text"), QString::fromStdString(path)},
                                         QStringList{QString::fromStdString(path)}}) {
        const auto result = qrdtest::runProgram(QString::fromStdString((alone / "recordinfo").string()), arguments, environment);
        EXPECT_EQ(result.exitCode, 3) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("no language library")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// A recording's texts cannot drive the terminal: escape sequences in its zone name (retitle,
// clear the screen) print with every control character as "?".
TEST_F(RecordInfoProgram, ControlCharactersInARecordingPrintAsQuestionMarks) {
    auto layout = qrdtest::recordingSpec(1, 18, 1705320000, 60);
    layout.zone.standardName = std::string("Zone\x1b]0;owned\x07\x1b[2J\x1b[3J\tEnd");
    const auto result = text(folder.write("zone.qrd", layout), {"TZ=UTC0", "LANG=C.UTF-8", "LC_ALL="});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Time zone: Zone?]0;owned??[2J?[3J?End\n"))) << result.out.toStdString();
    // The rest of the output is held to the same rule, with the newline as the one control
    // character allowed.
    for (const QChar c : result.out)
        EXPECT_TRUE(c == QLatin1Char('\n') || c.category() != QChar::Other_Control) << static_cast<int>(c.unicode());
}

}  // namespace
