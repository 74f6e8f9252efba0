// The about-sensor dialog on a live session against the sensor stand-in.
#include "common/ConsoleStandInSession.h"
#include "common/TestPictures.h"
#include "shell-start/ShellTestEnv.h"

#include "diagnostics/CAboutRavudoDlg.h"
#include "support/StringTable.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

TEST(AboutSensorStandIn, ShowsTheLiveSensorsInformation)
{
    shelltest::EnglishLanguage language;
    ASSERT_TRUE(language.Loaded());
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
    dialog.show();
    test_pictures::Picture(dialog, QStringLiteral("shell-about"), QStringLiteral("about-sensor-stand-in"));
}

}  // namespace
