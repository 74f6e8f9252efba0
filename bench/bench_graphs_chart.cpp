// What drawing the graph windows costs at the stand-in sensor's fastest rate (a sweep every
// 10 ms): process CPU time per frame of a 1024-point three-trace chart, of a 1024-bin waterfall
// 600 rows high, and of nine charts in a 3 x 3 window (three traces, three waterfalls, three
// stacked-bar charts of 64 channels x 8 categories), each fed and repainted. The baseline,
// measured in the same run, is QImage::fill of the same size; each frame benchmark also shows
// its ratio to it ("x_fill"). Targets: the nine under one core (CPU per 10 ms frame below
// the frame interval, "load" below 1.0) and no heap growth once warm ("heap_growth_B").
//
// Its own main puts Qt on the offscreen platform before the QApplication exists: CI's pass over
// the benchmarks runs without a display.

#include "bench/HeapBytes.h"
#include "bench/QtBenchmarkMain.h"

#include "ui/chart/ChartWidget.h"
#include "chart/ui/WaterfallImage.h"
#include "tests/graphs-chart/ChartScenes.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace chart;

constexpr int kTracePoints = 1024;
constexpr int kTraces = static_cast<int>(chart_scenes::kTraceColours.size());
constexpr int kBins = 1024;
constexpr int kChannels = 64;
constexpr int kCategories = 8;
constexpr int kFramePool = 64;  // prepared frames, cycled, so that making data costs nothing
constexpr int kWarmUpFrames = 30;
constexpr double kFrameSeconds = 0.010;
constexpr QSize kChartSize(1024, 600);
constexpr QSize kWindowSize(1800, 1000);

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of one QImage::fill of that size, for the ratios.
double FillSeconds(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    constexpr int kFills = 200;
    const double start = ProcessCpuSeconds();
    for (int fill = 0; fill < kFills; ++fill) {
        image.fill(fill % 2 == 0 ? 0xFF102030u : 0xFF302010u);
        benchmark::DoNotOptimize(image.constBits());
    }
    return (ProcessCpuSeconds() - start) / kFills;
}

// The frame benchmarks' CPU per frame, and the baselines', for the table after the run.
std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

// Frames of a chart's values, prepared once and fed in turn: series-major, as the model holds them.
class ChartFeed
{
public:
    ChartFeed(ChartWidget& chart, std::vector<std::vector<double>> frames) : m_chart(chart), m_frames(std::move(frames)) {}

    void Feed()
    {
        const std::vector<double>& values = m_frames[m_next++ % m_frames.size()];
        ChartModel& model = m_chart.model();
        const int points = model.pointCount();
        model.begin();
        for (int series = 0; series < model.seriesCount(); ++series) {
            for (int point = 0; point < points; ++point)
                model.setValue(series, point, values[static_cast<std::size_t>(series * points + point)]);
        }
        model.commit();
    }

private:
    ChartWidget& m_chart;
    std::vector<std::vector<double>> m_frames;
    std::size_t m_next = 0;
};

// Power-vs-frequency traces whose middle hump moves.
std::unique_ptr<ChartFeed> TraceFeed(ChartWidget& chart)
{
    chart_scenes::SetUpTraces(chart.model(), kTracePoints);
    chart_scenes::Noise noise;
    std::vector<std::vector<double>> frames(kFramePool);
    for (int frame = 0; frame < kFramePool; ++frame) {
        for (int trace = 0; trace < kTraces; ++trace) {
            const std::vector<double> levels = chart_scenes::SpectrumSweep(kTracePoints, frame, trace, noise);
            frames[static_cast<std::size_t>(frame)].insert(frames[static_cast<std::size_t>(frame)].end(), levels.begin(),
                                                          levels.end());
        }
    }
    return std::make_unique<ChartFeed>(chart, std::move(frames));
}

// Duty cycle per channel, stacked by category.
std::unique_ptr<ChartFeed> BarsFeed(ChartWidget& chart)
{
    chart_scenes::SetUpStackedBars(chart.model(), kChannels, kCategories);
    chart_scenes::Noise noise;
    std::vector<std::vector<double>> frames(kFramePool);
    for (std::vector<double>& values : frames) {
        for (int category = 0; category < kCategories; ++category) {
            for (int channel = 0; channel < kChannels; ++channel)
                values.push_back(chart_scenes::CategoryShare(channel, kCategories, noise));
        }
    }
    return std::make_unique<ChartFeed>(chart, std::move(frames));
}

// A waterfall window's drawing area: the ring painted over the whole widget.
class WaterfallView : public QWidget
{
public:
    WaterfallView() : m_map(ColourMap::Codes::PowerDbm, -100, -20, 0xFF000000, 0xFFFFFFFF), m_image(kBins)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        chart_scenes::Noise noise;
        for (int sweep = 0; sweep < kFramePool; ++sweep)
            m_sweeps.push_back(chart_scenes::WaterfallSweep(sweep, kBins, noise));
        // A full ring, as after the first ten seconds.
        for (int row = 0; row < WaterfallImage::kMaxRows; ++row)
            Feed();
    }

    void Feed()
    {
        m_image.addRow(m_sweeps[m_next++ % m_sweeps.size()], m_map);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_image.rowCount() < height())
            painter.fillRect(rect(), Qt::black);
        m_image.paint(painter, rect());
    }

private:
    ColourMap m_map;
    WaterfallImage m_image;
    std::vector<std::vector<std::uint8_t>> m_sweeps;
    std::size_t m_next = 0;
};

