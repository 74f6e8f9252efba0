// The console's memory over a long live run, kept as users keep it: in-process and offscreen
// against the in-process sensor stand-in, with two spectrum views of thirteen or more graph
// windows (each view's own first one and one of each of the twelve kinds), the devices view,
// the air traffic view and the device pane beside them, and a recording for the first part of
// the run that stops as a user stops it (its information box answered). The process's resident
// size and the heap in use are sampled at a fixed interval; the figures are their least-squares
// slopes per hour over the samples after the warm-up, beside the resident size at the end of the
// warm-up, as measured (a fall is negative). Targets: at most 1 MB/h resident and 0.5 MB/h heap
// (the stand-in's threads included, so upper bounds for the console), judged only in a run of an
// hour or more: a shorter run (CI's brief pass) prints its slopes as a smoke result without a
// verdict, since its caches are still filling. The session's state at the end is printed; a
// session that is not live then (it failed, or the stand-in went away) fails the program: its
// slopes would say nothing.
//
// The run's length is a flag, so that a brief pass over the benchmarks stays brief:
//   --soak_minutes=N          the whole run (default 1)
//   --soak_warmup_minutes=N   not counted in the slope (default 10, or a third of a shorter run)
//   --soak_sample_seconds=N   between two samples (default 10, or 1 in a run under 10 minutes)
//   --soak_churn_secs=N       the stand-in's typical transmitter cycle (default its own, 60 s);
//                             a few seconds make the devices come and go much faster
//   --soak_model=wifi|rfid    the stand-in's sensor model (default wifi)
//   --soak_record_minutes=N   the recording's length from the start (default 20, or a third of
//                             a shorter run); 0 records nothing
//   --soak_log=PATH           each sample as "seconds rss_kB heap_kB" (default none)
//   --soak_malloc_info=PATH   at each sample, "<!-- seconds -->" and the allocator's malloc_info
//                             of every arena, to tell memory held free from memory in use

#include "bench/QtBenchmarkMain.h"
#include "bench/ScratchFolder.h"
#include "bench/TargetVerdict.h"
#include "common/LiveConsoleApp.h"

#include "ui/forms/FormLoader.h"
#include "ports/GraphTypeTable.h"
#include "recording/RecordingTexts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMegabytesPerHour = 1.0;
constexpr double kTargetHeapMegabytesPerHour = 0.5;
// The shortest run whose slopes are judged: the caches fill for the first half hour or so.
constexpr double kJudgedRunMinutes = 60;
constexpr double kCachesFilledMinutes = 30;
constexpr std::uint32_t kSecondSpectrumView = 32808;
constexpr std::uint32_t kDevicesViewCommand = 32809;
constexpr std::uint32_t kAirTrafficViewCommand = 32813;
constexpr int kWindowsPerView = 9;
constexpr int kWindows = 13;
constexpr std::uint32_t kRecordCommand = 32825;
constexpr std::uint32_t kStopCommand = 32829;
constexpr int kCriterionCombo = 1149;

struct SoakOptions {
    double minutes = 1;
    double warmUpMinutes = -1;  // negative: chosen from the run's length
    double sampleSeconds = -1;
    unsigned churnSecs = 0;     // 0: the stand-in's own
    double recordMinutes = -1;  // negative: chosen from the run's length
    brevind::SensorModel model = brevind::SensorModel::Wifi;
    bool modelKnown = true;
    std::string logPath;
    std::string mallocInfoPath;
};

SoakOptions& Options()
{
    static SoakOptions options;
    return options;
}

struct Sample {
    double seconds = 0;
    double rssKb = 0;
    double heapKb = 0;
};

struct SoakResult {
    double slopeMbPerHour = std::nan("");
    double lastHalfSlopeMbPerHour = std::nan("");
    double rssAfterWarmUpMb = std::nan("");
    double heapSlopeMbPerHour = std::nan("");
    double heapAfterWarmUpMb = std::nan("");
    std::size_t samples = 0;
    bool started = false;
    bool liveAtEnd = false;
    int stateAtEnd = BSensorStateMachine::kIdle;
};

const char* StateName(int state)
{
    switch (state) {
    case BSensorStateMachine::kLive:
        return "Live";
    case BSensorStateMachine::kRecording:
        return "Recording";
    case BSensorStateMachine::kPlayback:
        return "Playback";
    default:
        return "Idle (not live)";
    }
}

SoakResult& Result()
{
    static SoakResult result;
    return result;
}

