// Trace log throughput from one caller while a second thread traces too (the GUI and SNMP
// threads), writing to a log on the build folder's disk with its periodic fdatasync.
// Baselines in the same run: the same line's bytes written with one plain write() (with an
// fdatasync every 17 lines, as often as the log syncs) and the line formatted by snprintf.

#include "support/Trace.h"

#include "bench/ScratchFolder.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLinesPerSync = 17;  // three writes a line, a sync every 51st write

// Traces from a second thread for as long as it lives.
class BackgroundTracer {
public:
    BackgroundTracer()
        : m_thread([this] {
              for (int line = 0; !m_stop.load(std::memory_order_relaxed); ++line) {
                  BTraceLog(true, kTraceSnmp).Trace("SNMP worker: request %d answered\n", line);
              }
          })
    {
    }
    ~BackgroundTracer()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void TraceOneLine(int line)
{
    BTraceLog(true, kTraceStateMachine).Trace("SSM GoLive(%s): result %d, state %d\n", "127.0.0.1", line, 3);
}

void BM_TraceLineWithSecondThread(benchmark::State& state)
{
    ScratchFolder folder;
    BTraceLogSingleton::GetInstance(folder.Path() / "logs");
    double slowest = 0;
    {
        BackgroundTracer background;
        int line = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            TraceOneLine(++line);
            slowest = std::max(slowest, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    BTraceLogSingleton::ReleaseInstance();
    state.SetItemsProcessed(state.iterations());
    state.counters["slowest_line_us"] = slowest;
}
BENCHMARK(BM_TraceLineWithSecondThread)->UseRealTime();

// The band/channel manager's dump: about 300 lines at once on the GUI thread.
void BM_Trace300LineDumpWithSecondThread(benchmark::State& state)
{
    ScratchFolder folder;
    BTraceLogSingleton::GetInstance(folder.Path() / "logs");
    {
        BackgroundTracer background;
        for (auto _ : state) {
            for (int line = 0; line < 300; ++line) {
                TraceOneLine(line);
            }
        }
    }
    BTraceLogSingleton::ReleaseInstance();
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_Trace300LineDumpWithSecondThread)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BaselinePlainWrite(benchmark::State& state)
{
    ScratchFolder folder;
    const int fd = ::open((folder.Path() / "plain.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The UTF-16 bytes of a traced line of the same length.
    const std::string line(2 * 70, 'x');
    int count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
        if (++count % kLinesPerSync == 0) {
            ::fdatasync(fd);
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselinePlainWrite)->UseRealTime();

void BM_BaselineSnprintf(benchmark::State& state)
{
    char buffer[256];
    int line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::snprintf(buffer, sizeof buffer, "SSM GoLive(%s): result %d, state %d\n", "127.0.0.1", ++line, 3));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineSnprintf);

// No stated goal: the target is set here. A traced line takes the log's lock, formats its time
// stamp and text and writes three pieces, so it may cost three plain writes of its bytes (with
// the same syncs); a line of the 300-line dump the same.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "BM_TraceLineWithSecondThread/real_time", "BM_BaselinePlainWrite/real_time", 3.0);
    MeasuredFigure dumpLine;
    dumpLine.name = "a line of BM_Trace300LineDumpWithSecondThread";
    dumpLine.value = RunSeconds(reporter, "BM_Trace300LineDumpWithSecondThread/real_time") / 300.0;
    dumpLine.baseline = "BM_BaselinePlainWrite/real_time";
    dumpLine.baselineValue = RunSeconds(reporter, dumpLine.baseline);
    dumpLine.target = 3.0;
    PrintVerdict(dumpLine);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
