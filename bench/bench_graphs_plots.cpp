// What one sweep costs a power-vs-frequency window with three 1024-point traces (live, average,
// maximum hold) fed by fake buffers: the three data messages (copy, processing, states), one
// refresh of the chart from the traces and one paint of the window, in CPU time, beside the
// stand-in sensor's fastest frame (a sweep every 10 ms) and QImage::fill of the window's size
// in the same run. Target: under 0.1 of the frame. The same for a power-vs-time window and one
// 1024-point sweep: its data message copies the sweep and writes it into the chart, then the
// window paints. The ratios are printed after the run.

#include "bench/CpuTimeResults.h"
#include "bench/QtBenchmarkMain.h"
#include "common/EnglishLanguageTree.h"
#include "common/FakeSwPlotBuffer.h"
#include "common/ProgramBbcManager.h"
#include "graphs-window/WindowTestKind.h"

#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/CPlotWndPvT.h"
#include "session/BSensorStateMachine.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/CPlotSettingsPvT.h"
#include "window/SettingChange.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <xercesc/util/PlatformUtils.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// In seconds, to match the CPU figures it is compared with: the share of 0.1 asked for in
// PrintRatios allows 1 ms of CPU per sweep.
constexpr double kFrameSeconds = 0.010;
constexpr std::uint32_t kPoints = 1024;
constexpr int kTraces = 3;
const QSize kWindowSize(900, 560);

// Point i of sweep n is a sine taken at i + n, so each new number shifts the curve by one point
// and no two successive sweeps are equal. Levels stay between -120 and -60; Sweep(1) starts at -90
// + 30 * sin(0.05), about -88.5.
std::vector<float> Sweep(int number)
{
    std::vector<float> points(kPoints);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = static_cast<float>(-90.0 + 30.0 * std::sin(static_cast<double>(i + static_cast<std::size_t>(number)) * 0.05));
    return points;
}

void BM_PvfSweepRefreshAndPaint(benchmark::State& state)
{
    EnglishLanguageTree language;
    testcommon::ProgramBbcManager bbc;
    std::vector<testcommon::FakeSwPlotBuffer*> buffers;
    // Each opening gets its own buffer, and the list keeps plain pointers so that the loop can
    // refill them. The lambda holds the list by reference, so the list has to outlive the
    // session's use of it.
    ON_CALL(bbc.session, openSwPlotBuffer).WillByDefault([&](auto*, auto*) {
        auto* buffer = new testcommon::FakeSwPlotBuffer;
        // In kHz: 2437000 with a span of 20000 covers 2427 to 2447 MHz. The point count has to
        // agree with the length of the vectors Sweep returns.
        buffer->description.centerKHz = 2437000;
        buffer->description.spanKHz = 20000;
        buffer->description.numPoints = kPoints;
        buffers.push_back(buffer);
        return buffer;
    });
    auto settings = std::make_unique<CPlotSettingsPvF>();
    settings->SetBandId(bbc.Manager().GetMonitoredBandByName(QStringLiteral("2.4 GHz"))->GetId());
    // Indexed by trace number. If kTraces grew without new entries here, the added traces would
    // silently get type 0.
    const std::int16_t kinds[kTraces] = {1, 0, 2};
    for (int t = 0; t < kTraces; ++t) {
        settings->GetTrace(t)->SetOn(true);
        settings->GetTrace(t)->SetTraceType(kinds[t]);
    }
    wintest::Log log;
    QWidget canvas;
    // The inner block ends the window's life before the state machine is released below, while the
    // view, the canvas and the session it was given still exist.
    wintest::RecordingView view(log, canvas);
    {
        CPlotWndPvF window(std::move(settings));
        window.SetViewPort(&view);
        window.Create(&canvas);
        window.setGeometry(QRect(QPoint(0, 0), kWindowSize));
        canvas.resize(kWindowSize);
        canvas.show();
        window.ApplySettingChange(settingchange::StartStreaming, 0);
        QImage target(kWindowSize, QImage::Format_RGB32);
        int number = 0;
        double cpu = 0.0;
        for (auto _ : state) {
            // Making and copying the points stays out of both clocks: the benchmark's own is
            // paused, and the CPU reading starts only after it resumes.
            state.PauseTiming();
            const std::vector<float> points = Sweep(++number);
            // All open buffers carry the same sweep, so the traces differ only in how the window
            // processes it.
            for (testcommon::FakeSwPlotBuffer* buffer : buffers)
                buffer->points = points;
            state.ResumeTiming();
            const double start = cputime::CpuSeconds();
            for (int t = 0; t < kTraces; ++t) {
                window.Sink(t)->notify();
                // No event loop runs here, so events posted to the window are delivered by hand.
                // Doing it after each notify completes one trace's message before the next begins.
                QCoreApplication::sendPostedEvents(&window);
            }
            window.RefreshFromData();
            // Paints at once into the image, where an update() would wait for the event loop. It
            // follows the refresh so that the new sweep is what gets drawn.
            window.render(&target);
            cpu += cputime::CpuSeconds() - start;
        }
        // The sum over all iterations, not the cost of one. PrintRatios looks it up by this same
        // name.
        cputime::Record(state, "sweep", cpu);
        window.ApplySettingChange(settingchange::StopStreaming, 0);
    }
    BSensorStateMachine::ReleaseInstance();
}
BENCHMARK(BM_PvfSweepRefreshAndPaint)->Unit(benchmark::kMicrosecond);

