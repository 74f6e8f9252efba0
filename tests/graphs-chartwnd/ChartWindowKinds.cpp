/*
 * Provides two real chart windows with fixed settings and the canvas that hosts them. Each window
 * sets its own settings in its constructor; the host then gives it the view, creates it on the
 * canvas and keeps it. Feed puts levels into a trace slot and refreshes at once, so a test needn't
 * wait for the timer.
 */
#include "ChartWindowKinds.h"

#include "ui/chart/ChartWidget.h"
#include "session/BSensorStateMachine.h"

#include <QApplication>
#include <QTest>

namespace chartwnd_test {

namespace {

constexpr std::int64_t kTestStart = 2'400'000'000;
constexpr std::int64_t kTestStop = 2'483'500'000;
constexpr std::int64_t kTestRbw = 500'000;
constexpr unsigned kTestRefreshMs = 20;

// The window tests wait for the refresh timer: a short interval.
class QuickRefreshSettings : public TestKindSettings {
public:
    QuickRefreshSettings() : TestKindSettings(3, true) {}
    unsigned GetRefreshInterval() const override { return kTestRefreshMs; }
};

void FeedTrace(CGraphWndCfx& window, int trace, std::vector<double> levels)
{
    CPlotTraceSettings* traceSettings = window.Settings()->GetTrace(trace);
    // Ends only this helper when the trace doesn't exist; the caller's refresh still runs.
    ASSERT_NE(traceSettings, nullptr);
    traceSettings->SetOn(true);
    traceSettings->SetPointCount(static_cast<std::int32_t>(levels.size()));
    window.SetTraceData(trace, std::make_unique<VectorTraceData>(std::move(levels)));
}

}  // namespace

void SetUpTestKind(CGraphSettings& settings)
{
    settings.SetStartStop(kTestStart, kTestStop);
    settings.SetRBW(kTestRbw);
    settings.SetRefLevel(-20);
    // Ten divisions of 9 dB below -20 put the bottom at -110 dBm.
    settings.SetVScale(9);
    settings.SetChannelIdentifierOn(false);
}

TestPlotWindow::TestPlotWindow()
{
    setObjectName(QStringLiteral("plot"));
    SetSettings(std::make_unique<QuickRefreshSettings>());
    SetUpTestKind(*Settings());
}

void TestPlotWindow::Feed(int trace, std::vector<double> levels)
{
    FeedTrace(*this, trace, std::move(levels));
    RunRefresh();
}

TestChartWindow::TestChartWindow()
{
    setObjectName(QStringLiteral("chart kind"));
    SetSettings(std::make_unique<TestKindSettings>(2, false));
    SetUpTestKind(*Settings());
    channels.ClearChannels();
    for (int position = 0; position < 14; ++position)
        channels.SelectChannel(QStringLiteral("channel %1").arg(position), position);
    channels.ClearDisplayItems();
    channels.AddDisplayItem(QStringLiteral("Channels 1 - 12"), 0);
    // Begins at position 12, so the first group holds twelve of the fourteen channels and this one
    // the last two.
    channels.AddDisplayItem(QStringLiteral("Channels 13 and 14"), 12);
}

void TestChartWindow::Feed(int trace, std::vector<double> levels)
{
    FeedTrace(*this, trace, std::move(levels));
    RefreshFromData();
}

QString TestChartWindow::GetHoverText(int code, int series, int point) const
{
    // Over the plot, `point` is taken as a channel position; over a line it is the index of a data
    // point, and the series is shown counted from 1.
    if (code == chart::kHitPlot)
        return channels.GetDisplayName(point);
    if (code == chart::kHitLinePoint)
        return QStringLiteral("Trace %1, point %2").arg(series + 1).arg(point);
    return {};
}

ChartWindowHost::ChartWindowHost()
{
    canvas.setObjectName(QStringLiteral("canvas"));
    canvas.resize(1000, 700);
    canvas.show();
    // Waits for the canvas to be on screen, since windows placed on it are shown and painted as
    // its children.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
}

ChartWindowHost::~ChartWindowHost()
{
    // Members are destroyed only after this body, so the windows are cleared by hand to be gone
    // before the state machine's instance is released.
    windows.clear();
    BSensorStateMachine::ReleaseInstance();
}

void ChartWindowHost::Place(std::unique_ptr<CGraphWndCfx> window, const QRect& geometry)
{
    // The view is set before Create, so the window has it from its creation on.
    window->SetViewPort(&view);
    ASSERT_TRUE(window->Create(&canvas));
    window->setGeometry(geometry);
    window->show();
    // The host takes ownership here. Moving the pointer doesn't move the window, so the reference
    // that Add returns stays valid until the windows are cleared.
    windows.push_back(std::move(window));
    QApplication::processEvents();
}

QPoint ChartWindowHost::PixelOf(const CGraphWndCfx& window, std::int64_t frequency)
{
    const chart::ChartModel& model = window.Chart()->model();
    return QPoint(static_cast<int>(std::lround(model.xToPixel(static_cast<double>(frequency)))),
                  model.plotRect().center().y());
}

}  // namespace chartwnd_test
