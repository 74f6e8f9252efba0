// The spectrum view live against the sensor stand-in run in-process: a view file of four
// power-vs-frequency plots (the session runs three such streams: the fourth is refused, once),
// a single-shot trigger on the scene's microwave oven that holds one sweep until re-armed, a
// continuous trigger that keeps delivering, and a view that comes back equal through its file
// and through the clipboard. Pictures of the console in pictures/graphs-spectrum.
#include "LiveOnStandIn.h"

#include "common/TestPictures.h"

#include "ui/chart/ChartWidget.h"
#include "plots/PvfStream.h"
#include "ports/GraphTypeTable.h"
#include "settings/PlotTrigger.h"
#include "ui/controls/CLabel.h"
#include "viewfile/GraphInstanceLimits.h"
#include "window/TraceStates.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>

namespace {

using namespace livetest;

constexpr std::int64_t kMHz = 1'000'000;

// A power-vs-frequency plot of a view file over the 2.4 GHz band with its first trace on (live).
struct PlotSection {
    std::int64_t centreHz = 2437 * kMHz;
    std::int64_t spanHz = 20 * kMHz;
    std::uint32_t triggerType = PlotTrigger::kFreeRun;
    float triggerDbm = PlotTrigger::kDefaultLevel;
};

bool WriteViewFile(const fs::path& file, const std::vector<PlotSection>& plots)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<SpectrumViewSettings><OpenPlots>\n";
    for (const PlotSection& plot : plots) {
        xml << "<SoftwarePvFGraphSettings><AutoCouple>true</AutoCouple><TriggerType>" << plot.triggerType
            << "</TriggerType><TriggerValue>" << plot.triggerDbm << "</TriggerValue><FreqMode>0</FreqMode>"
            << "<BandId>12345678-1234-5678-9012-123456789014</BandId><CenterFreq>" << plot.centreHz
            << "</CenterFreq><FreqSpan>" << plot.spanHz << "</FreqSpan><RefLevel>-20</RefLevel><VScale>10</VScale>"
            << "<TraceSettings><SoftwarePvFTrace><IsOn>true</IsOn><TraceType>1</TraceType></SoftwarePvFTrace>"
            << "<SoftwarePvFTrace><IsOn>false</IsOn><TraceType>2</TraceType></SoftwarePvFTrace>"
            << "<SoftwarePvFTrace><IsOn>false</IsOn><TraceType>0</TraceType></SoftwarePvFTrace></TraceSettings>"
            << "</SoftwarePvFGraphSettings>\n";
    }
    xml << "</OpenPlots></SpectrumViewSettings>\n";
    std::ofstream out(file);
    out << xml.str();
    return static_cast<bool>(out);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<float> Points(const CPlotWndPvF& plot, int trace)
{
    std::vector<float> points;
    if (const SoftSweep* sweep = plot.LastSweep(trace)) {
        for (unsigned i = 0; i < sweep->getCount(); ++i)
            points.push_back(sweep->getPoint(i));
    }
    return points;
}

class LiveSpectrum : public LiveOnStandIn {
protected:
    // Live on an in-process stand-in: the first view shows the predefined view's windows.
    void StartLive()
    {
        StartOnStandIn();
        CSpectrumView& first = View(BSensorStateMachine::kFirstSpectrumView);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.GetWindowCount() == testcommon::kFirstViewWindows; }, 10000))
            << env.Trace();
        viewFolder = env.Paths().DataFolder();
    }

    static CPlotWndPvF& Plot(CSpectrumView& view, int index) { return *qobject_cast<CPlotWndPvF*>(view.Window(index)); }

    // The stand-in's power-vs-frequency stream centred there.
    std::optional<brevind::StreamInfo> PvfStream(std::int64_t centreHz) const
    {
        for (const brevind::ClientStreams& client : standIn->openStreams()) {
            for (const brevind::StreamInfo& stream : client.streams) {
                if (stream.kind == brevind::StreamKind::Pvf && stream.centreKHz == centreHz / 1000)
                    return stream;
            }
        }
        return std::nullopt;
    }

    // Until the chart shows the trace's points (the refresh timer pushed the last sweep).
    static bool WaitDrawn(CPlotWndPvF& plot, int trace = 0)
    {
        return QTest::qWaitFor([&] {
            const chart::ChartModel& model = plot.Chart()->model();
            for (int i = 0; i < model.pointCount(); ++i) {
                if (chart::IsShownValue(model.value(trace, i)))
                    return true;
            }
            return false;
        }, 10000);
    }

    void Picture(const QString& name)
    {
        EXPECT_FALSE(test_pictures::Picture(*frame, QStringLiteral("graphs-spectrum"), name).isNull()) << name.toStdString();
    }

    fs::path viewFolder;
};

