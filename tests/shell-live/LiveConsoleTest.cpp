// The console as a user starts it, in-process and offscreen, on the real session library: the
// set-up dialog at first start, the local sensor (a stand-in the protocol library starts) going
// live on the status bar, a stand-in kicking the console off, and closing without leftovers.
#include "LiveConsole.h"

#include "common/EventCounter.h"
#include "common/StandInRunner.h"

#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

using namespace livetest;

TEST_F(LiveConsole, OkOnTheLocalSensorGoesLiveAndClosingLeavesNothingRunning)
{
    install.writeSettings({"sensorPort = " + std::to_string(FreePort()),
                           std::string("localServicePath = ") + BREVIND_PATH, "discoveryTimeoutMs = 300"});
    Start({});
    answers->Answer("CSensorSetupDlg", Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsLive(); }, 60000)) << env.Trace();
    EXPECT_EQ(answers->seen, QStringList{"CSensorSetupDlg"});
    // The status bar of a live local Wi-Fi sensor: state, sensor, type and the bands monitored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PaneTexts(*frame).contains(Text(582)); }, 10000))
        << PaneTexts(*frame).join(" | ").toStdString();
    const QStringList panes = PaneTexts(*frame);
    EXPECT_TRUE(panes.contains(Text(422))) << panes.join(" | ").toStdString();
    EXPECT_TRUE(panes.contains(Text(517))) << panes.join(" | ").toStdString();
    EXPECT_TRUE(panes.filter(QRegularExpression(QStringLiteral("^Bands: .*GHz"))).size() == 1)
        << panes.join(" | ").toStdString();
    EXPECT_EQ(RunningChildren(), std::vector<std::string>{"(brevind)"});
    EXPECT_FALSE(ControlPanelSays(*frame, Text(423)));
    ExpectLivePlotInTheFirstView();
    // The picture once the plot has painted its filled traces twice over and the status bar has
    // laid out its new pane widths.
    {
        auto* view = dynamic_cast<CSpectrumView*>(frame->GetView(BSensorStateMachine::kFirstSpectrumView)->GetMainView());
        ASSERT_NE(view, nullptr);
        std::vector<std::unique_ptr<test_events::EventCounter>> paints;
        for (QWidget* part : view->Window(0)->findChildren<QWidget*>())
            paints.push_back(std::make_unique<test_events::EventCounter>(part));
        const auto painted = [&] {
            int count = 0;
            for (const auto& counter : paints)
                count += counter->Count(QEvent::Paint);
            return count;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return painted() >= 2; }, 10000));
    }
    EXPECT_TRUE(frame->grab().save(QStringLiteral(TEST_BINARY_DIR "/shell-live-main-window.png")));

    Close();
    EXPECT_TRUE(QTest::qWaitFor([] { return RunningChildren().empty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ThreadCount() <= threadsBefore; }, 5000))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}

TEST_F(LiveConsole, AKickShowsSensorError36ThenCancelTheSetUpDialog)
{
    testcommon::StandInRunner standIns;
    brevind::StandIn& standIn = standIns.start();
    install.writeSettings(testcommon::settingsFor(standIn));
    // A command-line address connects without the dialog.
    Start({"-d", "127.0.0.2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsLive() && !standIn.openStreams().empty(); }, 60000))
        << env.Trace();
    EXPECT_TRUE(answers->seen.isEmpty());
    EXPECT_FALSE(ControlPanelSays(*frame, Text(423)));

    answers->Answer("CSensorErrorDlg", Qt::Key_Escape);
    answers->Answer("CSensorSetupDlg", Qt::Key_Escape);
    standIn.kickAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers->seen.size() == 2; }, 30000))
        << answers->seen.join(", ").toStdString() << env.Trace();
    EXPECT_EQ(answers->seen, (QStringList{"CSensorErrorDlg", "CSensorSetupDlg"}));
    EXPECT_NE(env.Trace().find("Session error 0x70010000: sensor error 36."), std::string::npos) << env.Trace();
    // The session is already closed while the error is shown.
    EXPECT_TRUE(answers->statusDuringError.contains(Text(581))) << answers->statusDuringError.join(" | ").toStdString();
    EXPECT_FALSE(IsLive());
    EXPECT_TRUE(ControlPanelSays(*frame, Text(423)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return standIn.clientCount() == 0; }, 5000));

    Close();
    standIns.stopAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ThreadCount() <= threadsBefore; }, 5000))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}

}  // namespace
