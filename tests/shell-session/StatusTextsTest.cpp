// The status texts and the indicator list from plain facts, and the panes they fill.
#include "session/SessionStatusPanes.h"
#include "session/StatusTexts.h"
#include "support/StringTable.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QDir>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

// These tests feed plain facts to BuildStatusTexts and compare each resulting string, then hand
// such texts to a SessionStatusPanes on a real status bar. Facts flow one way: a StatusFacts is
// filled, turned into a StatusTexts, and passed to Update, which decides the indicator list and
// fills the panes. Expected strings come from the same StringTable by id where the wording is
// fixed, and are spelled out where formatting is under test. The pane test keeps one panes object
// through several updates, so each step depends on the list left by the one before.
QString Text(int id)
{
    return StringTable::Instance().Text(id);
}

// A running sensor of type 1 with every other fact at its default, so a case states only the facts
// it is about. The mode picks the sensor text: 0 gives text 422, 1 gives 421, and 2 gives the
// remote wording with the address.
StatusFacts Live(int mode = 0)
{
    StatusFacts facts;
    facts.state = 1;
    facts.sensorMode = mode;
    facts.sensorType = 1;
    return facts;
}

TEST(StatusTexts, IdleShowsTheChosenRemoteOnlyWithAnAddress)
{
    StatusFacts idle;
    idle.sensorMode = 2;
    // Mode 2 without an address falls back to text 423. Once the address is set below, the same
    // idle facts name the remote and add that it is not connected.
    EXPECT_EQ(BuildStatusTexts(idle).sensor, Text(423));
    idle.remoteAddress = QStringLiteral("10.1.2.3");
    const StatusTexts texts = BuildStatusTexts(idle);
    EXPECT_EQ(texts.sensor, QStringLiteral("Remote sensor 10.1.2.3 (not connected)"));
    EXPECT_EQ(texts.state, Text(581));
    EXPECT_EQ(texts.elapsed, Text(672) + QStringLiteral("-"));
    EXPECT_EQ(texts.sensorType, Text(372));
    EXPECT_EQ(texts.bands, Text(761));
    EXPECT_TRUE(texts.wifiWarning.isEmpty());
}

