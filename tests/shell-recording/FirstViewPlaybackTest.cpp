// A recording made with the first spectrum view of a fresh installation, on a Wi-Fi and on an
// RFID stand-in, plays back with a spectrum drawn: the predefined view's real-time FFT shows the
// recorded band, and its power-vs-frequency plot, whose sweeps a recording does not keep, says
// which windows show the recorded data. Pictures in pictures/shell-recording.
#include "common/LiveConsoleApp.h"
#include "common/TestPictures.h"

#include "chart/ui/LegendBlock.h"
#include "plots/PvfStream.h"
#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/CPlotWndRTFFT.h"
#include "session/BKestorPtr.h"
#include "settings/CPlotSettingsPvF.h"
#include "ui/chart/ChartWidget.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kFirstViewWaitMs = 60000;

struct ModelCase {
    const char* name;
    brevind::SensorModel model;
};

class FirstViewPlayback : public ::testing::TestWithParam<ModelCase> {
protected:
    void TearDown() override { EXPECT_EQ(live.Close(), 0); }

    static BSensorStateMachine& Machine() { return BSensorStateMachine::GetInstance(); }
    static bool InState(int state) { return Machine().GetState() == state && !Machine().IsBusy(); }
    static int RecordedSeconds()
    {
        CaptureInfo info;
        const BKestorPtr session;
        return session && session->getCaptureInfo(&info) ? static_cast<int>(info.currentTime - info.recordStartTime)
                                                         : 0;
    }

    // Until the real-time FFT's first trace holds points of the band and its chart shows them.
    static bool WaitSpectrum(const CPlotWndRTFFT& fft)
    {
        return QTest::qWaitFor(
            [&] {
                if (fft.LastTrace(0) == nullptr || fft.LastTrace(0)->pointCount() == 0)
                    return false;
                const chart::ChartModel& model = fft.Chart()->model();
                for (int i = 0; i < model.pointCount(); ++i) {
                    if (chart::IsShownValue(model.value(0, i)))
                        return true;
                }
                return false;
            },
            kFirstViewWaitMs);
    }

    testcommon::LiveConsoleApp live;
    QTemporaryDir folder;
};

TEST_P(FirstViewPlayback, TheRealTimeFftDrawsTheRecordedBand)
{
    live.standInOptions = brevind::optionsForModel(GetParam().model);
    ASSERT_TRUE(live.GoLive()) << live.env.Trace();
    auto* fft = qobject_cast<CPlotWndRTFFT*>(live.view->Window(testcommon::kFirstViewFftWindow));
    ASSERT_NE(fft, nullptr);
    ASSERT_TRUE(WaitSpectrum(*fft)) << live.env.Trace();

    // Recorded for some seconds with the view as it came, then back live.
    const QString recording = folder.filePath(QStringLiteral("first-view.qrd"));
    ASSERT_EQ(Machine().StartRecording(recording, 0, 0), 0) << live.env.Trace();
    ASSERT_TRUE(QTest::qWaitFor([] { return RecordedSeconds() >= 4; }, kFirstViewWaitMs)) << live.env.Trace();
    ASSERT_EQ(Machine().GoLive(Machine().GetSensorName(), Machine().IsExternalAntenna()), 0);
    ASSERT_TRUE(InState(BSensorStateMachine::kLive));

    // Played back: the first view is the recording's, and its FFT draws the band again.
    ASSERT_EQ(Machine().BeginPlayback(recording), 0) << live.env.Trace();
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kFirstViewWaitMs)) << live.env.Trace();
    CSpectrumView* view = live.View(BSensorStateMachine::kFirstSpectrumView);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetWindowCount() == testcommon::kFirstViewWindows; }, kFirstViewWaitMs));
    fft = qobject_cast<CPlotWndRTFFT*>(view->Window(testcommon::kFirstViewFftWindow));
    ASSERT_NE(fft, nullptr);
    ASSERT_TRUE(WaitSpectrum(*fft)) << live.env.Trace();
    double strongest = -1000.0;
    for (std::size_t i = 0; i < fft->LastTrace(0)->pointCount(); ++i)
        strongest = std::max(strongest, fft->LastTrace(0)->valueAt(i));
    EXPECT_GT(strongest, -90.0) << "a transmitter of the scene stands out of the noise";

    // The plot beside it says its traces are not recorded, and where the recorded data is.
    auto* plot = qobject_cast<CPlotWndPvF*>(view->Window(testcommon::kFirstViewPvfWindow));
    ASSERT_NE(plot, nullptr);
    int refused = 0;
    for (int t = 0; t < plot->PvfSettings().GetTraceCapacity(); ++t) {
        if (!plot->PvfSettings().GetTrace(t)->IsOn())
            continue;
        ++refused;
        EXPECT_EQ(plot->GetTraceState(t), pvf::kStateRefusedInPlayback) << "trace " << t;
        // Read whole in the legend; the tool tip over it names the windows.
        const chart::LegendBlock& legend = *plot->Legend();
        const QString text = legend.entries().at(static_cast<std::size_t>(t)).text;
        EXPECT_TRUE(text.contains(QStringLiteral("not recorded"))) << text.toStdString();
        EXPECT_EQ(legend.shownText(t), text) << legend.shownText(t).toStdString() << " at " << legend.width();
        const QPoint entry = legend.mapTo(plot, legend.cellRect(t).center());
        const QString tip = plot->ToolTipAt(entry).text;
        for (const char* window : {"Real-Time FFT", "FFT Duty Cycle", "Swept Spectrogram"})
            EXPECT_TRUE(tip.contains(QLatin1String(window))) << tip.toStdString();
    }
    EXPECT_EQ(refused, testcommon::kFirstViewPvfTracesOn);
    EXPECT_FALSE(test_pictures::Picture(*live.frame, QStringLiteral("shell-recording"),
                                        QStringLiteral("playback-first-view-%1").arg(QLatin1String(GetParam().name)))
                     .isNull());
}

INSTANTIATE_TEST_SUITE_P(Models, FirstViewPlayback,
                         ::testing::Values(ModelCase{"wifi", brevind::SensorModel::Wifi},
                                           ModelCase{"rfid", brevind::SensorModel::Rfid}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
