// The about-sensor dialog on a live session against the sensor stand-in.
#include "common/ConsoleStandInSession.h"
#include "common/TestPictures.h"
#include "shell-start/ShellTestEnv.h"

#include "diagnostics/CAboutRavudoDlg.h"
#include "support/StringTable.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <time.h>

namespace {

// Whole seconds since this machine started.
long HostUptimeSecs()
{
    timespec sinceBoot{};
    return ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) == 0 ? static_cast<long>(sinceBoot.tv_sec) : 0;
}

TEST(AboutSensorStandIn, ShowsTheLiveSensorsInformation)
{
    shelltest::EnglishLanguage language;
    ASSERT_TRUE(language.Loaded());
    // The local sensor's platform is this machine, up since long before its service started.
    const long hostUptime = HostUptimeSecs();
    ASSERT_GT(hostUptime, 0);
    testcommon::ConsoleStandInSession session;
    ASSERT_TRUE(session.Open());
    CAboutRavudoDlg dialog(BKestorPtr().Get());
    ASSERT_NE(dialog.Information(), nullptr);
    const QString text = dialog.Information()->toPlainText();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_NE(text, StringText(428));
    EXPECT_FALSE(text.contains(u'\r'));
    // Each radio's fields, a label and its value on one line: the calibration date a real date.
    EXPECT_TRUE(text.contains(QStringLiteral("\t\tCalibration Date: 2025/03/14\n"))) << text.toStdString();
    EXPECT_EQ(dialog.Information()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The sensor's uptime, not its service's: the service starts as the session does.
    static const QRegularExpression uptimeLine(
        QStringLiteral("\nUptime: (\\d+) Days: (\\d+) Hours: (\\d+) Minutes: (\\d+) Seconds\n"));
    const QRegularExpressionMatch uptime = uptimeLine.match(text);
    ASSERT_TRUE(uptime.hasMatch()) << text.toStdString();
    const long shown = ((uptime.captured(1).toLong() * 24 + uptime.captured(2).toLong()) * 60 +
                        uptime.captured(3).toLong()) * 60 + uptime.captured(4).toLong();
    EXPECT_GE(shown, hostUptime) << text.toStdString();
    EXPECT_LE(shown, HostUptimeSecs()) << text.toStdString();
    dialog.show();
    test_pictures::Picture(dialog, QStringLiteral("shell-about"), QStringLiteral("about-sensor-stand-in"));
}

}  // namespace
