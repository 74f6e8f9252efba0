// The pre-record buffer's cost on the protocol delivery thread: each live FFT message of the
// 5 GHz band (4480 points) is copied deeply and appended to its stream's list, beside a plain
// copy of the same bytes into a list of byte vectors. The lists are trimmed as the snapshot
// turns would, so both keep about the same number of messages.

#include "fifo/StreamData.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"

#include <Sarn/StreamMsg.h>

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <vector>

namespace {

constexpr std::uint32_t FFT_POINTS = 4480;
constexpr int KEPT_MESSAGES = 1000;

class BenchStream final : public kestor::ServerStream {
public:
    int requestType() override { return sarn::HW_FFT; }
    std::uint32_t streamKey() override { return 0x0102; }
    void addListener(NotificationCallback* listener) override { listeners_.addBack(listener); }
    void removeListener(NotificationCallback* listener) override { listeners_.remove(listener); }
    void deliver(StreamMsg* message) {
        kestor::notifyListeners(listeners_, 0, reinterpret_cast<std::uintptr_t>(message));
    }

private:
    kestor::ListenerList listeners_;
};

HwFftData fftMessage() {
    HwFftData message(nullptr, 0, sarn::HWFFT_SUBTYPE_1);
    message.count = FFT_POINTS;
    message.data.assign(FFT_POINTS, 0x42);
    return message;
}

void BM_BufferLiveFftMessage(benchmark::State& state) {
    BenchStream live;
    kestor::FifoController::StreamData buffer(&live);
    HwFftData message = fftMessage();
    for (auto _ : state) {
        ++message.timestamp;
        live.deliver(&message);
        if (message.timestamp % KEPT_MESSAGES == 0)
            buffer.trim(message.timestamp - KEPT_MESSAGES);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FFT_POINTS);
}
BENCHMARK(BM_BufferLiveFftMessage);

void BM_BaselinePlainCopy(benchmark::State& state) {
    const HwFftData message = fftMessage();
    std::list<std::vector<std::uint8_t>> kept;
    std::int64_t n = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> copy(message.data.size());
        std::memcpy(copy.data(), message.data.data(), copy.size());
        kept.push_back(std::move(copy));
        if (++n % KEPT_MESSAGES == 0)
            kept.clear();
        benchmark::DoNotOptimize(kept);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FFT_POINTS);
}
BENCHMARK(BM_BaselinePlainCopy);

// No stated goal: the target is set here. Buffering deep-copies the message and its record, so
// it may cost twice the plain copy of the bytes into a list.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "BM_BufferLiveFftMessage", "BM_BaselinePlainCopy", 2.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
