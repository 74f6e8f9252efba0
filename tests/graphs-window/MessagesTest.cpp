// The window's stream messages through its sinks, the session-state listener, and the control
// panel's life.
#include "WindowFixture.h"

#include "window/GraphWindowMessages.h"
#include "window/TraceStates.h"

#include "chart/ui/LegendBlock.h"
#include "ui/controls/CLabel.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include <gmock/gmock.h>

using namespace wintest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

QString LegendTextOf(const CGraphWnd& window, int n)
{
    return window.Legend()->entries().at(static_cast<std::size_t>(n)).text;
}

}  // namespace

TEST_F(WindowTest, StoppedStreamsAnswerThreeCodesWithOneBoxEach)
{
    struct Case {
        std::uint32_t code;
        int kindText;
        std::vector<int> boxes;
        bool handled;
    };
    const Case cases[] = {
        {graphmsg::kStoppedOutOfResources, 0, {454}, true},
        {graphmsg::kStoppedBySensor, 0, {456}, true},
        {graphmsg::kStoppedWithKindText, 0, {}, true},  // a kind without a text stops silently
        {graphmsg::kStoppedWithKindText, 698, {698}, true},
        {2, 698, {}, false},
        {0x20000001, 0, {}, false},
    };
    TestKind& a = AddWindow("a");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        prompts.asked.clear();
        a.streamErrorText = c.kindText;
        a.Settings()->GetTrace(1)->SetOn(true);
        a.StartStream(1);
        log.clear();
        ASSERT_TRUE(a.buffers[1]->Notify(kestor::NOTIFY_ERROR, c.code));
        QApplication::processEvents();

        EXPECT_EQ(prompts.AskedIds(), c.boxes);
        EXPECT_EQ(a.Settings()->GetTrace(1)->IsOn(), !c.handled);
        EXPECT_EQ(a.GetTraceState(1), c.handled ? tracestate::kFailed : tracestate::kShowingData);
        EXPECT_EQ(a.buffers[1] == nullptr, c.handled);  // stopped: buffer closed, sink gone
        EXPECT_EQ(a.Sink(1) == nullptr, c.handled);
        EXPECT_EQ(log, c.handled ? Log{"fill 221"} : Log{});
        if (c.handled) {
            EXPECT_EQ(LegendTextOf(a, 1), QStringLiteral("Trace 2 Off")) << "off, as the panel shows it";
        }
        a.StopStream(1);
    }
}

TEST_F(WindowTest, AWindowClosedWhileItsStopBoxIsOpenIsLeftAlone)
{
    // The view closes the window while the box is open: its deferred delete may run inside the
    // box's event loop, or only after it.
    for (const bool deletedInTheBox : {true, false}) {
        SCOPED_TRACE(deletedInTheBox);
        TestKind& a = AddWindow("a");
        a.Settings()->GetTrace(1)->SetOn(true);
        a.StartStream(1);
        QPointer<CGraphWnd> watched(&a);
        prompts.whileAsking = [&](const ShellPrompts::Request&) {
            a.DestroyWindow();
            if (deletedInTheBox)
                windows.clear();
        };
        log.clear();
        ASSERT_TRUE(a.buffers[1]->Notify(kestor::NOTIFY_ERROR, graphmsg::kStoppedBySensor));
        QApplication::processEvents();
        prompts.whileAsking = nullptr;

        EXPECT_EQ(prompts.AskedIds(), std::vector<int>{456});
        EXPECT_EQ(watched.isNull(), deletedInTheBox);
        // Nothing of the window was touched after the box: no panel refill, no trace state.
        EXPECT_THAT(LinesOf(log, "fill"), IsEmpty());
        if (!deletedInTheBox) {
            EXPECT_TRUE(a.Settings()->GetTrace(1)->IsOn());
            windows.clear();
        }
        prompts.asked.clear();
    }
}

TEST_F(WindowTest, ACutLegendEntryShowsItsWholeTextAsTheWindowsToolTip)
{
    // A narrow window: "Trace 2 Average (stopped)" does not fit its half of the legend.
    TestKind& a = AddWindow("a", QRect(10, 10, 180, 300));
    a.Settings()->GetTrace(1)->SetOn(true);
    a.SetTraceState(1, tracestate::kFailed);
    const chart::LegendBlock& legend = *a.Legend();
    const QString whole = LegendTextOf(a, 1);
    ASSERT_NE(legend.shownText(1), whole);
    const QPoint cut = legend.mapToParent(legend.cellRect(1).center());
    EXPECT_EQ(a.ToolTipAt(cut).text, whole);
    EXPECT_EQ(a.ToolTipAt(cut).area, legend.cellRect(1).translated(legend.pos()));
    if (legend.shownText(0) == LegendTextOf(a, 0)) {
        EXPECT_TRUE(a.ToolTipAt(legend.mapToParent(legend.cellRect(0).center())).text.isEmpty());
    }
    EXPECT_TRUE(a.ToolTipAt(FramePoint(a)).text.isEmpty()) << "the title row";

    // The legend lets the mouse through: the window shows the tip.
    QHelpEvent help(QEvent::ToolTip, cut, a.mapToGlobal(cut));
    QApplication::sendEvent(&a, &help);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), whole);
    QToolTip::hideText();
}

