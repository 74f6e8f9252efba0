// The predefined views the console installs at its first live session, over the 2.4 GHz band
// (Wi-Fi sensors) or over 902-928 MHz (RFID sensors): a power-vs-frequency window with its live
// and maximum-hold traces on, which leaves the session's third power-vs-frequency stream for a
// window of the user's, and a real-time FFT, which a recording keeps, so that a recording made
// with the view plays back a spectrum. The shipped files are what the saved-view writer writes
// for these settings, and the reader reads them back. REGENERATE_PREDEFINED_VIEWS=1 writes the
// files from the settings here.
#include "SpectrumTestSupport.h"

#include "common/XercesTestEnvironment.h"
#include "plots/PvfStream.h"
#include "ports/GraphTypeTable.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/FftPlotSettings.h"
#include "settings/PlotSettingsKinds.h"
#include "viewfile/SavedViewReader.h"
#include "viewfile/SavedViewWriter.h"

#include <QFile>

#include <cstdlib>

namespace {

using spectrumtest::kMHz;

struct PredefinedView {
    const char* file;
    const char16_t* bandId;
    std::int64_t startHz;
    std::int64_t stopHz;
};

constexpr PredefinedView kViews[] = {
    {"Overview.1.dsv.wifi", u"12345678-1234-5678-9012-123456789014", 2400 * kMHz, 2'483'500'000},
    {"Overview.1.dsv.rfid", u"12345678-1234-5678-9012-123456789020", 902 * kMHz, 928 * kMHz},
};

QString ShippedPath(const PredefinedView& view)
{
    return QStringLiteral(PROJECT_SOURCE_DIR "/Lumerin/Predefined/") + QString::fromUtf8(view.file);
}

// Power vs frequency: the whole band, 151 points, live and maximum hold on, no trigger.
std::unique_ptr<CPlotSettingsPvF> PvfSettings(const PredefinedView& view)
{
    auto settings = std::make_unique<CPlotSettingsPvF>();
    settings->SetBandId(BBCChannelizationID(view.bandId));
    settings->SetStartStop(view.startHz, view.stopHz);
    settings->SetAutoCouple(true);
    settings->SetRBW((view.stopHz - view.startHz) / 151);
    settings->SetRefLevel(-20);
    settings->SetVScale(10);
    settings->SetUpdateInterval(1000);
    for (int trace = 0; trace < settings->GetTraceCapacity(); ++trace)
        settings->GetTrace(trace)->SetOn(settings->GetTrace(trace)->GetTraceType() != pvf::kAverage);
    return settings;
}

// Real-time FFT: the whole band, its live trace on.
std::unique_ptr<CPlotSettingsRTFFT> FftSettings(const PredefinedView& view)
{
    auto settings = std::make_unique<CPlotSettingsRTFFT>();
    settings->SetBandId(BBCChannelizationID(view.bandId));
    settings->SetStartStop(view.startHz, view.stopHz);
    settings->SetRefLevel(-20);
    settings->SetVScale(10);
    settings->GetTrace(0)->SetOn(true);
    return settings;
}

class PredefinedViewsTest : public spectrumtest::SpectrumTest {
protected:
    PredefinedViewsTest() { RegisterPlotSettingsKinds(); }
};

TEST_F(PredefinedViewsTest, ShippedFilesAreTheWritersAndReadBack)
{
    for (const PredefinedView& view : kViews) {
        SCOPED_TRACE(view.file);
        SavedViewWriter writer;
        writer.Add(*PvfSettings(view));
        writer.Add(*FftSettings(view));
        const QByteArray written = writer.SaveToMemory();
        ASSERT_FALSE(written.isEmpty());
        QFile shipped(ShippedPath(view));
        const char* regenerate = std::getenv("REGENERATE_PREDEFINED_VIEWS");
        if (regenerate != nullptr && std::string(regenerate) == "1") {
            ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
            shipped.write(written);
            shipped.close();
        }
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        EXPECT_EQ(shipped.readAll(), written) << "rewrite with REGENERATE_PREDEFINED_VIEWS=1";

        const SavedViewContents contents = SavedViewReader(9).ReadFile(ShippedPath(view));
        ASSERT_EQ(contents.windows.size(), 2u);
        ASSERT_NE(contents.windows[0].kind, nullptr);
        EXPECT_EQ(contents.windows[0].kind->commandId, graphcommand::kPowerVsFrequency);
        const auto* settings = dynamic_cast<const CPlotSettingsPvF*>(contents.windows[0].settings.get());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetBandId(), BBCChannelizationID(view.bandId));
        // Below the session's three streams, with room for a window of the user's.
        EXPECT_EQ(settings->CountActiveTraces(), 2);
        EXPECT_TRUE(settings->GetAutoCouple());
        EXPECT_EQ(settings->GetTriggerType(), 0u);
        ASSERT_NE(contents.windows[1].kind, nullptr);
        EXPECT_EQ(contents.windows[1].kind->commandId, graphcommand::kRealTimeFft);
        const auto* fft = dynamic_cast<const CPlotSettingsRTFFT*>(contents.windows[1].settings.get());
        ASSERT_NE(fft, nullptr);
        EXPECT_EQ(fft->GetBandId(), BBCChannelizationID(view.bandId));
        EXPECT_EQ(fft->GetStartFreq(), view.startHz);
        EXPECT_EQ(fft->GetStopFreq(), view.stopHz);
        EXPECT_EQ(fft->CountActiveTraces(), 1);
    }
}

TEST_F(PredefinedViewsTest, TheWifiViewSpansTheMonitoredBand)
{
    // Loaded where the band is monitored, the range stays the whole band.
    const SavedViewContents contents = SavedViewReader(9).ReadFile(ShippedPath(kViews[0]));
    ASSERT_EQ(contents.windows.size(), 2u);
    for (const auto& window : contents.windows) {
        EXPECT_EQ(window.settings->GetStartFreq(), 2400 * kMHz);
        EXPECT_EQ(window.settings->GetStopFreq(), 2'483'500'000);
    }
}

}  // namespace
