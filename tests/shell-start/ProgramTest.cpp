#include "shell-start/ShellTestEnv.h"

#include "common/StandInRunner.h"

#include <QProcess>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using shelltest::ShellTestEnv;

// The program copied into a folder of its own, which is then its data folder too.
fs::path InstallProgram(const ShellTestEnv& env)
{
    const fs::path folder = env.Path("program");
    fs::create_directories(folder);
    fs::copy_file(LUMERIN_PROGRAM, folder / "Lumerin");
    fs::copy_file(fs::path(LANGUAGE_FOLDER) / "libLumerinENU.so", folder / "libLumerinENU.so");
    return folder;
}

// Points the installation's session library at a stand-in on loopback, never at a real host; the
// band definitions let the sensor go live.
void UseStandIn(const fs::path& folder, const brevind::StandIn& standIn)
{
    fs::create_directories(folder / "config");
    std::ofstream conf(folder / "config/sarn.conf");
    for (const std::string& line : testcommon::settingsFor(standIn)) {
        conf << line << '\n';
    }
    fs::create_directories(folder / "rfDefinitions");
    fs::copy_file(fs::path(TEST_BINARY_DIR) / "bin/rfDefinitions/Definitions.bbc.all",
                  folder / "rfDefinitions/Definitions.bbc.all");
    fs::create_directories(folder / "classifiers");
    fs::copy_file(fs::path(TEST_BINARY_DIR) / "bin/classifiers/classifierSet.zip",
                  folder / "classifiers/classifierSet.zip");
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The program with neither a display nor a platform chosen, its output read.
ProgramRun RunWithoutDisplay(const fs::path& folder, const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString((folder / "Lumerin").string()), arguments);
    ProgramRun run;
    if (program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit) {
        run.exitCode = program.exitCode();
    }
    run.out = program.readAllStandardOutput().toStdString();
    run.err = program.readAllStandardError().toStdString();
    return run;
}

TEST(Program, UsageIsPrintedWithoutADisplay)
{
    ShellTestEnv env;
    const fs::path folder = InstallProgram(env);
    for (const char* help : {"--help", "-help", "-h", "-?", "-HELP"}) {
        SCOPED_TRACE(help);
        const ProgramRun run = RunWithoutDisplay(folder, {QString::fromLatin1(help)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Usage: Lumerin", 0), 0u) << run.out;
    }
    // An address that is not one: the usage on standard error, exit code 1.
    const ProgramRun bad = RunWithoutDisplay(folder, {"-d", "10.0.0.300"});
    EXPECT_EQ(bad.exitCode, 1) << bad.err;
    EXPECT_TRUE(bad.out.empty()) << bad.out;
    EXPECT_NE(bad.err.find("Usage: Lumerin"), std::string::npos) << bad.err;
}

TEST(Program, QtOptionsGoFirstAndSigtermClosesAsTheWindowDoes)
{
    ShellTestEnv env;
    const fs::path folder = InstallProgram(env);
    testcommon::StandInRunner standIns;
    brevind::StandIn& standIn = standIns.start();
    UseStandIn(folder, standIn);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString((folder / "Lumerin").string()),
                  {"-platform", "offscreen", "-d", "127x.0.0.2"});
    ASSERT_TRUE(program.waitForStarted(10000));
    const fs::path trace = folder / "logs/QVConsole.txt";
    const bool shown = QTest::qWaitFor(
        [&] { return ShellTestEnv::ReadUtf16(trace).find("Main window shown") != std::string::npos; }, 60000);
    EXPECT_TRUE(shown) << ShellTestEnv::ReadUtf16(trace) << program.readAllStandardError().toStdString();
    // A command-line address connects without the set-up dialog and the spectrum goes live.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !standIn.openStreams().empty(); }, 30000))
        << ShellTestEnv::ReadUtf16(trace);
    // The status bar's texts of a live sensor (a disconnected one traces no NIC facts).
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ShellTestEnv::ReadUtf16(trace).find("==> *") != std::string::npos; }, 10000))
        << ShellTestEnv::ReadUtf16(trace);
    // A second console on the same installation leaves the running console's trace log whole.
    const std::string traceBefore = ShellTestEnv::ReadUtf16(trace);
    const ProgramRun second = RunWithoutDisplay(folder, {"--help"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ShellTestEnv::ReadUtf16(trace).substr(0, traceBefore.size()), traceBefore);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    QFile settings(QString::fromStdString((folder / "LocalSettings/LocalSettings.xml").string()));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("127.0.0.2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return standIn.clientCount() == 0; }, 5000));
    const QSettings user(QString::fromStdString(env.Path("config/Lumerin/Lumerin.ini").string()), QSettings::IniFormat);
    EXPECT_TRUE(user.contains(QStringLiteral("Lumerin/MainWindowPlacement")));
    EXPECT_TRUE(user.contains(QStringLiteral("Lumerin Workbench/CommandBars")));
    EXPECT_TRUE(user.contains(QStringLiteral("Lumerin Workbench/UserLayout")));
    // One group each, as the README's table says.
    EXPECT_FALSE(user.contains(QStringLiteral("Lumerin Workbench/MainWindowPlacement")));
    EXPECT_FALSE(user.contains(QStringLiteral("Lumerin/CommandBars")));
    EXPECT_FALSE(user.contains(QStringLiteral("Lumerin/UserLayout")));
}

}  // namespace