TEST_F(WindowTest, DataNoticeCopiesTheSweepAndSetsTheTraceState)
{
    TestKind& a = AddWindow("a");
    EXPECT_EQ(LegendTextOf(a, 0), QStringLiteral("Trace 1 Off"));
    EXPECT_EQ(LegendTextOf(a, 2), QStringLiteral("Trace 3 Off"));  // switched off in the settings
    a.StartStream(0);
    EXPECT_EQ(LegendTextOf(a, 0), QStringLiteral("Trace 1 Max Hold"));
    EXPECT_EQ(a.TraceData(0), nullptr);

    a.nextState = 9;
    ASSERT_TRUE(a.buffers[0]->Notify(kestor::NOTIFY_DATA, 0));
    QApplication::processEvents();
    ASSERT_NE(a.TraceData(0), nullptr);
    EXPECT_EQ(a.TraceData(0)->pointCount(), 1024u);
    EXPECT_EQ(a.TraceData(0)->valueAt(400), -40.0);
    EXPECT_EQ(a.GetTraceState(0), 9);
    EXPECT_EQ(LegendTextOf(a, 0), QStringLiteral("Trace 1 Max Hold (stream open)"));

    // A warning is a data notice too; the next one is posted again once the last was taken.
    a.nextState = 1;
    ASSERT_TRUE(a.buffers[0]->Notify(kestor::NOTIFY_WARNING, 0));
    QApplication::processEvents();
    EXPECT_EQ(a.dataHandled[0], 2);
    EXPECT_EQ(LegendTextOf(a, 0), QStringLiteral("Trace 1 Max Hold"));
    EXPECT_TRUE(a.HasData());
}

TEST_F(WindowTest, TheWindowFollowsTheSessionState)
{
    TestKind& a = AddWindow("a");
    EXPECT_THAT(log, IsEmpty());
    GoLive();
    // The band item is refilled when a session begins, then streaming starts.
    EXPECT_THAT(log, ElementsAre("fill 203", "change 32874 0 a"));
    log.clear();
    ASSERT_EQ(Machine().Disconnect(false), BSensorStateMachine::kDone);
    EXPECT_THAT(log, ElementsAre("change 32873 0 a"));

    // A window that went no longer listens.
    log.clear();
    a.DestroyWindow();
    GoLive();
    EXPECT_THAT(LinesOf(log, "change"), IsEmpty());
}

TEST_F(WindowTest, ThePanelIsMadeWithTheWindowAndLeavesTheControlBarWithIt)
{
    CSpectrumControlBar& bar = host->ControlBar();
    TestKind& a = AddWindow("a");
    GraphControlPanel* panel = a.GetControlPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(a.GetControlPanel(), panel);  // made once, at creation
    EXPECT_EQ(static_cast<RecordingPanel*>(panel)->creations, 1);
    EXPECT_TRUE(bar.isAncestorOf(panel->Page()));
    EXPECT_FALSE(panel->Page()->isVisible());
    ASSERT_TRUE(bar.ShowControl(panel->Page()));
    EXPECT_EQ(bar.CurrentControl(), panel->Page());

    windows.clear();
    EXPECT_EQ(bar.CurrentControl(), nullptr);
}

TEST_F(WindowTest, NormalizeRangeFitsTheSettingsAndRefillsTheFrequencyItem)
{
    TestKind& a = AddWindow("a");
    CGraphSettings& settings = *a.Settings();
    settings.SetRBW(100000);
    settings.SetStartStop(2'412'030'000, 2'412'160'000);
    log.clear();
    a.NormalizeRange();
    // Rounded to 2.412 0 .. 2.412 2 GHz, then widened below first: the centre leans low.
    EXPECT_EQ(settings.GetStartFreq(), 2'411'900'000);
    EXPECT_EQ(settings.GetStopFreq(), 2'412'200'000);
    EXPECT_THAT(log, ElementsAre("fill 202"));
    EXPECT_EQ(a.Label(CGraphWnd::kStatusLeft)->Text(), QStringLiteral("Start 2.4119 GHz"));

    // A fitted range, an RBW of 0 or a negative span change nothing.
    log.clear();
    a.NormalizeRange();
    settings.SetRBW(0);
    a.NormalizeRange();
    EXPECT_THAT(log, IsEmpty());
}