TEST_F(LiveSpectrum, FourPlotsFromAViewFileRunThreeStreamsAndTheFourthIsRefusedOnce)
{
    StartLive();
    const fs::path file = viewFolder / "four-plots.xml";
    ASSERT_TRUE(WriteViewFile(file, std::vector<PlotSection>(4)));
    CSpectrumView& first = View(BSensorStateMachine::kFirstSpectrumView);
    first.OpenViewFile(QString::fromStdString(file.string()), false);
    ASSERT_EQ(first.GetWindowCount(), 4);

    const auto settled = [&] {
        for (int i = 0; i < 3; ++i) {
            if (Plot(first, i).LastSweep(0) == nullptr)
                return false;
        }
        return !Plot(first, 3).PvfSettings().GetTrace(0)->IsOn();
    };
    const auto states = [&] {
        std::string text;
        for (int i = 0; i < first.GetWindowCount(); ++i)
            text += std::to_string(Plot(first, i).GetTraceState(0)) + (Plot(first, i).LastSweep(0) ? "+ " : "- ");
        return text;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 30000)) << states();
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{CPlotWndPvF::kStreamErrorText});
    EXPECT_EQ(Plot(first, 3).GetTraceState(0), tracestate::kFailed);
    EXPECT_EQ(Plot(first, 3).LastSweep(0), nullptr);
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsFrequency), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(WaitDrawn(Plot(first, i))) << "plot " << i;
    Picture(QStringLiteral("live-four-plots"));

    Close();
    standIns.stopAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ThreadCount() <= threadsBefore; }, 5000))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}

TEST_F(LiveSpectrum, TriggersOnTheOvenAndTheViewComesBackEqualFromItsFileAndTheClipboard)
{
    StartLive();
    // The scene's microwave oven sends -50 dBm over 8 MHz around 2450 MHz in bursts: about -68 dBm
    // in each of the sweep's 132 kHz points, as channel 6's flat top at the span's left edge; the
    // floor lies near -96 dBm there.
    constexpr float kTriggerDbm = -75.0F;
    const PlotSection oven{2450 * kMHz, 20 * kMHz, PlotTrigger::kSingleShot, kTriggerDbm};
    const fs::path file = viewFolder / "oven.xml";
    ASSERT_TRUE(WriteViewFile(file, {oven}));
    CSpectrumView& first = View(BSensorStateMachine::kFirstSpectrumView);
    first.OpenViewFile(QString::fromStdString(file.string()), false);
    ASSERT_EQ(first.GetWindowCount(), 1);
    CPlotWndPvF& plot = Plot(first, 0);

    // Single shot: one sweep, held; the sensor stays disarmed until the re-arm.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.GetTraceState(0) == pvf::kStateSweepHeld; }, 30000)) << env.Trace();
    EXPECT_EQ(plot.PvfSettings().GetTriggerState(), PlotTrigger::kHeld);
    std::optional<brevind::StreamInfo> stream = PvfStream(oven.centreHz);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->triggered && stream->singleShot);
    EXPECT_FALSE(stream->armed) << "no more sweeps while held";
    const std::vector<float> held = Points(plot, 0);
    ASSERT_FALSE(held.empty());
    EXPECT_GE(*std::max_element(held.begin(), held.end()), kTriggerDbm) << "the oven fired the trigger";
    EXPECT_FALSE(plot.Label(CGraphWnd::kInfoLabel)->Text().isEmpty()) << "the held sweep's time";
    ASSERT_TRUE(WaitDrawn(plot));
    Picture(QStringLiteral("live-single-shot-held"));

    plot.ApplySettingChange(pvf::kRearm, 0);
    EXPECT_EQ(plot.GetTraceState(0), pvf::kStateStreamOpen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.GetTraceState(0) == pvf::kStateSweepHeld; }, 30000)) << env.Trace();
    stream = PvfStream(oven.centreHz);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->armed) << "one sweep per re-arm";

    // Continuous: the trigger stays armed after each sweep and sweeps keep coming.
    plot.PvfSettings().SetTriggerType(PlotTrigger::kContinuous);
    plot.ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.LastSweep(0) != nullptr; }, 30000)) << env.Trace();
    for (int sweeps = 0; sweeps < 3; ++sweeps) {
        const std::vector<float> before = Points(plot, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Points(plot, 0) != before; }, 30000)) << "sweep " << sweeps;
    }
    EXPECT_EQ(plot.GetTraceState(0), pvf::kStateStreamOpen);
    EXPECT_EQ(plot.PvfSettings().GetTriggerState(), PlotTrigger::kArmed);
    stream = PvfStream(oven.centreHz);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->triggered && !stream->singleShot && stream->armed);
    ASSERT_TRUE(WaitDrawn(plot));
    Picture(QStringLiteral("live-continuous-trigger"));

    // The view's file opened in the second view, and the window copied through the clipboard,
    // give the same sections back.
    const QString saved = first.SaveToTempFile();
    const QByteArray sections = FileBytes(saved);
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_TRUE(sections.contains("<TriggerType>2</TriggerType>"));
    CSpectrumView& second = View(BSensorStateMachine::kSecondSpectrumView);
    second.OpenViewFile(saved, false);
    ASSERT_EQ(second.GetWindowCount(), 1);
    // Saved once its stream described itself, as the first view was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Plot(second, 0).LastSweep(0) != nullptr; }, 30000));
    EXPECT_EQ(FileBytes(second.SaveToTempFile()).toStdString(), sections.toStdString());

    first.SelectAll();
    first.Copy();
    second.OnNewView();
    ASSERT_EQ(second.GetWindowCount(), 0);
    second.Paste();
    ASSERT_EQ(second.GetWindowCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Plot(second, 0).LastSweep(0) != nullptr; }, 30000));
    EXPECT_EQ(FileBytes(second.SaveToTempFile()).toStdString(), sections.toStdString());
    EXPECT_TRUE(env.prompts.AskedIds().empty());

    Close();
    standIns.stopAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ThreadCount() <= threadsBefore; }, 5000))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}

}  // namespace
