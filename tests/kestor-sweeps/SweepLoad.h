#pragma once
// The delivery load of a monitoring session on the FFT requests: three streams on each of two
// bands fed with sweeps at a given rate while a reader copies out in a loop, as a graph
// window does. Shared by the load test and the benchmark.

#include "SweepFakes.h"

#include "sweeps/HardwareFftRequestImpl.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace sweeptest {

struct SweepLoad {
    unsigned points = 4480;
    int prefill = 1000;           // sweeps in each cache before the clock starts
    double sweepsPerSecond = 10;  // per stream; the sensor sends one a second
    std::chrono::milliseconds duration{1000};
    int readerSweeps = 1000;      // sweeps of the reader's destination
};

struct SweepLoadResult {
    std::uint64_t fed = 0;
    std::uint64_t dropped = 0;
    std::uint64_t copies = 0;
    std::uint64_t torn = 0;  // copied sweeps whose points were not all one value
};

// Every point of a fed sweep holds the same value, so a copy that mixes two sweeps shows.
inline SweepLoadResult runSweepLoad(const SweepLoad& load) {
    constexpr int BANDS = 2;
    const int types[] = {0, 1, 2};
    FakeBand bands[BANDS];
    std::vector<std::unique_ptr<kestor::HardwareFftRequestImpl>> requests;
    for (int b = 0; b < BANDS; ++b)
        for (int type : types)
            requests.push_back(std::make_unique<kestor::HardwareFftRequestImpl>(-b, &bands[b], nullptr, type));
    const auto feed = [&](kestor::HardwareFftRequestImpl& request, std::uint32_t sweep) {
        auto message = std::make_unique<HwFftData>(nullptr, static_cast<std::int32_t>(sweep), sarn::HWFFT_SUBTYPE_2);
        message->count = load.points;
        message->data.assign(load.points, static_cast<std::uint8_t>(sweep % 100));
        request.writeStreamMsg(message.get());
    };
    for (int i = 0; i < load.prefill; ++i)
        for (auto& request : requests)
            feed(*request, static_cast<std::uint32_t>(i));

    SweepLoadResult result;
    std::atomic<bool> running{true};
    std::thread reader([&] {
        FftSweepCache destination(2);
        for (int i = 0; i < load.readerSweeps; ++i)
            destination.addSweep(std::make_unique<FftSweep>(2, load.points));
        FftSweep last(2, load.points);
        const auto whole = [](const Sweep& sweep) {
            for (unsigned i = 1; i < sweep.getCount(); ++i)
                if (sweep.getPoint(i) != sweep.getPoint(0))
                    return false;
            return true;
        };
        std::size_t next = 0;
        while (running.load()) {
            kestor::HardwareFftRequestImpl& request = *requests[next++ % requests.size()];
            const int copied = request.cpySweeps(&destination, 0, static_cast<int>(load.points) - 1);
            for (int i = 0; i < copied; ++i)
                result.torn += whole(*destination.getSweep(i)) ? 0 : 1;
            request.cpyLastSweep(&last, 0, static_cast<int>(load.points) - 1);
            result.torn += whole(last) ? 0 : 1;
            ++result.copies;
        }
    });
    const auto interval = std::chrono::duration<double>(1.0 / load.sweepsPerSecond);
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t sweep = static_cast<std::uint32_t>(load.prefill);; ++sweep) {
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     interval * (sweep - static_cast<std::uint32_t>(load.prefill)));
        if (due - start >= load.duration)
            break;
        std::this_thread::sleep_until(due);
        for (auto& request : requests) {
            feed(*request, sweep);
            ++result.fed;
        }
    }
    running = false;
    reader.join();
    for (auto& request : requests) {
        result.dropped += request->droppedCount();
        request->closeStream();
    }
    return result;
}

}  // namespace sweeptest
