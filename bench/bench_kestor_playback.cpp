// Seeks in a one-hour recording of three bands: to the middle, on to the end and back to the
// start, each beside reading the same file once sequentially in the same run.
//
// The recording holds what the session records of the stand-in's three bands (534, 4480 and
// 555 points): three hardware FFT streams per band at one sweep per second, a duty-cycle
// stream per band every 20 s with eleven channels, 802.11 events twice a second and an
// interferer event every 30 s. Receivers copy what they are given, as the session's requests
// do. Baselines: the file's bytes read once in 1 MB chunks, and every message of the file
// decoded once in order (a play-back without the index and the FFT skip).
//
// Target: every seek under 50 ms, and no more than decoding the 1000 s before its target in
// order, which a seek does: it cannot be a small share of the sequential read.

#include "playback/PlaybackController.h"
#include "streams/ServerStream.h"

#include "tests/kestor-recording/RecorderFakes.h"
#include "tests/kestor-recording/RecordingBuilder.h"

#include <Sarn/Sarn.h>
#include <Sarn/TextConversion.h>

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using recordingfixture::Message;
using recordingfixture::payloadOf;
using recordingfixture::Section;

constexpr std::uint32_t START = 1700000000;
constexpr std::uint32_t SECONDS = 3600;
constexpr std::uint32_t BAND_POINTS[] = {534, 4480, 555};
constexpr std::uint32_t FFT_TYPES = 3;

std::uint32_t fftKey(std::uint32_t band, std::uint32_t type) { return 0x02 | band << 8 | type << 16; }
std::uint32_t aqKey(std::uint32_t band) { return 0x05 | band << 8; }
constexpr std::uint32_t INTERFERER_KEY = 0x06;
constexpr std::uint32_t WIFI_KEY = 0x07;

recordingfixture::RecordingLayout hourLayout() {
    recordingfixture::RecordingLayout layout = recordingfixture::sampleLayout(1, 18);
    layout.radioBands = {{2400000, 2500000}, {5150000, 5850000}, {902000, 928000}};
    layout.monitoredBands = {{2400000, 2483500}, {5150000, 5850000}, {902000, 928000}};
    layout.sessionStart = START;
    layout.recordStart = START;
    layout.stop = START + SECONDS;
    layout.sections.clear();
    for (std::uint32_t band = 0; band < 3; ++band) {
        for (std::uint32_t type = 0; type < FFT_TYPES; ++type) {
            Section fft{fftKey(band, type), {}, {}};
            for (std::uint32_t t = 1; t <= SECONDS; ++t) {
                HwFftData sweep;
                sweep.count = BAND_POINTS[band];
                sweep.data.assign(sweep.count, static_cast<std::uint8_t>(t));
                fft.messages.push_back({START + t, payloadOf(sweep)});
            }
            layout.sections.push_back(std::move(fft));
        }
        Section aq{aqKey(band), {}, {}};
        for (std::uint32_t t = 20; t <= SECONDS; t += 20) {
            SmcAqData data;
            data.count = 11;
            data.channels.resize(11);
            aq.messages.push_back({START + t, payloadOf(data)});
        }
        layout.sections.push_back(std::move(aq));
    }
    Section interferer{INTERFERER_KEY, {}, {}};
    for (std::uint32_t t = 30; t <= SECONDS; t += 30) {
        InterfererEventData event;
        event.event = (t / 30) % 2 == 1 ? InterfererEventData::EVENT_UP : InterfererEventData::EVENT_DOWN;
        event.deviceId = t;
        interferer.messages.push_back({START + t, payloadOf(event)});
    }
    layout.sections.push_back(std::move(interferer));
    Section wifi{WIFI_KEY, {}, {}};
    for (std::uint32_t t = 1; t <= SECONDS; ++t) {
        for (int i = 0; i < 2; ++i) {
            Wifi802EventData event;
            event.kind = 1;
            event.channelId = static_cast<std::uint32_t>(1 + i);
            wifi.messages.push_back({START + t, payloadOf(event)});
        }
    }
    layout.sections.push_back(std::move(wifi));
    return layout;
}

const fs::path& recordingPath() {
    static const fs::path path = [] {
        const fs::path p = fs::temp_directory_path() / ("bench-kestor-playback-" + std::to_string(::getpid()) + ".qrd");
        recordingfixture::writeFile(p, recordingfixture::buildRecording(hourLayout()).bytes);
        return p;
    }();
    return path;
}

// Keeps a copy of what it is given, as the session's requests do.
template <typename Request>
class CopyingReceiver : public Request, public kestor::ServerStream {
public:
    CopyingReceiver(std::uint32_t key, int type) : key_(key), type_(type) {}
    int requestType() override { return type_; }
    std::uint32_t streamKey() override { return key_; }
    bool writeStreamMsg(StreamMsg* message) override {
        if (auto* fft = dynamic_cast<HwFftData*>(message))
            kept_ = fft->data;
        ++delivered;
        return true;
    }
    std::size_t delivered = 0;

private:
    std::uint32_t key_;
    int type_;
    std::vector<std::uint8_t> kept_;
};