// The 3 x 3 window: traces in the first column, waterfalls in the second, bars in the third.
class NineCharts
{
public:
    NineCharts()
    {
        auto* grid = new QGridLayout(&window);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(4);
        for (int row = 0; row < 3; ++row) {
            auto* traceChart = new ChartWidget;
            grid->addWidget(traceChart, row, 0);
            traces.push_back(TraceFeed(*traceChart));
            auto* waterfall = new WaterfallView;
            grid->addWidget(waterfall, row, 1);
            waterfalls.push_back(waterfall);
            auto* barChart = new ChartWidget;
            grid->addWidget(barChart, row, 2);
            bars.push_back(BarsFeed(*barChart));
        }
        window.resize(kWindowSize);
        window.show();
        QApplication::processEvents();
    }

    void Feed()
    {
        for (std::size_t chart = 0; chart < 3; ++chart) {
            traces[chart]->Feed();
            waterfalls[chart]->Feed();
            bars[chart]->Feed();
        }
    }

    QWidget window;
    std::vector<std::unique_ptr<ChartFeed>> traces;
    std::vector<WaterfallView*> waterfalls;
    std::vector<std::unique_ptr<ChartFeed>> bars;
};

// Runs the frames: warm-up first, then the timed loop; reports CPU per frame, its ratio to
// the fill of `size` and the heap growth over the timed frames.
template <typename Frame>
void RunFrames(benchmark::State& state, const std::string& name, QSize size, Frame frame)
{
    for (int warm = 0; warm < kWarmUpFrames; ++warm)
        frame();
    const double fill = FillSeconds(size);
    const std::int64_t heapBefore = heapbytes::liveBytes.load();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state)
        frame();
    const double perFrame = (ProcessCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    const std::int64_t heapGrowth = heapbytes::liveBytes.load() - heapBefore;
    state.counters["x_fill"] = perFrame / fill;
    state.counters["load"] = perFrame / kFrameSeconds;
    state.counters["heap_growth_B"] = static_cast<double>(heapGrowth);
    Results()[name] = perFrame;
    Results()["fill " + std::to_string(size.width()) + "x" + std::to_string(size.height())] = fill;
}

void BM_BaselineFill(benchmark::State& state)
{
    QImage image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QImage::Format_RGB32);
    std::uint32_t colour = 0xFF102030;
    for (auto _ : state) {
        image.fill(colour ^= 0x00010101);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineFill)
    ->Args({kChartSize.width(), kChartSize.height()})
    ->Args({kWindowSize.width(), kWindowSize.height()})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// One 1024 x 600 chart of three 1024-point traces, new values every frame.
void BM_TraceChartFrame(benchmark::State& state)
{
    ChartWidget chart;
    chart.resize(kChartSize);
    const std::unique_ptr<ChartFeed> feed = TraceFeed(chart);
    chart.show();
    QApplication::processEvents();
    const int builds = chart.layerBuilds();
    RunFrames(state, "trace chart", kChartSize, [&] {
        feed->Feed();
        chart.repaint();
    });
    state.counters["layer_builds"] = chart.layerBuilds() - builds;
}
BENCHMARK(BM_TraceChartFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One 1024-bin waterfall 600 rows high, a new row every frame.
void BM_WaterfallFrame(benchmark::State& state)
{
    WaterfallView view;
    view.resize(kChartSize);
    view.show();
    QApplication::processEvents();
    RunFrames(state, "waterfall", kChartSize, [&] {
        view.Feed();
        view.repaint();
    });
}
BENCHMARK(BM_WaterfallFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The nine charts fed and the window repainted, frame after frame.
void BM_NineChartsFrame(benchmark::State& state)
{
    NineCharts nine;
    RunFrames(state, "nine charts", kWindowSize, [&] {
        nine.Feed();
        nine.window.repaint();
    });
}
BENCHMARK(BM_NineChartsFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same at the sensor's pace: a 10 ms timer feeds the nine, their commits ask for repaints
// and the event loop merges them, as in the console. load = CPU seconds per wall second.
void BM_NineChartsAt10ms(benchmark::State& state)
{
    constexpr int kFrames = 50;
    NineCharts nine;
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        nine.Feed();
        QApplication::processEvents();
    }
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer timer;
        int frames = 0;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            nine.Feed();
            if (++frames == kFrames)
                loop.quit();
        });
        timer.setTimerType(Qt::PreciseTimer);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = ProcessCpuSeconds();
        timer.start(10);
        loop.exec();
        QApplication::processEvents();  // the last frame's paint
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    state.counters["load"] = wall > 0.0 ? cpu / wall : 0.0;
    state.counters["cpu_per_frame_ms"] = cpu * 1e3 / (kFrames * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NineChartsAt10ms)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Target as stated above: the nine under one core, their CPU per 10 ms frame below the frame;
// each single chart is held to the same frame.
void PrintRatios()
{
    const auto& results = Results();
    const auto verdict = [&](const char* frame, const std::string& fill) {
        const auto f = results.find(frame);
        const auto b = results.find(fill);
        MeasuredFigure figure;
        figure.name = std::string(frame) + " CPU per frame";
        figure.value = f == results.end() ? std::nan("") : f->second;
        figure.baseline = fill;
        figure.baselineValue = b == results.end() ? std::nan("") : b->second;
        figure.target = 1.0;
        figure.budget = kFrameSeconds;
        figure.budgetName = "the 10 ms frame";
        PrintVerdict(figure);
    };
    std::fprintf(stderr, "\nCPU per frame beside QImage::fill of the same size\n");
    verdict("trace chart", "fill 1024x600");
    verdict("waterfall", "fill 1024x600");
    verdict("nine charts", "fill 1800x1000");
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, PrintRatios);
}
