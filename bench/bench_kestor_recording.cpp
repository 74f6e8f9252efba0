// The recording writer: append throughput of its stream writers, close of a one-hour
// three-band recording, and recovery of the same recording after its writer ended unclosed.
//
// Append: FFT messages of 1024 points through the real writer (serialised in memory, one
// write each), at ten times the sensor's rate: three bands with three FFT types each, one
// message per band update of 1 s, so 90 messages a second (target: at least 50 MB/s, and at
// least half the rate of the plain sequential write of the same bytes in the same pieces run
// beside it; the writer's stop criteria ask the file system for its free space about once
// per 64 KB, not per message). Close (target: under 2 s) and recovery (target: under 5 s) of
// 3600 s of those nine streams plus the bands' AQ streams, beside a plain sequential write
// and fsync of the file's bytes.

#include "recording/RecordController.h"
#include "recording/RecordingRecovery.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"

#include <Sarn/Sarn.h>
#include <Sarn/TextConversion.h>

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t FFT_POINTS = 1024;
constexpr int BANDS = 3;
constexpr int FFT_TYPES = 3;
constexpr int RECORDED_SECONDS = 3600;
constexpr int AQ_INTERVAL_SECONDS = 20;

// A header without a sensor: every record at its defaults.
class BenchSource final : public kestor::RecordingSource {
public:
    Sarn* protocolSession() override { return nullptr; }
    bool isMaster() override { return true; }
    std::vector<::MonitoredBand*> monitoredBands() override { return {}; }
    kestor::time32 sessionStartTime() override { return 1700000000; }
    kestor::StatusCallback* statusForwarder() override { return nullptr; }
};

class BenchStream final : public kestor::ServerStream {
public:
    BenchStream(int type, std::uint32_t key) : type_(type), key_(key) {}
    int requestType() override { return type_; }
    std::uint32_t streamKey() override { return key_; }
    void save(std::FILE* file) override {
        const std::vector<std::uint8_t> state(4096, 0x5A);
        std::fwrite(state.data(), 1, state.size(), file);
    }
    void addListener(NotificationCallback* listener) override {
        std::lock_guard guard(mutex_);
        listeners_.addBack(listener);
    }
    void removeListener(NotificationCallback* listener) override {
        std::lock_guard guard(mutex_);
        listeners_.remove(listener);
    }
    void deliver(StreamMsg* message) {
        std::lock_guard guard(mutex_);
        kestor::notifyListeners(listeners_, 0, reinterpret_cast<std::uintptr_t>(message));
    }

private:
    int type_;
    std::uint32_t key_;
    std::mutex mutex_;
    kestor::ListenerList listeners_;
};

