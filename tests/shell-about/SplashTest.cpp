// The splash: its size from the bitmap, keys that do not end it, and its wait in start-up.
#include "common/TestPictures.h"
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "diagnostics/CSplashScreen.h"
#include "frame/CMainFrame.h"
#include "support/ConsoleRegEntry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

TEST(Splash, FramesItsBitmapAndIgnoresEnterAndEscape)
{
    shelltest::EnglishLanguage language;
    ASSERT_TRUE(language.Loaded());
    CSplashScreen splash;
    ASSERT_TRUE(splash.HasForm());
    EXPECT_EQ(splash.size(), QSize(482, 282));
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // Enter and Escape would normally end a QDialog, so both are sent and the splash must still be
    // visible.
    QTest::keyClick(&splash, Qt::Key_Return);
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    const QImage picture = test_pictures::Picture(splash, QStringLiteral("shell-about"), QStringLiteral("splash"));
    // The centre of the 482 by 282 window must differ from its corner, which a window filled with
    // one colour would fail.
    EXPECT_NE(picture.pixelColor(240, 140), picture.pixelColor(0, 0));
}

// Starts the console with SkipSplash as given and returns how long start-up took and whether a
// splash showed meanwhile.
std::pair<qint64, bool> StartWithSkipSplash(const std::optional<std::uint32_t>& skip)
{
    shelltest::ShellTestEnv env;
    if (skip) {
        BConsoleRegEntry_CU().SetDWord(regvalue::kSkipSplash, *skip);
    } else {
        // Removes the key from the ini file, so that start-up meets a missing value and not a
        // stored 0.
        QSettings(QString::fromStdString(env.Path("config/Lumerin/Lumerin.ini").string()), QSettings::IniFormat)
            .remove(QStringLiteral("Lumerin/SkipSplash"));
    }
    bool splashSeen = false;
    QTimer watch;
    // Looks at the top-level windows while InitInstance is running, which works because start-up
    // handles timer events as it waits. Once a splash has been seen the flag stays true.
    QObject::connect(&watch, &QTimer::timeout, [&splashSeen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            splashSeen = splashSeen || (qobject_cast<CSplashScreen*>(widget) != nullptr && widget->isVisible());
        }
    });
    watch.start(100);
    CLumerinApp::Options options;
    options.paths = env.Paths();
    options.installSessionLibrary = false;
    CLumerinApp app(options);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(app.InitInstance({}));
    const qint64 elapsed = clock.elapsed();
    watch.stop();
    // The window is closed before it is deleted, and ExitInstance comes last.
    if (CMainFrame* frame = app.GetMainWindow()) {
        frame->close();
    }
    app.DeleteMainWindow();
    app.ExitInstance();
    return {elapsed, splashSeen};
}

TEST(Splash, StartUpWaitsForItUnlessSkipSplashIsSet)
{
    // A stored 0 and a missing value must behave alike: the splash shows and start-up takes at
    // least 4500 ms.
    const auto [shownMs, shown] = StartWithSkipSplash(0u);
    EXPECT_TRUE(shown);
    EXPECT_GE(shownMs, 4500);
    const auto [absentMs, absent] = StartWithSkipSplash(std::nullopt);
    EXPECT_TRUE(absent);
    EXPECT_GE(absentMs, 4500);
    // With 1 the test asks just that no splash was seen; the time taken is not checked, as it
    // depends on the machine.
    const auto [skippedMs, skipped] = StartWithSkipSplash(1u);
    (void)skippedMs;
    EXPECT_FALSE(skipped);
}

}  // namespace
