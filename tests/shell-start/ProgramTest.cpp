#include "shell-start/ShellTestEnv.h"

#include "common/ProgramRun.h"
#include "common/RunningProgram.h"
#include "common/StandInRunner.h"

#include <QFile>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The program with neither a display nor a platform chosen, its output read.
testcommon::ProgramRun RunWithoutDisplay(const fs::path& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{(folder / "Lumerin").string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return testcommon::RunProgram(line, {.environment = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}});
}

std::string TextOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Program, UsageIsPrintedWithoutADisplay)
{
    ShellTestEnv env;
    const fs::path folder = InstallProgram(env);
    for (const char* help : {"--help", "-help", "-h", "-?", "-HELP"}) {
        SCOPED_TRACE(help);
        const testcommon::ProgramRun run = RunWithoutDisplay(folder, {help});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output.rfind("Usage: Lumerin", 0), 0u) << run.output;
    }
    // An address that is not one: the usage on standard error, exit code 1.
    const testcommon::ProgramRun bad = RunWithoutDisplay(folder, {"-d", "10.0.0.300"});
    EXPECT_EQ(bad.status, 1) << bad.errors;
    EXPECT_TRUE(bad.output.empty()) << bad.output;
    EXPECT_NE(bad.errors.find("Usage: Lumerin"), std::string::npos) << bad.errors;
}

TEST(Program, QtOptionsGoFirstAndSigtermClosesAsTheWindowDoes)
{
    ShellTestEnv env;
    const fs::path folder = InstallProgram(env);
    testcommon::StandInRunner standIns;
    brevind::StandIn& standIn = standIns.start();
    UseStandIn(folder, standIn);
    const fs::path errors = env.Path("console-errors.txt");
    testcommon::RunningProgram program({(folder / "Lumerin").string(), "-platform", "offscreen", "-d", "127x.0.0.2"},
                                       {.environment = {"QT_QPA_PLATFORM"}}, env.Path("console-output.txt"), errors);
    ASSERT_TRUE(program.started());
    const fs::path trace = folder / "logs/QVConsole.txt";
    const bool shown = QTest::qWaitFor(
        [&] { return ShellTestEnv::ReadUtf16(trace).find("Main window shown") != std::string::npos; }, 60000);
    EXPECT_TRUE(shown) << ShellTestEnv::ReadUtf16(trace) << TextOf(errors);
    // A command-line address connects without the set-up dialog and the spectrum goes live.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !standIn.openStreams().empty(); }, 30000))
        << ShellTestEnv::ReadUtf16(trace);
    // The status bar's texts of a live sensor (a disconnected one traces no NIC facts).
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ShellTestEnv::ReadUtf16(trace).find("==> *") != std::string::npos; }, 10000))
        << ShellTestEnv::ReadUtf16(trace);
    // A second console on the same installation leaves the running console's trace log whole.
    const std::string traceBefore = ShellTestEnv::ReadUtf16(trace);
    const testcommon::ProgramRun second = RunWithoutDisplay(folder, {"--help"});
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(ShellTestEnv::ReadUtf16(trace).substr(0, traceBefore.size()), traceBefore);
    EXPECT_EQ(program.Stop(SIGTERM), 0) << TextOf(errors);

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
