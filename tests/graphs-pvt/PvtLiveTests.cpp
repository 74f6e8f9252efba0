// The power-vs-time plot in the console as a user runs it, in-process and offscreen, on the real
// session library and the sensor stand-in: a window added by command at 2450 MHz shows the
// microwave oven's two levels in successive free-run sweeps, a second one (added or pasted)
// is refused, a single-shot trigger holds a sweep with the trigger instant at time 0 until
// re-armed, and a continuous trigger keeps delivering. Pictures of the free-run and the held plot.
#include "common/LiveConsoleApp.h"
#include "common/SceneLevels.h"
#include "common/TestPictures.h"

#include "bbc/BBCManager.h"
#include "plots/PvfStream.h"
#include "plots/ui/CPlotWndPvT.h"
#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "settings/PlotTrigger.h"
#include "settings/CPlotSettingsPvT.h"
#include "viewfile/GraphInstanceLimits.h"
#include "window/SettingChange.h"

#include <QTest>

#include <Kestor/KestorSweeps.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

constexpr int kSweepTimeoutMs = 20000;

class PvtLive : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(live.Close(), 0); }

    // The console connected to a stand-in by address, live, its first view loaded.
    void GoLive()
    {
        // A sensor with every radio: on a Wi-Fi sensor alone a pasted window does not yet keep
        // every setting of the one copied.
        live.standInOptions = testcommon::everyRadioOptions();
        // The oven stays on the air however long a loaded machine takes to get to it.
        live.standInOptions.churnSecs = 3600;
        ASSERT_TRUE(live.GoLive()) << env.Trace();
        view = live.view;
    }

    // The plot's next sweep after the one it shows now; empty when none came in time.
    std::vector<float> NextSweep(const CPlotWndPvT& plot)
    {
        const SoftSweep* shown = plot.LastSweep();
        if (!QTest::qWaitFor([&] { return plot.LastSweep() != nullptr && plot.LastSweep() != shown; }, kSweepTimeoutMs))
            return {};
        std::vector<float> points;
        const SoftSweep& sweep = *plot.LastSweep();
        for (unsigned i = 0; i < sweep.getCount(); ++i)
            points.push_back(sweep.getPoint(i));
        return points;
    }

    // The trigger as the panel sets it: the type and level, then the window restarts.
    static void SetTrigger(CPlotWndPvT& plot, std::uint32_t type, float level)
    {
        plot.PvtSettings().SetTriggerType(type);
        plot.PvtSettings().SetTriggerValue(level);
        plot.ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    }

    testcommon::LiveConsoleApp live;
    shelltest::ShellTestEnv& env = live.env;
    CSpectrumView* view = nullptr;
};

