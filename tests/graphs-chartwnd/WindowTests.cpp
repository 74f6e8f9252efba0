// Chart-drawn windows offscreen with their real chart widget and real events: the markers by
// clicks, drags and keys, the chart kinds' hover tip, a setting change that repaints at once,
// the export, and pictures of both kinds for the developer to look at.

#include "ChartWindowFixture.h"
#include "ChartWindowKinds.h"

#include "ui/chart/ChartWidget.h"
#include "chartwnd/MarkerTexts.h"
#include "common/TestPictures.h"
#include "settings/BLocalSettings.h"
#include "support/ColorRef.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "window/SettingChange.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using namespace chartwnd_test;

constexpr std::int64_t kMHz = 1'000'000;
const QString kWindowPictures = QStringLiteral("graphs-chartwnd");

// A floor of -90 dBm with three peaks: 2410 MHz at -50, 2430 MHz at -30, 2460 MHz at -40.
std::vector<double> ThreePeaks()
{
    return ChartWindowTest::Peaks(167, -90.0, {{20, -50.0}, {60, -30.0}, {120, -40.0}});
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

class ChartWindowUi : public ChartWindowHost {
protected:
    // A plot window with the three peaks on trace 0 and the main marker on at 2450 MHz.
    TestPlotWindow& PlotWithMarker()
    {
        TestPlotWindow& window = Add<TestPlotWindow>(QRect(10, 10, 640, 420));
        window.Settings()->SetMarkerOn(true);
        window.Settings()->SetMarkerValue(2450 * kMHz);
        window.Feed(0, ThreePeaks());
        EXPECT_EQ(window.ApplySettingChange(settingchange::MarkerOn, 0), 1);
        QApplication::processEvents();
        return window;
    }

    static std::int64_t Marker(const CGraphWndCfx& window) { return window.Settings()->GetMarkerValue(); }
    static QString Readout(const CGraphWndCfx& window, int id) { return window.Label(id)->Text(); }
};

TEST_F(ChartWindowUi, MarkerFollowsClicksDragsAndKeys)
{
    TestPlotWindow& window = PlotWithMarker();
    chart::ChartWidget& chart = *window.Chart();
    EXPECT_TRUE(window.Core().Markers().IsMainShown());
    EXPECT_EQ(Readout(window, CGraphWnd::kMarkerValue), chartwnd::MarkerFrequencyText(2450 * kMHz));

    // A click selects the window and puts the marker on the nearest point; the plot's left
    // edge is the start frequency.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, PixelOf(window, 2420 * kMHz));
    EXPECT_TRUE(window.IsSelected());
    EXPECT_EQ(Marker(window), 2420 * kMHz);
    EXPECT_EQ(Readout(window, CGraphWnd::kMarkerValue), chartwnd::MarkerFrequencyText(2420 * kMHz));
    EXPECT_EQ(Readout(window, CGraphWnd::kMarkerSecondValue), chartwnd::MarkerLevelText(-90.0));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(chart.model().plotRect().left(), PixelOf(window, 0).y()));
    EXPECT_EQ(Marker(window), 2400 * kMHz);

    // A drag moves the marker only after the first five moves.
    QTest::mousePress(&chart, Qt::LeftButton, {}, PixelOf(window, 2410 * kMHz));
    for (int move = 0; move < CGraphWndCfx::kIgnoredMovesAfterPress; ++move)
        QTest::mouseMove(&chart, PixelOf(window, 2440 * kMHz) + QPoint(move, 0));
    EXPECT_EQ(Marker(window), 2400 * kMHz);
    QTest::mouseMove(&chart, PixelOf(window, 2440 * kMHz));
    EXPECT_EQ(Marker(window), 2440 * kMHz);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, PixelOf(window, 2440 * kMHz));
    EXPECT_FALSE(chart.hasMouseCapture());

    // The arrow keys on the focused chart: one RBW, peaks by frequency (Ctrl), peaks by level.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int64_t expected;
    };
    const Key keys[] = {
        {Qt::Key_Right, {}, 2440 * kMHz + 500'000},
        {Qt::Key_Left, {}, 2440 * kMHz},
        {Qt::Key_Right, Qt::ControlModifier, 2460 * kMHz},
        {Qt::Key_Left, Qt::ControlModifier, 2430 * kMHz},
        {Qt::Key_Down, {}, 2460 * kMHz},
        {Qt::Key_Up, {}, 2430 * kMHz},
        {Qt::Key_Down, Qt::ControlModifier, 2410 * kMHz},
        {Qt::Key_Up, Qt::ControlModifier, 2430 * kMHz},
    };
    for (const Key& key : keys) {
        QTest::keyClick(&chart, key.key, key.modifiers);
        EXPECT_EQ(Marker(window), key.expected) << key.key << " " << key.modifiers;
    }
    EXPECT_EQ(Readout(window, CGraphWnd::kMarkerSecondValue), chartwnd::MarkerLevelText(-30.0));

    // With a second window selected the keys are not the marker's.
    TestPlotWindow& other = Add<TestPlotWindow>(QRect(660, 10, 300, 300));
    view.Select(&other, false);
    QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_EQ(Marker(window), 2430 * kMHz);

    // Stopping the marker's trace hides the marker and clears the readouts.
    EXPECT_EQ(window.ApplySettingChange(settingchange::StartStreaming, 0), 1);
    EXPECT_EQ(window.ApplySettingChange(settingchange::StopTrace, 0), 1);
    EXPECT_FALSE(window.Core().Markers().IsMainShown());
    EXPECT_EQ(Readout(window, CGraphWnd::kMarkerSecondValue), QString());
}

