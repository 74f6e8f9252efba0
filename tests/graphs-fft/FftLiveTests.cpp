// The FFT plots in the console as a user runs it, in-process and offscreen, on the real session
// library and the sensor stand-in (its default protocol version sends high-definition FFTs; the
// console's UseHdRtfft is on): a real-time FFT trace gets FFT type 3 and peaks inside channel 6
// where the scene's access point sends at -45 dBm; the FFT duty cycle reads close to 100 % at
// 2468 MHz under the scene's always-on analog video sender; a spectrogram started after some
// seconds holds the session's history at its first data and then one row more per band update;
// each kind copied and pasted through the clipboard gives equal sections. Pictures of the three.
#include "common/LiveConsoleApp.h"
#include "common/SceneLevels.h"
#include "common/TestPictures.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "plots/FftStream.h"
#include "plots/ui/CPlotWndFFTDC.h"
#include "plots/ui/CPlotWndRTFFT.h"
#include "panels/ui/CGraphControl.h"
#include "ports/GraphTypeTable.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "spectrogram/ui/CPlotWndSpec.h"
#include "spectrogram/ui/CPlotWndSpecData.h"
#include "spectrogram/ui/CPlotWndSpecInfo.h"
#include "spectrum/ui/CSpectrumView.h"
#include "ui/chart/ChartWidget.h"
#include "window/SettingChange.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kDataTimeoutMs = 20000;
constexpr std::int64_t kMegahertz = 1'000'000;

QByteArray SectionBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FftLive : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(live.Close(), 0); }

    // The console connected to a stand-in by address with high-definition FFTs on, live, its
    // first view emptied: it holds only the windows under test.
    void GoLive()
    {
        live.localSettings = "<UseHdRtfft>true</UseHdRtfft>";
        // A sensor with every radio: on a Wi-Fi sensor alone a pasted window does not yet keep
        // every setting of the one copied.
        live.standInOptions = testcommon::everyRadioOptions();
        // The video sender stays on the air however long a loaded machine takes to get here.
        live.standInOptions.churnSecs = 3600;
        ASSERT_TRUE(live.GoLive()) << env.Trace();
        ASSERT_TRUE(BKestorPtr().IsHdRtfftInUse());
        view = live.view;
        view->OnNewView();
    }

    // A window of the kind added by command, moved to 2.4 GHz over start .. stop.
    template <class Kind>
    Kind& Add(std::uint32_t command, std::int64_t startHz, std::int64_t stopHz)
    {
        EXPECT_TRUE(view->AddGraphWindow(command));
        auto* window = qobject_cast<Kind*>(view->Window(view->GetWindowCount() - 1));
        EXPECT_NE(window, nullptr);
        CGraphSettings& settings = *window->Settings();
        settings.SetBandId(BBCManager::GetInstance()->GetMonitoredBandByName(QStringLiteral("2.4 GHz"))->GetId());
        settings.SetStartStop(startHz, stopHz);
        // As the panel shows a loaded view: its rows (marker, channel group) follow the range,
        // and the window restarts.
        dynamic_cast<CGraphControl&>(*window->GetControlPanel()).RefreshAllItems(true);
        return *window;
    }

    void Picture(QWidget& widget, const QString& name)
    {
        EXPECT_FALSE(test_pictures::Picture(widget, QStringLiteral("graphs-fft"), name).isNull()) << name.toStdString();
    }

    // The view's sections through its file, and after a copy and a paste into the second view.
    void ExpectEqualThroughTheClipboard()
    {
        const QByteArray sections = SectionBytes(view->SaveToTempFile());
        ASSERT_FALSE(sections.isEmpty());
        CSpectrumView* second = live.View(BSensorStateMachine::kSecondSpectrumView);
        ASSERT_NE(second, nullptr);
        view->SelectAll();
        view->Copy();
        second->OnNewView();
        second->Paste();
        ASSERT_EQ(second->GetWindowCount(), view->GetWindowCount());
        EXPECT_EQ(SectionBytes(second->SaveToTempFile()).toStdString(), sections.toStdString());
    }

    testcommon::LiveConsoleApp live;
    shelltest::ShellTestEnv& env = live.env;
    CSpectrumView* view = nullptr;
};

