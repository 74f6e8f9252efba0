/*
 * Runs the application object in-process and checks how it starts, fails and ends. A table of
 * failing starts compares the message box, the trace and the exit code; two further tests go
 * through start, close and exit and then read the settings file left behind, and the last one
 * checks the static view queries. ShellTestEnv is created first in each test, because it redirects
 * the configuration and data folders and records the prompts, and it has to outlive the
 * application. The application is told not to install the session library.
 */
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "app/ProgramStrings.h"
#include "common/ProgramRun.h"
#include "frame/CMainFrame.h"
#include "language/LanguageLibrary.h"

#include "session/BSensorStateMachine.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using shelltest::ShellTestEnv;

struct FailureCase {
    const char* name;
    QStringList arguments;
    bool noLanguage;
    // Unlike noLanguage, a library is found here but its title cannot be loaded. Both cases show
    // the same box, so only the trace tells them apart.
    bool untitled;
    // Returned by ExitInstance after the failed start: 1 for a bad address, but 0 for help and
    // also for a missing language library.
    int exitCode;
    // Id of the only prompt expected. It also selects which checks on the prompt are made at the
    // end of the test.
    int box;
    const char* trace;
};

class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, ShowsItsBoxTracesAndEnds)
{
    const FailureCase& c = GetParam();
    ShellTestEnv env;
    CLumerinApp::Options options;
    options.paths = env.Paths();
    options.installSessionLibrary = false;
    if (c.noLanguage) {
        // This folder belongs to the test environment and holds no language library.
        options.languageFolder = env.Path("install");
    }
    if (c.untitled) {
        qputenv("LANG", "de_DE.UTF-8");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        options.languageFolder = UNTITLED_LANGUAGE_FOLDER;
    }
    CLumerinApp app(options);
    EXPECT_FALSE(app.InitInstance(c.arguments));
    EXPECT_EQ(app.GetMainWindow(), nullptr);
    // Comparing the whole list proves that one box was shown and no second one followed. It has to
    // stop the test on failure, because the first entry is read below.
    ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{c.box});
    // Taken before ExitInstance, so the texts searched for must have been written during the
    // failed start itself.
    const std::string trace = env.Trace();
    EXPECT_EQ(app.ExitInstance(), c.exitCode);
    EXPECT_NE(trace.find(c.trace), std::string::npos) << trace;
    // The version line is expected in every row, even when no language library could be loaded.
    EXPECT_NE(trace.find(ProgramStrings::Text(ProgramStrings::kVersionLine).toStdString()), std::string::npos);
    if (c.box == ProgramStrings::kNoLanguage) {
        EXPECT_EQ(env.prompts.asked[0].caption, ProgramStrings::Text(ProgramStrings::kNoLanguageCaption));
        EXPECT_EQ(env.prompts.asked[0].icon, ShellPrompts::Icon::Error);
    } else {
        // Help and a bad address show the same text; the difference between them is the exit code.
        EXPECT_EQ(env.prompts.asked[0].text, StringTable::Instance().Text(559));
    }
    // A failed start must not leave a current library set, since later tests in the same process
    // would see it.
    EXPECT_EQ(LanguageLibrary::Current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailure,
    ::testing::Values(
        FailureCase{"NoLibrary", {}, true, false, 0, 30000, "NO locale-specific resource found for main application."},
        FailureCase{"EmptyTitle", {}, false, true, 0, 30000, "Loading application title failed for main application."},
        FailureCase{"BadAddress", {"-d", "10.0.0.300"}, false, false, 1, 559, "Loaded locale resource: "},
        FailureCase{"NegativeAddress", {"-d", "-1.0.0.1"}, false, false, 1, 559, "Loaded locale resource: "},
        FailureCase{"Help", {"-HELP"}, false, false, 0, 559, "Loaded locale resource: "}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Startup, StartsClosesAndSavesWithTheCommandLineApplied)
{
    ShellTestEnv env;
    CLumerinApp::Options options;
    options.paths = env.Paths();
    options.installSessionLibrary = false;
    // What a killed console leaves in the temporary folder: its folder, with its lock file that
    // no process holds any more; beside it a folder without one, which is not certainly ours.
    const char* tmpdir = std::getenv("TMPDIR");
    // The test needs TMPDIR to be set: getenv returns null otherwise, and a path must not be built
    // from a null pointer.
    ASSERT_NE(tmpdir, nullptr);
    const std::filesystem::path killed = std::filesystem::path(tmpdir) / "lumerin-Killed";
    const std::filesystem::path unknown = std::filesystem::path(tmpdir) / "lumerin-NoLock";
    for (const std::filesystem::path& folder : {killed, unknown}) {
        std::filesystem::create_directory(folder);
        // Both folders get the same permissions, so apart from their names the .owner file written
        // next is the only difference between them.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    }
    std::ofstream(killed / ".owner") << "4242\n";
    {
        // The inner scope destroys the application before the settings file and the current
        // language library are checked.
        CLumerinApp app(options);
        // The unknown flag ends the parsing but not the start: the console opens without a prompt,
        // and a.qrd is not taken as the file to open.
        ASSERT_TRUE(app.InitInstance({"-x", "a.qrd"}));
        EXPECT_TRUE(env.prompts.asked.empty());
        EXPECT_FALSE(std::filesystem::exists(killed));
        EXPECT_TRUE(std::filesystem::is_directory(unknown));
        const std::string trace = env.Trace();
        EXPECT_NE(trace.find("Removed the temporary folder " + killed.string() + " of a console that ended."),
                  std::string::npos)
            << trace;
        CMainFrame* frame = app.GetMainWindow();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Lumerin"));
        EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Lumerin"));
        EXPECT_EQ(app.CrashCaption(), QStringLiteral("Lumerin"));
        EXPECT_FALSE(app.IsCommandLineFile());
        // Start-up names no sensor: nothing connects.
        EXPECT_EQ(BSensorStateMachine::GetInstance().GetState(), BSensorStateMachine::kIdle);
        // Default capture folders: Documents + string 531.
        const auto display = BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder);
        ASSERT_TRUE(display.has_value());
        EXPECT_TRUE(display->endsWith(QStringLiteral("/Lumerin Captures")));
        // Both sides are optionals, so equality also proves that the stream folder was stored.
        EXPECT_EQ(BConsoleRegEntry_CU().GetString(regvalue::kCaptureStreamFolder), display);
        // Closing the frame, deleting the main window and calling ExitInstance is the order used
        // for each started console here. The frame pointer must not be used after
        // DeleteMainWindow.
        frame->close();
        app.DeleteMainWindow();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    const std::filesystem::path settings = env.Path("data/LocalSettings/LocalSettings.xml");
    ASSERT_TRUE(std::filesystem::exists(settings));
    // With --noout, xmllint prints no document and reports through its exit status whether the
    // file is well-formed XML. The tool has to be installed where the test runs.
    const testcommon::ProgramRun lint = testcommon::RunProgram({"xmllint", "--noout", settings.string()});
    EXPECT_EQ(lint.status, 0) << lint.errors;
    EXPECT_EQ(LanguageLibrary::Current(), nullptr);
    // The console leaves this folder alone and it lies in TMPDIR, outside the environment's own
    // folder, so the test has to remove it.
    std::filesystem::remove_all(unknown);
}

TEST(Startup, CommandLineAddressAndRecordingReachTheSettings)
{
    ShellTestEnv env;
    CLumerinApp::Options options;
    options.paths = env.Paths();
    options.installSessionLibrary = false;
    // A recording named relative to the working directory; one that does not exist is never stored.
    const std::filesystem::path recording = env.Path("rel/x.QRD");
    std::filesystem::create_directories(recording.parent_path());
    std::ofstream(recording) << "recording";
    const QString relative = QDir::current().relativeFilePath(QString::fromStdString(recording.string()));
    const QString missing = QDir::current().relativeFilePath(QString::fromStdString(env.Path("rel/gone.qrd").string()));
    // The three starts share one data folder and run in this order. The address from the first
    // must still be in the file after two later saves, and the recording from the second must
    // survive the start that names a missing file.
    for (const QStringList& arguments : {QStringList{"-d", "12x.0.0.1"}, QStringList{relative}, QStringList{missing}}) {
        CLumerinApp app(options);
        ASSERT_TRUE(app.InitInstance(arguments));
        app.GetMainWindow()->close();
        app.DeleteMainWindow();
        app.ExitInstance();
    }
    QFile file(QString::fromStdString(env.Path("data/LocalSettings/LocalSettings.xml").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // The leading digits of "12x" are read as 12, and the settings hold that result rather than
    // the typed text.
    EXPECT_TRUE(xml.contains(QStringLiteral("12.0.0.1"))) << xml.toStdString();
    // A recording is taken relative to the working directory at start-up.
    EXPECT_TRUE(xml.contains(QString::fromStdString(recording.string()))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("gone.qrd"))) << xml.toStdString();
}

TEST(Startup, ViewCountAndTemplatesFollowTemporaryView)
{
    ShellTestEnv env;
    EXPECT_EQ(CLumerinApp::GetViewCount(), 5);
    // Commands run on from 32807, so with five views the last is 32807 + 5 - 1 = 32811. The sixth
    // view moves it to 32812.
    EXPECT_EQ(CLumerinApp::GetLastViewCommand(), 32811u);
    ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kTemporaryView, 1));
    // The setting takes effect without creating an application, so the count cannot be a value
    // fixed at start-up.
    EXPECT_EQ(CLumerinApp::GetViewCount(), 6);
    EXPECT_EQ(CLumerinApp::GetLastViewCommand(), 32812u);
    // Indexed by the command's distance from 32807. The first two commands share template 0 and
    // each later one has its own, so 32812, at index 5, gives 4.
    const int templates[] = {0, 0, 1, 2, 3, 4};
    for (std::uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(CLumerinApp::GetDocTemplate(32807 + i), templates[i]);
    }
}

}  // namespace