// Takes the soak's own flags out of argv, leaving the benchmark library's and Qt's.
void TakeSoakFlags(int& argc, char** argv)
{
    SoakOptions& options = Options();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::size_t length = std::strlen(name);
            return argument.compare(0, length, name) == 0 ? argv[i] + length : nullptr;
        };
        if (const char* text = value("--soak_minutes="))
            options.minutes = std::atof(text);
        else if (const char* text = value("--soak_warmup_minutes="))
            options.warmUpMinutes = std::atof(text);
        else if (const char* text = value("--soak_sample_seconds="))
            options.sampleSeconds = std::atof(text);
        else if (const char* text = value("--soak_churn_secs="))
            options.churnSecs = static_cast<unsigned>(std::atoi(text));
        else if (const char* text = value("--soak_model="))
            options.modelKnown = brevind::parseSensorModel(text, &options.model);
        else if (const char* text = value("--soak_record_minutes="))
            options.recordMinutes = std::atof(text);
        else if (const char* text = value("--soak_log="))
            options.logPath = text;
        else if (const char* text = value("--soak_malloc_info="))
            options.mallocInfoPath = text;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (options.warmUpMinutes < 0)
        options.warmUpMinutes = options.minutes >= 30 ? 10 : options.minutes / 3;
    if (options.sampleSeconds <= 0)
        options.sampleSeconds = options.minutes >= 10 ? 10 : 1;
    if (options.recordMinutes < 0)
        options.recordMinutes = options.minutes >= 60 ? 20 : options.minutes / 3;
}

// The process's resident set in kB, from /proc.
double ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atof(line.c_str() + 6);
    }
    return std::nan("");
}

// Bytes the allocator has handed out and not had back, in kB.
double HeapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// Least-squares slope of value over seconds, in MB per hour; NaN under two samples.
template <typename Value>
double SlopeMbPerHour(const std::vector<Sample>& samples, Value value)
{
    if (samples.size() < 2)
        return std::nan("");
    double meanT = 0;
    double meanV = 0;
    for (const Sample& sample : samples) {
        meanT += sample.seconds;
        meanV += value(sample);
    }
    meanT /= static_cast<double>(samples.size());
    meanV /= static_cast<double>(samples.size());
    double covariance = 0;
    double variance = 0;
    for (const Sample& sample : samples) {
        covariance += (sample.seconds - meanT) * (value(sample) - meanV);
        variance += (sample.seconds - meanT) * (sample.seconds - meanT);
    }
    return variance > 0 ? covariance / variance * 3600.0 / 1024.0 : std::nan("");
}

// The event loop for a wall time: it sleeps while nothing is to do, as the console's does.
void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Answers the next modal dialog that opens, as a user would, for as long as it lives.
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(QDialog&)> answer) : m_answer(std::move(answer))
    {
        ++s_pending;
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            m_timer.stop();
            m_answer(*dialog);
        });
        m_timer.start();
    }
    ~DialogAnswer() { --s_pending; }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    // Whether an answer waits for its dialog.
    static bool Pending() { return s_pending > 0; }

private:
    static inline int s_pending = 0;
    std::function<void(QDialog&)> m_answer;
    QTimer m_timer;
};

// A box nobody waits for (the sensor lost, a failed write) would hold the run in its own event
// loop for good: it is closed and named, and the session's state at the end decides.
class UnexpectedBoxes {
public:
    UnexpectedBoxes()
    {
        m_timer.setInterval(200);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || DialogAnswer::Pending())
                return;
            std::fprintf(stderr, "a box opened during the run and was closed: %s\n",
                         qPrintable(dialog->windowTitle()));
            ++m_closed;
            dialog->reject();
        });
        m_timer.start();
    }
    int Closed() const { return m_closed; }

private:
    QTimer m_timer;
    int m_closed = 0;
};

bool InState(int state)
{
    return BSensorStateMachine::GetInstance().GetState() == state;
}