TEST_F(ChartWindowUi, ChartKindShowsHoverTipsAndKeepsItsMarker)
{
    TestChartWindow& window = Add<TestChartWindow>(QRect(10, 10, 640, 420));
    window.Settings()->SetMarkerOn(true);
    window.Settings()->SetMarkerValue(2450 * kMHz);
    window.Feed(0, ThreePeaks());
    window.ApplySettingChange(settingchange::MarkerOn, 0);
    // The marker rows came: the chart takes its place before the mouse moves.
    QApplication::processEvents();
    chart::ChartWidget& chart = *window.Chart();
    const chart::ChartModel& model = chart.model();
    EXPECT_EQ(model.plotBackground(), 0xFFFFFFFFu);
    EXPECT_EQ(model.outerBackground(), FromColorRef(CChartWndCfx::kOuterBackground));
    ASSERT_EQ(window.Core().GroupBoundaries().size(), 2u);

    // Over the plot's background the tip names the group under the cursor; a rest shows it.
    const QRect plot = model.plotRect();
    const int firstGroupX = plot.left() + 20;
    const int secondGroupX = static_cast<int>(window.Core().GroupBoundaries()[1]) + 10;
    const int quietY = plot.top() + 5;
    QTest::mouseMove(&chart, QPoint(firstGroupX, quietY));
    EXPECT_EQ(chart.toolTip(), QStringLiteral("Channels 1 - 12"));
    QHelpEvent rest(QEvent::ToolTip, QPoint(firstGroupX, quietY), chart.mapToGlobal(QPoint(firstGroupX, quietY)));
    QCoreApplication::sendEvent(&chart, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Channels 1 - 12"));

    // A shown tip takes the next group's name at once; off the plot it goes.
    QTest::mouseMove(&chart, QPoint(secondGroupX, quietY));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Channels 13 and 14"));
    QTest::mouseMove(&chart, QPoint(plot.left() - 10, quietY));
    EXPECT_EQ(chart.toolTip(), QString());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    // Moves with the button held do not drag the chart's marker.
    QTest::mousePress(&chart, Qt::LeftButton, {}, PixelOf(window, 2410 * kMHz));
    for (int move = 0; move < 8; ++move)
        QTest::mouseMove(&chart, PixelOf(window, 2420 * kMHz) + QPoint(move, 0));
    EXPECT_EQ(window.Settings()->GetMarkerValue(), 2450 * kMHz);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, PixelOf(window, 2420 * kMHz) + QPoint(7, 0));
}