TEST(StatusTexts, LiveTable)
{
    struct Case {
        const char* name;
        StatusFacts facts;
        const char* field;
        QString expected;
    };
    StatusFacts days = Live();
    days.elapsedSeconds = 25 * 3600 + 3 * 60 + 59;  // 25 h 3 min: one day, 1 h, 3 min
    StatusFacts longRun = Live();
    // The product is 2,592,000,000, above the signed 32-bit limit of 2,147,483,647, so the LL
    // suffix is needed to have the multiplication done in 64 bits.
    longRun.elapsedSeconds = 30000LL * 86400;  // days beyond 32 bits of seconds stay right
    StatusFacts hours = Live();
    // 3659 seconds is one hour and 59 seconds; the seconds are dropped, not rounded up, so the
    // text reads 1 h 00 min.
    hours.elapsedSeconds = 3600 + 59;
    StatusFacts clockStep = Live();
    // An elapsed time below zero must show as 0 min, not as a negative number.
    clockStep.elapsedSeconds = -5;
    StatusFacts wifiBands = Live();
    wifiBands.bands = {{2400000000ULL, 2500000000ULL}, {5150000000ULL, 5350000000ULL}};
    StatusFacts rfid = Live();
    rfid.sensorType = 2;
    // 928,999,999 Hz must read 928 MHz: rounding would give 929. The GHz band keeps its decimals,
    // so 2,483,500,000 Hz reads 2.4835.
    rfid.bands = {{902000000ULL, 928999999ULL}, {2400000000ULL, 2483500000ULL}};
    StatusFacts remote = Live(2);
    remote.remoteAddress = QStringLiteral("10.0.0.9");
    StatusFacts paused = Live();
    paused.state = 3;
    paused.paused = true;
    const Case cases[] = {
        {"25 h 3 min", days, "elapsed", Text(672) + QStringLiteral("1 d 01:03")},
        {"30000 days", longRun, "elapsed", Text(672) + QStringLiteral("30000 d 00:00")},
        {"one hour", hours, "elapsed", Text(672) + QStringLiteral("1 h 00 min")},
        {"data time before the start", clockStep, "elapsed", Text(672) + QStringLiteral("0 min")},
        {"GHz bands", wifiBands, "bands", QStringLiteral("Bands: 2.4-2.5 GHz, 5.15-5.35 GHz")},
        {"MHz truncated then GHz", rfid, "bands", QStringLiteral("Bands: 902-928 MHz, 2.4-2.4835 GHz")},
        {"RFID type", rfid, "type", Text(518)},
        {"remote", remote, "sensor", QStringLiteral("Remote sensor 10.0.0.9")},
        {"external antenna", Live(1), "sensor", Text(421)},
        {"local", Live(0), "sensor", Text(422)},
        {"paused play-back", paused, "state", Text(585)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatusTexts texts = BuildStatusTexts(c.facts);
        // Made a std::string so that == compares the characters; two const char pointers would
        // compare addresses. Names not listed below select the sensor text, so a row for another
        // field needs its own branch.
        const std::string field = c.field;
        const QString actual = field == "elapsed" ? texts.elapsed
                             : field == "bands"   ? texts.bands
                             : field == "type"    ? texts.sensorType
                             : field == "state"   ? texts.state
                                                  : texts.sensor;
        EXPECT_EQ(actual, c.expected);
    }
}

TEST(StatusPanes, IndicatorsFollowTheSlaveFlagAndTheWifiWarning)
{
    QMainWindow window;
    auto* bar = new CXTPColoredStatusBar(&window);
    window.setStatusBar(bar);
    SessionStatusPanes panes(*bar);
    window.resize(1300, 120);

    StatusFacts facts = Live();
    facts.wifiSupported = true;
    facts.hasWifiNic = false;
    facts.bands = {{2400000000ULL, 2500000000ULL}};
    facts.elapsedSeconds = 125;
    const StatusTexts warned = BuildStatusTexts(facts);
    // The second argument is the slave flag and the third asks to keep the current indicator list.
    // With false here the list is built from these texts, with both optional indicators in it.
    panes.Update(warned, true, false);
    EXPECT_EQ(panes.Indicators(), (std::vector<int>{0, 1005, 61216, 32840, 32884, 32775, 672, 302}));
    const int wifiPane = panes.PaneOf(kIndicatorWifi);
    // Fatal on failure, because PaneOf gives -1 for an absent indicator and the lines below use
    // the result as a pane index.
    ASSERT_GE(wifiPane, 0);
    EXPECT_EQ(bar->PaneText(wifiPane), Text(679));
    EXPECT_EQ(bar->PaneTextColor(wifiPane), QColor(0xFF, 0, 0));
    const QString state = bar->PaneText(panes.PaneOf(kIndicatorState));
    EXPECT_EQ(bar->Pane(panes.PaneOf(kIndicatorState))->width(), QFontMetrics(bar->font()).horizontalAdvance(state) + 2);
    window.show();
    QCoreApplication::processEvents();
    window.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-session-status-live.png")));

    // The adapter is back (0x806A): the warning goes at the rebuild, and kept updates keep the list.
    facts.hasWifiNic = true;
    const StatusTexts back = BuildStatusTexts(facts);
    panes.Update(back, false, true);
    // These texts carry no warning any more, yet the indicator stays because this update keeps the
    // list. Only the next call, with the last argument false, rebuilds it and drops both the
    // warning and the slave indicator.
    EXPECT_GE(panes.PaneOf(kIndicatorWifi), 0);
    panes.Update(back, false, false);
    EXPECT_EQ(panes.PaneOf(kIndicatorWifi), -1);
    EXPECT_EQ(panes.PaneOf(kIndicatorSlave), -1);
    // The index was saved before the rebuild. The bar still has a pane at that position, and it
    // must now be hidden.
    EXPECT_FALSE(bar->Pane(wifiPane)->isVisible());

    panes.Update(BuildStatusTexts(StatusFacts{}), false, false);
    // Applies the new pane sizes at once, so the picture saved below shows the idle layout.
    bar->layout()->activate();
    QCoreApplication::processEvents();
    window.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-session-status-idle.png")));
    EXPECT_EQ(bar->PaneText(panes.PaneOf(kIndicatorState)), Text(581));
}

}  // namespace