// A controller on the recording with a receiver for every recorded stream.
struct OpenedRecording {
    OpenedRecording() : controller(sarn::detail::toU16(recordingPath().string()).c_str(), nullptr, false) {
        bool master = false;
        controller.openSensor(&master, nullptr, nullptr, false);
        controller.pause();
        for (std::uint32_t band = 0; band < 3; ++band) {
            for (std::uint32_t type = 0; type < FFT_TYPES; ++type) {
                ffts.push_back(std::make_unique<CopyingReceiver<HardwareFftRequest>>(fftKey(band, type), sarn::HW_FFT));
                streams.push_back(controller.createStream(ffts.back().get(), controller.monitoredBands[band].get()));
            }
            aqs.push_back(std::make_unique<CopyingReceiver<SmcAqRequest>>(aqKey(band), sarn::AQ));
            streams.push_back(controller.createEventStream(aqs.back().get()));
        }
        streams.push_back(controller.createEventStream(&interferer));
        streams.push_back(controller.createEventStream(&wifi));
    }
    ~OpenedRecording() {
        for (SarnStream* stream : streams)
            if (stream != nullptr)
                stream->close();
    }

    kestor::PlaybackController controller;
    std::vector<std::unique_ptr<CopyingReceiver<HardwareFftRequest>>> ffts;
    std::vector<std::unique_ptr<CopyingReceiver<SmcAqRequest>>> aqs;
    CopyingReceiver<InterfererRequest> interferer{INTERFERER_KEY, sarn::INTERFERER};
    CopyingReceiver<Wifi802Request> wifi{WIFI_KEY, sarn::WIFI802_EVENT};
    std::vector<SarnStream*> streams;
};

void SequentialRead(benchmark::State& state) {
    std::vector<char> chunk(1 << 20);
    std::uint64_t total = 0;
    const fs::path& path = recordingPath();  // made before the clock runs
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (ssize_t got; (got = ::read(fd, chunk.data(), chunk.size())) > 0;)
            total += static_cast<std::uint64_t>(got);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(recordingPath())) / 1e6;
}
BENCHMARK(SequentialRead)->Unit(benchmark::kMillisecond);

// Every message decoded once in order: each stream read from its first message to its last.
void DecodeEveryMessage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto opened = std::make_unique<OpenedRecording>();
            state.ResumeTiming();
            // Forward by one step per second, so that no FFT message lags.
            for (std::uint32_t t = 0; t < SECONDS; t += 1000)
                opened->controller.seek(static_cast<std::int32_t>(std::min(t + 1000, SECONDS)));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(DecodeEveryMessage)->Unit(benchmark::kMillisecond)->Iterations(2);

// A seek from `from` to `to` seconds after the start; the FFT messages it delivered.
void timeSeek(benchmark::State& state, std::int32_t from, std::int32_t to) {
    OpenedRecording opened;
    std::size_t delivered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        opened.controller.seek(0);
        if (from != 0)
            opened.controller.seek(from);
        delivered = 0;
        for (const auto& fft : opened.ffts)
            delivered -= fft->delivered;
        state.ResumeTiming();
        opened.controller.seek(to);
        state.PauseTiming();
        for (const auto& fft : opened.ffts)
            delivered += fft->delivered;
        state.ResumeTiming();
    }
    state.counters["fft_msgs"] = static_cast<double>(delivered);
}

void SeekToMiddle(benchmark::State& state) { timeSeek(state, 0, SECONDS / 2); }
void SeekMiddleToEnd(benchmark::State& state) { timeSeek(state, SECONDS / 2, SECONDS); }
void SeekEndToStart(benchmark::State& state) { timeSeek(state, SECONDS, 0); }
// Each iteration first seeks to where it starts (untimed): a few iterations are enough.
BENCHMARK(SeekToMiddle)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SeekMiddleToEnd)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SeekEndToStart)->Unit(benchmark::kMillisecond)->Iterations(10);

// The file goes with the run.
struct RemoveRecording {
    ~RemoveRecording() {
        std::error_code ignored;
        fs::remove(fs::temp_directory_path() / ("bench-kestor-playback-" + std::to_string(::getpid()) + ".qrd"), ignored);
    }
} removeRecording;

// Each seek against the 50 ms limit beside the plain read, and against decoding the 1000 s
// share of the recording it decodes.
void PrintVerdicts(const RatioReporter& reporter)
{
    constexpr double kDecodedSeconds = 1000.0;
    for (const char* seek : {"SeekToMiddle/iterations:10", "SeekMiddleToEnd/iterations:10", "SeekEndToStart/iterations:10"}) {
        PrintBudgetVerdict(reporter, seek, "SequentialRead", 0.050, "the 50 ms limit", 1.0);
        MeasuredFigure share;
        share.name = seek;
        share.value = RunSeconds(reporter, seek);
        share.baseline = "DecodeEveryMessage/iterations:2";
        share.baselineValue = RunSeconds(reporter, share.baseline);
        share.target = kDecodedSeconds / SECONDS;
        PrintVerdict(share);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