bool Trigger(testcommon::LiveConsoleApp& live, std::uint32_t command)
{
    QAction* action = live.frame->Action(command);
    live.frame->UpdateCommandUi();
    if (action == nullptr || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Record > Record into the path, without a stop criterion: the save dialog is answered as a user
// would, once it opens.
bool StartRecording(testcommon::LiveConsoleApp& live, const QString& path)
{
    const DialogAnswer answer([&](QDialog& dialog) {
        if (auto* criterion = FormLoader::Control<QComboBox>(dialog, kCriterionCombo))
            criterion->setCurrentIndex(recording::kNoStopCriterion);
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        }
    });
    return Trigger(live, kRecordCommand)
           && QTest::qWaitFor([] { return InState(BSensorStateMachine::kRecording); }, 30000);
}

// The recording's size once it stopped, 0 when there is none.
double RecordingMb(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0.0 : static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Recording > Stop; the box that tells what the recording holds is closed with Return.
bool StopRecording(testcommon::LiveConsoleApp& live)
{
    const DialogAnswer answer([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    return Trigger(live, kStopCommand) && QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, 30000);
}

void BM_LiveConsoleResidentSlope(benchmark::State& state)
{
    const SoakOptions& options = Options();
    Result().started = true;
    testcommon::LiveConsoleApp live;
    if (!options.modelKnown) {
        state.SkipWithError("--soak_model takes wifi or rfid");
        return;
    }
    live.standInOptions = brevind::optionsForModel(options.model);
    if (options.churnSecs > 0)
        live.standInOptions.churnSecs = options.churnSecs;
    if (!live.GoLive()) {
        state.SkipWithError("the console did not go live");
        return;
    }
    live.frame->resize(1280, 800);
    live.frame->show();
    // A view holds nine windows: one of each kind goes to the first view while it has room,
    // the rest to the second. A kind whose one window a view already holds (its first window)
    // is left there.
    CSpectrumView* first = live.view;
    live.frame->ActivateView(kSecondSpectrumView);
    CSpectrumView* second = live.View(kSecondSpectrumView);
    if (second == nullptr) {
        state.SkipWithError("the second spectrum view did not open");
        return;
    }
    int refused = 0;
    for (const GraphTypeEntry& kind : GraphTypeTable()) {
        CSpectrumView* target = first->GetWindowCount() < kWindowsPerView ? first : second;
        const int before = target->GetWindowCount();
        target->AddGraphWindow(kind.commandId);
        if (target->GetWindowCount() == before)
            ++refused;
    }
    // Thirteen at least, as in a user's busy set-up: more real-time FFTs, which have no limit.
    for (int extra = 0; extra < 2 && first->GetWindowCount() + second->GetWindowCount() < kWindows; ++extra)
        second->AddGraphWindow(graphcommand::kRealTimeFft);
    for (const std::uint32_t view : {kDevicesViewCommand, kAirTrafficViewCommand}) {
        if (live.frame->ActivateView(view) == nullptr) {
            state.SkipWithError("a device view did not open");
            return;
        }
    }
    live.frame->DevicePane()->show();
    ScratchFolder folder;
    bool recording = options.recordMinutes > 0;
    if (recording && !StartRecording(live, QString::fromStdString((folder.Path() / "soak.qrd").string()))) {
        state.SkipWithError("the recording did not start");
        return;
    }
    // The spectrum view in front again, its windows painting, beside the pane.
    live.frame->ActivateView(BSensorStateMachine::kFirstSpectrumView);

    std::ofstream log;
    if (!options.logPath.empty())
        log.open(options.logPath);
    const std::unique_ptr<FILE, int (*)(FILE*)> mallocInfoFile(
        options.mallocInfoPath.empty() ? nullptr : std::fopen(options.mallocInfoPath.c_str(), "w"), &std::fclose);
    FILE* mallocInfo = mallocInfoFile.get();
    const UnexpectedBoxes boxes;
    std::vector<Sample> measured;
    const int sampleMs = static_cast<int>(options.sampleSeconds * 1000);
    const double warmUpSeconds = options.warmUpMinutes * 60;
    const double runSeconds = options.minutes * 60;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (;;) {
            const Sample sample{static_cast<double>(clock.elapsed()) / 1000.0, ResidentKb(), HeapKb()};
            if (log.is_open())
                log << sample.seconds << ' ' << sample.rssKb << ' ' << sample.heapKb << std::endl;
            if (mallocInfo != nullptr) {
                std::fprintf(mallocInfo, "<!-- %.3f -->\n", sample.seconds);
                malloc_info(0, mallocInfo);
                std::fflush(mallocInfo);
            }
            if (sample.seconds >= warmUpSeconds)
                measured.push_back(sample);
            if (sample.seconds >= runSeconds)
                break;
            if (recording && sample.seconds >= options.recordMinutes * 60) {
                recording = false;
                if (!StopRecording(live)) {
                    state.SkipWithError("the recording did not stop");
                    return;
                }
            }
            RunFor(sampleMs);
        }
    }
    SoakResult& result = Result();
    result.samples = measured.size();
    if (!measured.empty()) {
        result.rssAfterWarmUpMb = measured.front().rssKb / 1024.0;
        result.heapAfterWarmUpMb = measured.front().heapKb / 1024.0;
    }
    result.slopeMbPerHour = SlopeMbPerHour(measured, [](const Sample& s) { return s.rssKb; });
    result.heapSlopeMbPerHour = SlopeMbPerHour(measured, [](const Sample& s) { return s.heapKb; });
    const std::vector<Sample> lastHalf(measured.begin() + static_cast<std::ptrdiff_t>(measured.size() / 2),
                                       measured.end());
    result.lastHalfSlopeMbPerHour = SlopeMbPerHour(lastHalf, [](const Sample& s) { return s.rssKb; });
    state.counters["windows"] = first->GetWindowCount() + second->GetWindowCount();
    state.counters["windows_second_view"] = second->GetWindowCount();
    state.counters["kinds_refused"] = refused;
    state.counters["rss_slope_mb_per_h"] = result.slopeMbPerHour;
    state.counters["heap_slope_mb_per_h"] = result.heapSlopeMbPerHour;
    state.counters["rss_after_warmup_mb"] = result.rssAfterWarmUpMb;
    // Live, or still recording when the recording outlasts the run.
    result.stateAtEnd = BSensorStateMachine::GetInstance().GetState();
    result.liveAtEnd = InState(BSensorStateMachine::kLive) || InState(BSensorStateMachine::kRecording);
    state.counters["recording_mb"] = RecordingMb(folder.Path() / "soak.qrd");
    state.counters["boxes_closed"] = boxes.Closed();
    if (!result.liveAtEnd)
        state.SkipWithError("the session was not live at the end of the run");
    BSensorStateMachine::GetInstance().Disconnect(false);
}
BENCHMARK(BM_LiveConsoleResidentSlope)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void PrintVerdicts()
{
    const SoakOptions& options = Options();
    const SoakResult& result = Result();
    std::fprintf(stderr,
                 "\n%.4g min run, %.4g min warm-up, %zu samples after it: resident size %+.3f MB/h (last half %+.3f MB/h), "
                 "heap in use %+.3f MB/h\n",
                 options.minutes, options.warmUpMinutes, result.samples, result.slopeMbPerHour,
                 result.lastHalfSlopeMbPerHour, result.heapSlopeMbPerHour);
    if (result.started)
        std::fprintf(stderr, "session at the end of the run: %s\n", StateName(result.stateAtEnd));
    if (options.minutes < kJudgedRunMinutes) {
        std::fprintf(stderr, "smoke run of %.4g min: no verdict, the slopes are judged in a run of %.0f min or more%s\n",
                     options.minutes, kJudgedRunMinutes,
                     options.minutes < kCachesFilledMinutes ? " (before 30 min they count the caches filling)" : "");
    } else {
        MeasuredFigure figure;
        figure.name = "resident size slope after warm-up, MB/h";
        figure.value = result.slopeMbPerHour;
        figure.baseline = "resident size at the end of the warm-up, MB";
        figure.baselineValue = result.rssAfterWarmUpMb;
        figure.unit = FigureUnit::Plain;
        figure.budget = kTargetMegabytesPerHour;
        figure.budgetName = "1 MB/h";
        figure.target = 1.0;
        PrintVerdict(figure);
        MeasuredFigure heap = figure;
        heap.name = "heap in use slope after warm-up, MB/h";
        heap.value = result.heapSlopeMbPerHour;
        heap.baseline = "heap in use at the end of the warm-up, MB";
        heap.baselineValue = result.heapAfterWarmUpMb;
        heap.budget = kTargetHeapMegabytesPerHour;
        heap.budgetName = "0.5 MB/h";
        PrintVerdict(heap);
    }
    if (result.started && !result.liveAtEnd)
        std::fprintf(stderr, "FAILED: the session was not live at the end of the run\n");
}

}  // namespace

int main(int argc, char** argv)
{
    TakeSoakFlags(argc, argv);
    const int code = RunQtBenchmarks(argc, argv, PrintVerdicts);
    // A run filtered out never started; one that started must end live.
    return code != 0 || (Result().started && !Result().liveAtEnd) ? 1 : 0;
}