TEST_F(PvtLive, OvenBurstsFreeRunAndTriggeredOneStreamAtATime)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());
    // Added after the first view's windows.
    constexpr int kAdded = testcommon::kFirstViewWindows;
    ASSERT_TRUE(view->AddGraphWindow(graphcommand::kPowerVsTime));
    ASSERT_EQ(view->GetWindowCount(), kAdded + 1);
    auto* plot = qobject_cast<CPlotWndPvT*>(view->Window(kAdded));
    ASSERT_NE(plot, nullptr);
    CPlotSettingsPvT& settings = plot->PvtSettings();
    settings.SetBandId(BBCManager::GetInstance()->GetMonitoredBandByName(QStringLiteral("2.4 GHz"))->GetId());
    settings.SetCenterFreq(2'450'000'000);
    settings.SetRBW(50'000);
    plot->ApplySettingChange(settingchange::RestartAll, 0);

    // Free run: 5 ms sweeps of an oven on for 10 ms of every 20 ms show both of its levels: its
    // -50 dBm spread over its width, as a 50 kHz point holds it, and the noise in such a point.
    const auto ovenOn = static_cast<float>(testcommon::plateauDbm(-50, 50, testcommon::OVEN_EQUIVALENT_KHZ) - 3);
    const auto ovenOff = static_cast<float>(testcommon::noiseFloorDbm(50) + 10);
    // Halfway between the two: the oven's edge fires it.
    const float triggerLevel = (ovenOn + ovenOff) / 2;
    float highest = -1000.0F;
    float lowest = 1000.0F;
    for (int n = 0; n < 12 && !(highest > ovenOn && lowest < ovenOff); ++n) {
        const std::vector<float> sweep = NextSweep(*plot);
        ASSERT_FALSE(sweep.empty()) << "trace state " << plot->GetTraceState(0) << ", "
                                    << GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsTime) << " open";
        highest = std::max(highest, *std::max_element(sweep.begin(), sweep.end()));
        lowest = std::min(lowest, *std::min_element(sweep.begin(), sweep.end()));
    }
    EXPECT_GT(highest, ovenOn) << "the oven on";
    EXPECT_LT(lowest, ovenOff) << "the oven off";
    EXPECT_EQ(plot->GetTraceState(0), pvf::kStateShowing);
    test_pictures::Picture(*plot, QStringLiteral("graphs-pvt"), QStringLiteral("live-free-run"));

    // One power-vs-time stream in the console: a second window is refused.
    env.prompts.asked.clear();
    EXPECT_TRUE(view->AddGraphWindow(graphcommand::kPowerVsTime));
    EXPECT_EQ(view->GetWindowCount(), kAdded + 1);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{699});
    // Copied and pasted through the clipboard (a view file loaded): the pasted window's stream
    // is refused by the session, which the window says once, its trace switched off.
    view->Select(plot, true);
    view->Copy();
    env.prompts.asked.clear();
    view->Paste();
    ASSERT_EQ(view->GetWindowCount(), kAdded + 2);
    auto* pasted = qobject_cast<CPlotWndPvT*>(view->Window(kAdded + 1));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->PvtSettings().GetSweepTime(), settings.GetSweepTime());
    EXPECT_EQ(pasted->PvtSettings().GetCenterFreq(), settings.GetCenterFreq());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !env.prompts.asked.empty(); }, 5000));
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{699});
    EXPECT_FALSE(pasted->PvtSettings().GetTrace(0)->IsOn());
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsTime), 1);

    // Single shot: a held sweep whose point at time 0 reached the trigger.
    SetTrigger(*plot, PlotTrigger::kSingleShot, triggerLevel);
    for (int arming = 0; arming < 2; ++arming) {
        SCOPED_TRACE(arming);
        const std::vector<float> held = NextSweep(*plot);
        ASSERT_FALSE(held.empty()) << env.Trace();
        EXPECT_EQ(plot->GetTraceState(0), pvf::kStateSweepHeld);
        EXPECT_EQ(settings.GetTriggerState(), PlotTrigger::kHeld);
        // The first point at or after time 0: the oven's edge, where the trigger fired, may fall
        // between two points.
        const double step = static_cast<double>(settings.GetSweepTime()) / static_cast<double>(held.size());
        const auto atZero = static_cast<std::size_t>(std::ceil(-static_cast<double>(settings.GetWindowStart()) / step));
        ASSERT_LT(atZero, held.size());
        EXPECT_GE(held[atZero], triggerLevel) << "the trigger instant at point " << atZero << " of " << held.size();
        EXPECT_TRUE(plot->IsAnnotationShown());
        if (arming == 0)
            test_pictures::Picture(*plot, QStringLiteral("graphs-pvt"), QStringLiteral("live-single-shot"));
        plot->ApplySettingChange(pvf::kRearm, 0);
        EXPECT_EQ(plot->GetTraceState(0), pvf::kStateStreamOpen);
    }

    // Continuous: sweeps keep coming without re-arming.
    SetTrigger(*plot, PlotTrigger::kContinuous, triggerLevel);
    for (int n = 0; n < 3; ++n)
        ASSERT_FALSE(NextSweep(*plot).empty()) << "sweep " << n << env.Trace();
    EXPECT_EQ(plot->GetTraceState(0), pvf::kStateStreamOpen);
}

}  // namespace
