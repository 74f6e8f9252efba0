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
    dialog.show();
    test_pictures::Picture(dialog, QStringLiteral("shell-about"), QStringLiteral("about-sensor-stand-in"));
}

}  // namespace