class Folder {
public:
    Folder() {
        path_ = fs::temp_directory_path() / ("bench-kestor-recording-" + std::to_string(::getpid()));
        fs::create_directories(path_);
        std::ofstream(path_ / "settings.xml") << "<settings/>";
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::u16string u16(const std::string& name) const { return sarn::detail::toU16((path_ / name).string()); }

private:
    fs::path path_;
};

std::unique_ptr<kestor::RecordController> recorder(const Folder& folder, const std::string& name) {
    auto writer = std::make_unique<kestor::RecordController>(std::make_unique<BenchSource>(), folder.u16(name).c_str(),
                                                             0, 0, folder.u16("settings.xml").c_str(), 0, nullptr);
    writer->writeHeader(1700000000);
    return writer;
}

HwFftData fftMessage(std::int32_t time) {
    HwFftData message(nullptr, time, sarn::HWFFT_SUBTYPE_1);
    message.count = FFT_POINTS;
    message.data.assign(FFT_POINTS, 0x42);
    return message;
}

// One second of the sensor at ten times its rate, through the writers.
void AppendThroughput(benchmark::State& state) {
    Folder folder;
    auto writer = recorder(folder, "append.qrd");
    std::vector<std::unique_ptr<BenchStream>> streams;
    for (int i = 0; i < BANDS * FFT_TYPES; ++i) {
        streams.push_back(std::make_unique<BenchStream>(sarn::HW_FFT, 0x100u * static_cast<std::uint32_t>(i) + 2));
        writer->addStream(streams.back().get());
    }
    writer->arm();
    HwFftData message = fftMessage(1700000001);
    const std::uint64_t before = writer->totalLength();
    std::int64_t messages = 0;
    for (auto _ : state) {
        for (int tenth = 0; tenth < 10; ++tenth)
            for (auto& stream : streams)
                stream->deliver(&message);
        messages += 10 * static_cast<std::int64_t>(streams.size());
    }
    // Accounted bytes leave out each message's time word.
    state.SetBytesProcessed(static_cast<std::int64_t>(writer->totalLength() - before) + 4 * messages);
    writer->close(1700000002);
}
BENCHMARK(AppendThroughput)->Unit(benchmark::kMillisecond);

// Baseline: the same bytes in the same pieces with plain write calls.
void PlainSequentialWrite(benchmark::State& state) {
    Folder folder;
    const int fd = ::open((folder.path() / "plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::vector<std::uint8_t> piece(8 + 12 + FFT_POINTS, 0x42);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10 * BANDS * FFT_TYPES; ++i)
            benchmark::DoNotOptimize(::write(fd, piece.data(), piece.size()));
        bytes += 10 * BANDS * FFT_TYPES * static_cast<std::int64_t>(piece.size());
    }
    state.SetBytesProcessed(bytes);
    ::close(fd);
}
BENCHMARK(PlainSequentialWrite)->Unit(benchmark::kMillisecond);

// An hour of three bands: nine FFT streams with a message a second, three AQ streams with a
// message every 20 s. Returns the recorder, still open.
std::unique_ptr<kestor::RecordController> recordAnHour(const Folder& folder, const std::string& name,
                                                       std::vector<std::unique_ptr<BenchStream>>& streams) {
    auto writer = recorder(folder, name);
    streams.clear();
    for (int band = 0; band < BANDS; ++band) {
        for (int type = 0; type < FFT_TYPES; ++type)
            streams.push_back(std::make_unique<BenchStream>(
                sarn::HW_FFT, static_cast<std::uint32_t>(2 | (band << 8) | (type << 16))));
        streams.push_back(std::make_unique<BenchStream>(sarn::AQ, static_cast<std::uint32_t>(5 | (band << 8))));
    }
    for (auto& stream : streams)
        writer->addStream(stream.get());
    writer->arm();
    HwFftData fft = fftMessage(0);
    SmcAqData aq;
    aq.count = 11;
    aq.channels.resize(11);
    for (int second = 0; second < RECORDED_SECONDS; ++second) {
        fft.timestamp = 1700000000 + second;
        aq.timestamp = fft.timestamp;
        for (auto& stream : streams)
            if (stream->requestType() == sarn::HW_FFT)
                stream->deliver(&fft);
            else if (second % AQ_INTERVAL_SECONDS == 0)
                stream->deliver(&aq);
    }
    return writer;
}

void CloseOfAnHour(benchmark::State& state) {
    Folder folder;
    std::uint64_t size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<BenchStream>> streams;
        auto writer = recordAnHour(folder, "hour.qrd", streams);
        state.ResumeTiming();
        writer->close(1700000000 + RECORDED_SECONDS);
        state.PauseTiming();
        size = fs::file_size(folder.path() / "hour.qrd");
        writer.reset();
        fs::remove(folder.path() / "hour.qrd");
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(size) / 1048576.0;
}
BENCHMARK(CloseOfAnHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void RecoveryOfAnHour(benchmark::State& state) {
    Folder folder;
    std::uint64_t size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The writer ends as a killed one would: its process goes without close.
        const pid_t child = ::fork();
        if (child == 0) {
            std::vector<std::unique_ptr<BenchStream>> streams;
            auto writer = recordAnHour(folder, "killed.qrd", streams);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        state.ResumeTiming();
        if (kestor::recoverRecording(folder.u16("killed.qrd")) != kestor::RecoveryResult::RECOVERED)
            state.SkipWithError("not recovered");
        state.PauseTiming();
        size = fs::file_size(folder.path() / "killed.qrd");
        fs::remove(folder.path() / "killed.qrd");
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(size) / 1048576.0;
}
BENCHMARK(RecoveryOfAnHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the hour's bytes written sequentially in 1 MB pieces and synced.
void PlainWriteAndSyncOfAnHour(benchmark::State& state) {
    const std::uint64_t bytes =
        std::uint64_t{RECORDED_SECONDS} * BANDS * FFT_TYPES * (8 + 12 + FFT_POINTS);
    Folder folder;
    const std::vector<std::uint8_t> piece(1 << 20, 0x42);
    for (auto _ : state) {
        const int fd = ::open((folder.path() / "plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        for (std::uint64_t done = 0; done < bytes; done += piece.size())
            benchmark::DoNotOptimize(::write(fd, piece.data(), std::min<std::uint64_t>(piece.size(), bytes - done)));
        ::fsync(fd);
        ::close(fd);
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1048576.0;
}
BENCHMARK(PlainWriteAndSyncOfAnHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// A close or a recovery of the hour, judged against its fixed limit, beside the plain write and
// sync of the same bytes.
void PrintLimitVerdict(const RatioReporter& reporter, const std::string& name, double limitSeconds,
                       const std::string& limitName)
{
    PrintBudgetVerdict(reporter, name, "PlainWriteAndSyncOfAnHour/iterations:3", limitSeconds, limitName, 1.0);
}

// Targets as stated above: appending at least 50 MB/s and at least half the plain write's rate,
// the close of the hour under 2 s and its recovery under 5 s.
void PrintVerdicts(const RatioReporter& reporter)
{
    const std::string append = "AppendThroughput";
    const std::string plain = "PlainSequentialWrite";
    MeasuredFigure rate;
    rate.name = append + " bytes_per_second";
    rate.value = reporter.Counter(append, "bytes_per_second");
    rate.baseline = plain + " bytes_per_second";
    rate.baselineValue = reporter.Counter(plain, "bytes_per_second");
    rate.unit = FigureUnit::PerSecond;
    rate.bound = Bound::AtLeast;
    rate.target = 0.5;
    PrintVerdict(rate);
    rate.budget = 50e6;
    rate.budgetName = "50 MB/s";
    rate.target = 1.0;
    PrintVerdict(rate);
    PrintLimitVerdict(reporter, "CloseOfAnHour/iterations:3", 2.0, "the 2 s limit");
    PrintLimitVerdict(reporter, "RecoveryOfAnHour/iterations:3", 5.0, "the 5 s limit");
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