TEST_F(ChartWindowUi, ChannelIdentifierChangeRepaintsAtOnceAndExportMatchesTheCore)
{
    TestPlotWindow& window = PlotWithMarker();
    chart::ChartWidget& chart = *window.Chart();
    QApplication::processEvents();
    PaintCounter counter(chart);
    window.Settings()->SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
    window.Settings()->SetChannelIdentifierOn(true);
    EXPECT_EQ(window.ApplySettingChange(settingchange::ChannelIdentifierOn, 0), 1);
    // Painted before any event ran, with the brackets laid out by the change.
    EXPECT_GE(counter.paints, 1);
    ASSERT_EQ(window.Core().Overlay().brackets.size(), 4u);
    const QImage picture = chart.grab().toImage();
    const chartwnd::ChannelBracket& first = window.Core().Overlay().brackets.front();
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor::fromRgba(first.colour),
                                        QRect(first.left, first.top, 1, first.bottom - first.top + 1)));

    // The window's export ends with the data rows the core computed.
    QTemporaryDir folder(QStringLiteral(TEST_BINARY_DIR "/graphs-chartwnd-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile(folder.path());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(window.ExportText(*file));
    const QString path = file->Path();
    ASSERT_TRUE(file->Close());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString data = window.Core().ExportDataText();
    EXPECT_TRUE(data.contains(QStringLiteral("2410.00,-50.0\n"))) << data.toStdString();
    EXPECT_TRUE(text.endsWith(data + QStringLiteral("\n\n"))) << text.toStdString();
}

TEST_F(ChartWindowUi, RefreshTimerDrawsWhileStreamingAndChartKindsArmTheirOwn)
{
    TestPlotWindow& plot = Add<TestPlotWindow>(QRect(10, 10, 480, 320));
    TestChartWindow& chartKind = Add<TestChartWindow>(QRect(500, 10, 480, 320));
    for (CGraphWndCfx* window : {static_cast<CGraphWndCfx*>(&plot), static_cast<CGraphWndCfx*>(&chartKind)}) {
        window->Settings()->GetTrace(0)->SetPointCount(167);
        window->SetTraceData(0, std::make_unique<VectorTraceData>(ThreePeaks()));
        EXPECT_EQ(window->ApplySettingChange(settingchange::StartStreaming, 0), 1);
    }
    EXPECT_TRUE(plot.RefreshTimer().IsActive());
    EXPECT_FALSE(chartKind.RefreshTimer().IsActive());
    const chart::ChartModel& model = plot.Chart()->model();
    EXPECT_TRUE(QTest::qWaitFor([&model] { return model.isSeriesVisible(0) && model.value(0, 60) == -30.0; }));
    EXPECT_NE(chartKind.Chart()->model().value(0, 60), -30.0);

    // Pausing stops the timer after one last refresh of the newest data.
    static_cast<VectorTraceData*>(plot.TraceData(0))->values[60] = -35.0;
    EXPECT_EQ(plot.ApplySettingChange(settingchange::TogglePause, 0), 1);
    EXPECT_FALSE(plot.RefreshTimer().IsActive());
    EXPECT_EQ(model.value(0, 60), -35.0);
}

// The plot kind with both markers on peaks and the channel brackets, on the normal and the
// white plot; the chart kind with its groups and its hover tip shown.
TEST_F(ChartWindowUi, Pictures)
{
    for (const int white : {0, 1}) {
        BLocalSettings::GetInstance().SetShowWhitePlot(white);
        TestPlotWindow& window = Add<TestPlotWindow>(QRect(10, 10, 640, 420));
        CGraphSettings& settings = *window.Settings();
        settings.SetMarkerOn(true);
        settings.SetMarkerType(1);
        settings.SetMarkerValue(2430 * kMHz);
        settings.SetMarkerRValue(2460 * kMHz);
        settings.SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
        settings.SetChannelIdentifierOn(true);
        window.Feed(0, ThreePeaks());
        window.Feed(1, ChartWindowTest::Peaks(167, -100.0, {{24, -60.0}, {74, -45.0}, {124, -70.0}}));
        window.ApplySettingChange(settingchange::MarkerOn, 0);
        const QImage picture = test_pictures::Picture(
            window, kWindowPictures, white != 0 ? QStringLiteral("window-plot-white") : QStringLiteral("window-plot"));
        const QPoint chartOrigin = window.Chart()->mapTo(&window, QPoint(0, 0));
        // Around the plot the plot colour, with the amplitude labels left of it.
        const QRect plot = window.Chart()->model().plotRect().translated(chartOrigin);
        EXPECT_EQ(picture.pixelColor(chartOrigin + QPoint(2, 2)), window.GetPlotBackColour());
        EXPECT_TRUE(test_pictures::HasColor(picture, window.GetAxisTextColour(),
                                            QRect(chartOrigin.x(), plot.top(), plot.left() - chartOrigin.x(), plot.height())));
        EXPECT_TRUE(test_pictures::HasColor(picture, window.GetMarkerColour(),
                                            QRect(window.Core().Markers().MainPosition() + chartOrigin, QSize(8, 8))));
        EXPECT_TRUE(test_pictures::HasColor(picture, window.GetDeltaMarkerColour(),
                                            QRect(window.Core().Markers().DeltaPosition() + chartOrigin, QSize(8, 8))));
        windows.clear();
    }
    BLocalSettings::GetInstance().SetShowWhitePlot(0);

    TestChartWindow& window = Add<TestChartWindow>(QRect(10, 10, 640, 420));
    window.Feed(0, ThreePeaks());
    chart::ChartWidget& chart = *window.Chart();
    const QPoint hover(chart.model().plotRect().left() + 40, chart.model().plotRect().top() + 30);
    QTest::mouseMove(&chart, hover);
    QHelpEvent rest(QEvent::ToolTip, hover, chart.mapToGlobal(hover));
    QCoreApplication::sendEvent(&chart, &rest);
    ASSERT_TRUE(QToolTip::isVisible());
    // The tip is a window of its own: drawn into the window's picture where it shows.
    QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(top->pos()), top->grab());
        }
    }
    EXPECT_TRUE(test_pictures::Save(picture, kWindowPictures, QStringLiteral("window-chart-hover")));
}

}  // namespace