void BM_PvtSweepWriteAndPaint(benchmark::State& state)
{
    EnglishLanguageTree language;
    testcommon::ProgramBbcManager bbc;
    testcommon::FakeSwPvtPlotBuffer* buffer = nullptr;
    // The description is taken from what the window asks for, unlike the fixed one of the
    // three-trace benchmark. Only the latest buffer opened is remembered.
    ON_CALL(bbc.session, openSwPvtPlotBuffer).WillByDefault([&](auto* params, auto*) {
        buffer = new testcommon::FakeSwPvtPlotBuffer;
        buffer->description = *params;
        return buffer;
    });
    auto settings = std::make_unique<CPlotSettingsPvT>();
    settings->SetBandId(bbc.Manager().GetMonitoredBandByName(QStringLiteral("2.4 GHz"))->GetId());
    // In Hz, while the buffer descriptions count in kHz.
    settings->SetCenterFreq(2'450'000'000);
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view(log, canvas);
    {
        CPlotWndPvT window(std::move(settings));
        window.SetViewPort(&view);
        window.Create(&canvas);
        window.setGeometry(QRect(QPoint(0, 0), kWindowSize));
        canvas.resize(kWindowSize);
        canvas.show();
        window.ApplySettingChange(settingchange::StartStreaming, 0);
        QImage target(kWindowSize, QImage::Format_RGB32);
        int number = 0;
        double cpu = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            // Needs the buffer to have been opened by now, since the pointer starts out null.
            buffer->points = Sweep(++number);
            state.ResumeTiming();
            const double start = cputime::CpuSeconds();
            window.Sink(0)->notify();
            QCoreApplication::sendPostedEvents(&window);
            window.render(&target);
            cpu += cputime::CpuSeconds() - start;
        }
        cputime::Record(state, "pvt", cpu);
        window.ApplySettingChange(settingchange::StopStreaming, 0);
    }
    BSensorStateMachine::ReleaseInstance();
}
BENCHMARK(BM_PvtSweepWriteAndPaint)->Unit(benchmark::kMicrosecond);

void BM_ImageFillBaseline(benchmark::State& state)
{
    cputime::ImageFillBaseline(state, kWindowSize);
}
BENCHMARK(BM_ImageFillBaseline)->Unit(benchmark::kMicrosecond);

// Target as stated above: each sweep under 0.1 of the frame.
void PrintRatios()
{
    // A figure that is zero or negative becomes NaN, which fails every comparison, so a benchmark
    // without a measurement cannot pass for one that costs nothing.
    const auto find = [](const char* name) {
        const double seconds = cputime::Find(name);
        return seconds > 0.0 ? seconds : std::nan("");
    };
    const std::string fill =
        "QImage::fill " + std::to_string(kWindowSize.width()) + "x" + std::to_string(kWindowSize.height());
    std::fprintf(stderr, "\n");
    PrintShareVerdict("three-trace sweep, refresh and paint CPU", find("sweep"), fill, find("fill"), kFrameSeconds,
                      "the 10 ms frame", 0.1);
    PrintShareVerdict("power-vs-time sweep, write and paint CPU", find("pvt"), fill, find("fill"), kFrameSeconds,
                      "the 10 ms frame", 0.1);
}

}  // namespace

// Xerces-C has to be set up before the benchmarks create their managers and shut down after those
// are gone. They are locals of each benchmark, so the status is kept until Terminate has run.
int main(int argc, char** argv)
{
    xercesc::XMLPlatformUtils::Initialize();
    const int status = RunQtBenchmarks(argc, argv, &PrintRatios);
    xercesc::XMLPlatformUtils::Terminate();
    return status;
}