TEST_F(FftLive, TheThreeKindsShowTheSceneAndCopyThroughTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());

    // Real-time FFT, trace 0 the current power: HD type 3 over 2412 .. 2462 MHz.
    auto& rtfft = Add<CPlotWndRTFFT>(graphcommand::kRealTimeFft, 2412 * kMegahertz, 2462 * kMegahertz);
    rtfft.Settings()->GetTrace(0)->SetTraceType(fft::kCurrent);
    rtfft.ApplySettingChange(settingchange::RestartTrace, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rtfft.LastTrace(0) != nullptr; }, kDataTimeoutMs)) << env.Trace();
    const fft::FftTrace& trace = *rtfft.LastTrace(0);
    EXPECT_EQ(trace.Drawn().sweep->getFftType(), fft::kHdPower);
    std::size_t peak = 0;
    for (std::size_t i = 1; i < trace.pointCount(); ++i) {
        if (trace.valueAt(i) > trace.valueAt(peak))
            peak = i;
    }
    const CGraphSettings& rtSettings = *rtfft.Settings();
    const double peakHz = static_cast<double>(rtSettings.GetStartFreq()) + static_cast<double>(peak) * static_cast<double>(rtSettings.GetRBW());
    const BBCChannel* six = BBCManager::GetInstance()->GetMonitoredChannelByName(QStringLiteral("WiFi Ch. 6"));
    ASSERT_NE(six, nullptr);
    EXPECT_TRUE(six->GetRFRange().Contains(static_cast<std::int64_t>(peakHz))) << peakHz;
    // The access point's -45 dBm spread over its 20 MHz: its flat top in each of the band's points,
    // less a few dB at an instant it sends nothing.
    EXPECT_GT(trace.valueAt(peak), testcommon::plateauDbm(-45, static_cast<double>(rtSettings.GetRBW()) / 1000) - 5)
        << "the access point at -45 dBm";

    // FFT duty cycle near the video sender.
    auto& dutyCycle = Add<CPlotWndFFTDC>(graphcommand::kFftDutyCycle, 2458 * kMegahertz, 2478 * kMegahertz);
    dutyCycle.Settings()->GetTrace(0)->SetTraceType(fft::kDutyCurrent);
    dutyCycle.ApplySettingChange(settingchange::RestartTrace, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dutyCycle.LastTrace(0) != nullptr; }, kDataTimeoutMs)) << env.Trace();
    const fft::FftTrace& duty = *dutyCycle.LastTrace(0);
    const CGraphSettings& dcSettings = *dutyCycle.Settings();
    const auto video = static_cast<std::size_t>((2468 * kMegahertz - dcSettings.GetStartFreq()) / dcSettings.GetRBW());
    ASSERT_LT(video, duty.pointCount());
    EXPECT_GT(duty.valueAt(video), 90.0) << "the always-on sender";

    // A spectrogram after some seconds (three more band updates): the session's history at its
    // first data.
    for (int update = 0; update < 3; ++update) {
        const std::uint32_t shown = rtfft.LastTrace(0)->Drawn().sweep->getTimeStamp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rtfft.LastTrace(0)->Drawn().sweep->getTimeStamp() != shown; },
                                    kDataTimeoutMs));
    }
    auto& spectrogram = Add<CPlotWndSpec>(graphcommand::kSweptSpectrogram, 2412 * kMegahertz, 2462 * kMegahertz);
    CPlotWndSpecData& pane = spectrogram.Info().Data();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spectrogram.IsPrimed(); }, kDataTimeoutMs)) << env.Trace();
    const int primed = pane.Count();
    EXPECT_GT(primed, 1) << "the history the session kept";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Count() > primed; }, kDataTimeoutMs));
    // One row per band update (a slow machine may take two updates at once): each new row's
    // sweep is newer than the row before it.
    for (int row = primed; row < pane.Count(); ++row)
        EXPECT_GT(pane.Rows().At(row).time, pane.Rows().At(row - 1).time) << "one row per band update";

    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Count() > primed + 3; }, kDataTimeoutMs));
    Picture(rtfft, QStringLiteral("live-rtfft"));
    Picture(dutyCycle, QStringLiteral("live-fftdc"));
    Picture(spectrogram, QStringLiteral("live-spectrogram"));
    Picture(*live.frame, QStringLiteral("live-console"));

    ExpectEqualThroughTheClipboard();
}

TEST_F(FftLive, ClosingOneFftWindowKeepsTheOtherDrawing)
{
    // Both on the whole band, as the menu adds them; the duty cycle shares the session's FFT
    // requests of the band with the real-time FFT.
    ASSERT_NO_FATAL_FAILURE(GoLive());
    auto& rtfft = Add<CPlotWndRTFFT>(graphcommand::kRealTimeFft, 2400 * kMegahertz, 2484 * kMegahertz);
    auto& dutyCycle = Add<CPlotWndFFTDC>(graphcommand::kFftDutyCycle, 2400 * kMegahertz, 2484 * kMegahertz);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rtfft.LastTrace(0) != nullptr && dutyCycle.LastTrace(0) != nullptr; },
                                kDataTimeoutMs))
        << env.Trace();
    const auto* chart = dutyCycle.findChild<chart::ChartWidget*>(QStringLiteral("chart"));
    ASSERT_NE(chart, nullptr);

    view->Select(&rtfft, true);
    view->CloseSelected();
    ASSERT_EQ(view->GetWindowCount(), 1);
    // The one left goes on with every band update: it never loses its sweep or its series.
    bool blanked = false;
    int updates = 0;
    std::uint32_t shown = dutyCycle.LastTrace(0)->Drawn().sweep->getTimeStamp();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const fft::FftTrace* trace = dutyCycle.LastTrace(0);
            blanked = blanked || trace == nullptr || !chart->model().isSeriesVisible(0);
            if (trace != nullptr && trace->Drawn().sweep->getTimeStamp() != shown) {
                shown = trace->Drawn().sweep->getTimeStamp();
                ++updates;
            }
            return updates >= 3;
        },
        kDataTimeoutMs))
        << env.Trace();
    EXPECT_FALSE(blanked);
}

}  // namespace
