// Setting changes of a chart-drawn window as a state machine over streaming, paused, the refresh
// timer, the kinds without it and the panel's filling: each id against the fake window and the
// fake timer, with the edge cases of pausing, restarting and streaming.

#include "ChartWindowFixture.h"

#include "window/SettingChange.h"

#include <gtest/gtest.h>

namespace {

using namespace chartwnd_test;
namespace id = settingchange;
using Log = std::vector<std::string>;

struct Before {
    int capacity = 3;
    std::vector<int> on;  // traces whose IsOn is set
    bool streaming = true;
    bool paused = false;
    bool timerActive = false;
    bool noRefreshTimer = false;
    bool panelFilling = false;
};

struct Case {
    const char* what;
    Before before;
    unsigned id;
    unsigned value;
    int result;
    Log log;
    bool paused, streaming, timerActive;
};

Log Concat(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Log Stopped(int trace)
{
    const std::string t = std::to_string(trace);
    return {"StopStream " + t, "SetTraceState " + t + " 0", "ClearSeries " + t};
}

Log Started(int trace)
{
    const std::string t = std::to_string(trace);
    return {"StartStream " + t, "SetTraceState " + t + " 1"};
}

const Log kRestartTail = {"ApplyXAxisRange", "UpdateStatusTexts", "UpdateAxisLabels"};
const Log kUnpause = {"SetPaused 0", "UpdatePauseButton"};

class SettingChanges : public ChartWindowTest {
protected:
    void Prepare(const Before& before)
    {
        window.settings = std::make_unique<TestKindSettings>(before.capacity, true);
        Settings().SetStartStop(kStart, kStop);
        for (const int trace : before.on)
            Settings().GetTrace(trace)->SetOn(true);
        window.streaming = before.streaming;
        window.paused = before.paused;
        window.noRefreshTimer = before.noRefreshTimer;
        window.panelFilling = before.panelFilling;
        timer.active = before.timerActive;
        timer.starts = 0;
        window.TakeLog();
    }
};

TEST_F(SettingChanges, EachIdDrivesTheStreamsTimerAndLabels)
{
    const Before paused2{3, {0, 1}, true, true};
    const Before chart{0, {}, true, false, false, true};
    const Case cases[] = {
        {"start a trace: its stream, state and the refresh timer", {3, {1}}, id::StartTrace, 1, 1, Started(1), false,
         true, true},
        {"start a trace while not streaming", {3, {1}, false}, id::StartTrace, 1, 0, {}, false, false, false},
        {"start a trace while paused restarts every running trace and clears the pause", paused2, id::StartTrace, 1, 1,
         Concat({kUnpause, Stopped(0), Stopped(1), Started(0), Started(1), kRestartTail}), false, true, true},
        {"a trace beyond the kind's traces", {3, {0}}, id::StartTrace, 3, 0, {}, false, true, false},
        {"stop the last active trace: the timer goes", {3, {}, true, false, true}, id::StopTrace, 0, 1, Stopped(0), false,
         true, false},
        {"stop a trace while another runs: the timer stays", {3, {1}, true, false, true}, id::StopTrace, 0, 1, Stopped(0),
         false, true, true},
        {"pause: one more refresh, then the streams stop", {3, {0, 1}, true, false, true}, id::TogglePause, 0, 1,
         {"SetPaused 1", "RunRefresh", "StopStream 0", "StopStream 1", "UpdatePauseButton"}, true, true, false},
        {"resume", paused2, id::TogglePause, 0, 1,
         Concat({{"SetPaused 0"}, Started(0), Started(1), {"UpdatePauseButton"}}), false, true, true},
        {"pause while not streaming changes nothing", {3, {0}, false, false}, id::TogglePause, 0, 0, {}, false, false,
         false},
        {"pause a chart: its buffers close", chart, id::TogglePause, 0, 1, {"SetPaused 1", "CloseBuffers", "UpdatePauseButton"},
         true, true, false},
        {"resume a chart: its buffers open, no refresh timer", {0, {}, true, true, false, true}, id::TogglePause, 0, 1,
         {"SetPaused 0", "OpenBuffers", "UpdatePauseButton"}, false, true, false},
        {"stop streaming", {3, {0}, true, true, true}, id::StopStreaming, 0, 1,
         Concat({kUnpause, Stopped(0), {"SetStreaming 0"}}), false, false, false},
        {"stop streaming a chart", chart, id::StopStreaming, 0, 1, Concat({kUnpause, {"CloseBuffers", "SetStreaming 0"}}),
         false, false, false},
        {"stop streaming while not streaming", {3, {0}, false}, id::StopStreaming, 0, 1, {}, false, false, false},
        {"start streaming", {3, {0, 2}, false}, id::StartStreaming, 0, 1,
         Concat({{"SetStreaming 1"}, Started(0), Started(2)}), false, true, true},
        {"start streaming a chart", {0, {}, false, false, false, true}, id::StartStreaming, 0, 1,
         {"SetStreaming 1", "OpenBuffers"}, false, true, false},
        {"start streaming a kind with its own timers", {4, {0}, false, false, false, true}, id::StartStreaming, 0, 1,
         Concat({{"SetStreaming 1"}, Started(0)}), false, true, false},
        {"already streaming", {3, {0}}, id::StartStreaming, 0, 1, {}, false, true, false},
        {"restart all is ignored while the panel fills", {3, {0}, true, true, false, false, true}, id::RestartAll, 0, 1,
         {}, true, true, false},
        {"restart all while not streaming", {3, {0}, false}, id::RestartAll, 0, 1, Concat({kUnpause, kRestartTail}),
         false, false, false},
        {"restart all of a paused chart opens its buffers again", {0, {}, true, true, false, true}, id::RestartAll, 0, 1,
         Concat({kUnpause, {"OpenBuffers"}, kRestartTail}), false, true, false},
        {"restart a trace", {3, {1}, true, false, true}, id::RestartTrace, 1, 1, Concat({Stopped(1), Started(1)}), false,
         true, true},
        {"restart a trace while paused restarts all", {3, {1}, true, true}, id::RestartTrace, 1, 1,
         Concat({kUnpause, Stopped(1), Started(1), kRestartTail}), false, true, true},
        {"restart a trace that is off", {3, {0}}, id::RestartTrace, 1, 1, {}, false, true, false},
        {"an amplitude change while paused restarts the streams", {3, {0}, true, true}, id::Amplitude, 0, 1,
         Concat({{"ApplyYAxisLabels", "ApplyYAxisRange"}, kUnpause, Stopped(0), Started(0), kRestartTail}), false, true,
         true},
        {"an amplitude change with the status labels", {3, {0}}, id::AmplitudeWithStatus, 0, 1,
         {"UpdateAxisLabels", "ApplyYAxisLabels", "ApplyYAxisRange"}, false, true, false},
        {"drop a trace's data", {3, {0}}, id::DropTraceData, 0, 1, {"DropTraceData 0", "ClearSeries 0"}, false, true,
         false},
        {"drop the data of a trace that is off", {3, {0}}, id::DropTraceData, 1, 1, {}, false, true, false},
        {"channel identifier on", {3, {0}}, id::ChannelIdentifierOn, 0, 1, {"RepaintChart"}, false, true, false},
        {"the hover tip is the kind's marker tool", {3, {0}}, id::HoverTipOn, 0, 0, {"OnMarkerTool 1", "Base 32902 0"},
         false, true, false},
        {"hover tip off", {3, {0}}, id::HoverTipOff, 0, 0, {"OnMarkerTool 0", "Base 32903 0"}, false, true, false},
        {"an id not handled here goes to the base", {3, {0}}, 0x8070, 2, 0, {"Base 32880 2"}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.before);
        EXPECT_EQ(core->ApplySettingChange(c.id, c.value), c.result);
        EXPECT_EQ(window.TakeLog(), c.log);
        EXPECT_EQ(window.paused, c.paused);
        EXPECT_EQ(window.streaming, c.streaming);
        EXPECT_EQ(timer.active, c.timerActive);
        if (timer.starts > 0) {
            EXPECT_TRUE(timer.periodic);
            EXPECT_EQ(timer.interval, CGraphSettings::kDefaultRefreshInterval);
        }
    }
}

TEST_F(SettingChanges, AStartedTraceShowsItsSeriesAndAStoppedOneHidesAndClearsIt)
{
    Prepare({3, {1}});
    SetTrace(1, {-50, -51, -52});
    core->RefreshFromData();
    ASSERT_TRUE(model.isSeriesVisible(1));
    Settings().GetTrace(1)->SetOn(false);
    core->ApplySettingChange(id::StopTrace, 1);
    EXPECT_FALSE(model.isSeriesVisible(1));
    EXPECT_EQ(model.value(1, 0), chart::kHidden);
    EXPECT_EQ(Settings().GetTrace(1)->GetPointCount(), 0);
    Settings().GetTrace(1)->SetOn(true);
    core->ApplySettingChange(id::StartTrace, 1);
    EXPECT_TRUE(model.isSeriesVisible(1));
}

TEST_F(SettingChanges, AutoScaleFitsTheAxis)
{
    Prepare({3, {0}});
    EXPECT_EQ(core->ApplySettingChange(id::AutoScale, 0), 1);
    EXPECT_EQ(window.TakeLog(), (Log{"AutoScale", "RefreshPanelItem 208", "UpdateAxisLabels", "ApplyYAxisLabels",
                                     "ApplyYAxisRange"}));
    EXPECT_EQ(Settings().GetVScale(), 10);
    EXPECT_EQ(Settings().GetRefLevel(), 5);
}

TEST_F(SettingChanges, MarkerCommandsShowAndHideTheShapes)
{
    Prepare({3, {0}});
    SetTrace(0, Peaks(167, -90, {{20, -40}}));
    core->RefreshFromData();
    Settings().SetMarkerOn(true);
    EXPECT_EQ(core->ApplySettingChange(id::MarkerOn, 0), 1);
    EXPECT_TRUE(core->Markers().IsMainShown());
    EXPECT_FALSE(core->Markers().IsDeltaShown());
    Settings().SetMarkerType(1);
    core->ApplySettingChange(id::MarkerType, 0);
    EXPECT_TRUE(core->Markers().IsDeltaShown());
    Settings().SetMarkerType(0);
    window.TakeLog();
    core->ApplySettingChange(id::MarkerType, 0);
    EXPECT_FALSE(core->Markers().IsDeltaShown());
    EXPECT_EQ(window.TakeLog(), (Log{"RepaintChart"}));
    // A marker trace without points takes no shapes.
    Settings().SetMarkerTraceIndex(1);
    core->ApplySettingChange(id::MarkerTrace, 0);
    EXPECT_FALSE(core->Markers().IsMainShown());
    Settings().SetMarkerTraceIndex(0);
    core->ApplySettingChange(id::MarkerTrace, 0);
    EXPECT_TRUE(core->Markers().IsMainShown());
    Settings().SetMarkerOn(false);
    window.TakeLog();
    EXPECT_EQ(core->ApplySettingChange(id::MarkerOff, 0), 1);
    EXPECT_FALSE(core->Markers().IsMainShown());
    EXPECT_EQ(window.TakeLog(), (Log{"SetMarkerMode 0"}));
}

}  // namespace
