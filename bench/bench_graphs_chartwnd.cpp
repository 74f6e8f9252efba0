// What one refresh of a chart-drawn graph window costs without painting: RefreshFromData of
// three 1024-point traces into the chart model with the marker snap, the channel powers of the
// 14 channels of a group and the bracket layout, then AutoScale. The baseline, measured in the
// same run, is a memcpy of the same points (three traces of 1024 doubles). The refresh shows
// its ratio to it ("x_memcpy") and its share of the stand-in sensor's 10 ms frame
// ("frame_share", both in real time). Target: the refresh's CPU time under 1 % of the frame.
//
// The window is the tests' fake over the band/channel manager of the shipped definitions.

#include "tests/graphs-chartwnd/FakeChartWindow.h"

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCManager.h"
#include "chart/ChartModel.h"
#include "chartwnd/ChartWindowCore.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <xercesc/util/PlatformUtils.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace chartwnd_test;

constexpr int kTraces = 3;
constexpr std::size_t kPoints = 1024;
constexpr double kFrameSeconds = 0.010;
// The RFID Japan band and its group of 14 channels.
constexpr std::int64_t kStart = 951'900'000;
constexpr std::int64_t kStop = 955'100'000;
constexpr const char* kGroupName = "1 - 14";

std::vector<double> Trace(int trace)
{
    std::vector<double> levels(kPoints);
    for (std::size_t point = 0; point < kPoints; ++point)
        levels[point] = -90.0 + 25.0 * std::sin(static_cast<double>(point) * 0.05 + trace) * std::sin(point * 0.003);
    return levels;
}

// The program's settings store and band/channel manager on the shipped definitions, with
// Xerces-C set up as the console's main does.
class ProgramDefinitions {
public:
    ProgramDefinitions()
    {
        xercesc::XMLPlatformUtils::Initialize();
        const AppPaths paths = AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin",
                                                    m_data.path().toStdString());
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
        BBCManager::GetInstance()->Init();
    }
    ~ProgramDefinitions()
    {
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
        xercesc::XMLPlatformUtils::Terminate();
    }

private:
    QTemporaryDir m_data;
};

BBCChannelizationID GroupId(const char* name)
{
    for (const BBCChannelGroup* group : BBCManager::GetInstance()->GetChannelGroupList()) {
        if (group->GetName() == QString::fromUtf8(name))
            return group->GetId();
    }
    return {};
}

// Seconds of one memcpy of the traces' points.
double MemcpySeconds(const std::vector<double>& from, std::vector<double>& to)
{
    constexpr int kCopies = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int copy = 0; copy < kCopies; ++copy) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(double));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCopies;
}

void MemcpyOfThePoints(benchmark::State& state)
{
    std::vector<double> from(kTraces * kPoints, -70.0);
    std::vector<double> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(double));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.size() * sizeof(double)));
}
BENCHMARK(MemcpyOfThePoints);

void ChartWindowRefresh(benchmark::State& state)
{
    ProgramDefinitions definitions;
    FakeChartWindow window;
    window.settings = std::make_unique<TestKindSettings>(kTraces, true);
    CGraphSettings& settings = *window.settings;
    settings.SetStartStop(kStart, kStop);
    settings.SetRBW((kStop - kStart) / static_cast<std::int64_t>(kPoints));
    settings.SetChannelIdentifier(GroupId(kGroupName));
    settings.SetChannelIdentifierOn(true);
    settings.SetMarkerOn(true);
    settings.SetMarkerValue(953'000'000);
    std::vector<double> points;
    for (int trace = 0; trace < kTraces; ++trace) {
        settings.GetTrace(trace)->SetOn(true);
        settings.GetTrace(trace)->SetPointCount(static_cast<std::int32_t>(kPoints));
        const std::vector<double> levels = Trace(trace);
        points.insert(points.end(), levels.begin(), levels.end());
        window.data[static_cast<std::size_t>(trace)] = std::make_unique<VectorTraceData>(levels);
    }
    chart::ChartModel model;
    model.setClientSize({1024, 600});
    FakeTimer timer;
    chartwnd::ChartWindowCore core(model, window, timer, *BBCManager::GetInstance());
    window.core = &core;
    core.InitChart();
    core.ApplySettingChange(0x8075, 0);  // marker on
    core.RefreshFromData();
    if (core.Powers().powers.size() != 14)
        state.SkipWithError("the channel group has not 14 channels");

    std::vector<double> copy(points.size());
    const double memcpySeconds = MemcpySeconds(points, copy);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        core.RefreshFromData();
        benchmark::DoNotOptimize(core.AutoScale());
        window.log.clear();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["x_memcpy"] = seconds / memcpySeconds;
    state.counters["frame_share"] = seconds / kFrameSeconds;
    state.counters["memcpy_ns"] = memcpySeconds * 1e9;
}
BENCHMARK(ChartWindowRefresh);

// Target as stated above: a refresh under 1 % of the frame, in CPU time as the other graph
// benchmarks judge theirs (on a loaded machine the real time also counts other processes).
void PrintVerdicts(const RatioReporter& reporter)
{
    const auto cpu = [&reporter](const char* name) {
        const double seconds = reporter.CpuSeconds(name);
        return seconds > 0 ? seconds : std::nan("");
    };
    PrintShareVerdict("ChartWindowRefresh CPU", cpu("ChartWindowRefresh"), "MemcpyOfThePoints CPU",
                      cpu("MemcpyOfThePoints"), kFrameSeconds, "the 10 ms frame", 0.01);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
