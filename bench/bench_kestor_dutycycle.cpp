// The duty-cycle windows: memory of a monitoring day and the cost of one AQ message.
//
// Memory: the heap bytes of the request windows after 4 hours of points at the default 20 s
// for three bands of 30 channels each, and of their aggregates after 24 hours, per point,
// beside the same points kept the way a list of heap objects would keep them. Time: one AQ
// message of 90 channels added to full windows, beside copying the message itself.

#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"

#include "tests/kestor-support/FakeSession.h"

#include <Sarn/Sarn.h>

#include "bench/HeapBytes.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <list>
#include <malloc.h>
#include <memory>
#include <new>
#include <vector>

using heapbytes::liveBytes;

namespace {

using kestor::SmcAqAggregates;
using kestor::SmcAqRequestImpl;

constexpr int BANDS = 3;
constexpr int CHANNELS_PER_BAND = 30;
constexpr int INTERVAL = 20;
constexpr kestor::time32 START = 1'700'000'000;

class NullStream : public SarnStream {
public:
    bool close() override {
        delete this;
        return true;
    }
};

class OpenBand : public ::MonitoredBand {
public:
    SarnStream* createStream(SarnStreamRequest*) override { return new NullStream; }
};

std::vector<Channel> channelsOfBand(int band) {
    std::vector<Channel> channels;
    for (int i = 1; i <= CHANNELS_PER_BAND; ++i) {
        const int id = band * CHANNELS_PER_BAND + i;
        channels.emplace_back(id, id, 2400000000LL + id * 5000000LL, 2420000000LL + id * 5000000LL, u"");
    }
    return channels;
}

SmcAqData messageFor(const std::vector<Channel>& channels, kestor::time32 time) {
    SmcAqData message;
    message.timestamp = time;
    message.bandValue[0].asFloat = 40.5f;
    message.bandValue[2].asFloat = 41.0f;
    for (const Channel& channel : channels) {
        AqChannelEntry entry;
        entry.id = static_cast<std::uint32_t>(channel.id);
        entry.values[0].asFloat = static_cast<float>(channel.id % 100);
        entry.values[2].asFloat = 12.5f;
        message.channels.push_back(entry);
    }
    return message;
}

struct Day {
    kestortest::FakeSession session;
    OpenBand band;
    std::vector<std::vector<Channel>> channels;
    std::vector<std::unique_ptr<SmcAqRequestImpl>> requests;
    std::vector<std::unique_ptr<SmcAqAggregates>> aggregates;

    Day() {
        session.now = START;
        for (int b = 0; b < BANDS; ++b) {
            channels.push_back(channelsOfBand(b));
            requests.push_back(std::make_unique<SmcAqRequestImpl>(&session, -b, &band, channels.back(), INTERVAL,
                                                                  nullptr));
            aggregates.push_back(std::make_unique<SmcAqAggregates>(&session, -b, requests.back().get()));
        }
    }

    // Feeds every band from the clock's time up to `until`, aggregating every 900 s.
    void feedUntil(kestor::time32 until, bool aggregate) {
        for (kestor::time32 t = session.now + INTERVAL; t <= until; t += INTERVAL) {
            session.now = t;
            for (int b = 0; b < BANDS; ++b) {
                SmcAqData message = messageFor(channels[static_cast<std::size_t>(b)], t);
                requests[static_cast<std::size_t>(b)]->writeStreamMsg(&message);
                if (aggregate && (t - START) % 900 == 0)
                    aggregates[static_cast<std::size_t>(b)]->appendAggregates();
            }
        }
    }

    std::int64_t requestPoints() {
        std::int64_t n = 0;
        for (auto& request : requests)
            for (int id : request->channelIds())
                n += request->channelPointCount(id);
        for (auto& request : requests)
            n += request->channelPointCount(0);
        return n;
    }

    std::int64_t aggregatePoints() {
        std::int64_t n = 0;
        for (auto& a : aggregates) {
            n += a->channelPointCount(0);
            for (int id : a->channelIds())
                n += a->channelPointCount(id);
        }
        return n;
    }
};

// The same number of points as separately allocated objects in a list.
template <typename Record>
double listBytesPerPoint(std::int64_t points) {
    const std::int64_t before = liveBytes;
    {
        std::list<std::unique_ptr<Record>> list;
        for (std::int64_t i = 0; i < points; ++i)
            list.push_back(std::make_unique<Record>());
        const std::int64_t bytes = liveBytes - before;
        return static_cast<double>(bytes) / static_cast<double>(points);
    }
}

struct ThreeRecords {
    SmcAqStats records[3];
};

void RequestWindowsAfterFourHours(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Day day;
        const std::int64_t before = liveBytes;
        state.ResumeTiming();
        day.feedUntil(START + 4 * 3600, false);
        state.PauseTiming();
        const std::int64_t points = day.requestPoints();
        state.counters["points"] = static_cast<double>(points);
        state.counters["bytes_per_point"] = static_cast<double>(liveBytes - before) / static_cast<double>(points);
        state.counters["baseline_list_bytes_per_point"] = listBytesPerPoint<SmcAqStats>(points);
        state.ResumeTiming();
    }
}
BENCHMARK(RequestWindowsAfterFourHours)->Iterations(1)->Unit(benchmark::kMillisecond);

void AggregatesAfterADay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Day day;
        day.feedUntil(START + 86400, true);
        const std::int64_t points = day.aggregatePoints();
        // What the aggregates free beyond what empty ones hold is what their points cost.
        const std::int64_t full = liveBytes;
        day.aggregates.clear();
        const std::int64_t freed = full - liveBytes;
        const std::int64_t beforeEmpty = liveBytes;
        for (int b = 0; b < BANDS; ++b)
            day.aggregates.push_back(
                std::make_unique<SmcAqAggregates>(&day.session, -b, day.requests[static_cast<std::size_t>(b)].get()));
        const std::int64_t empty = liveBytes - beforeEmpty;
        state.counters["aggregates"] = static_cast<double>(points);
        state.counters["bytes_per_aggregate"] = static_cast<double>(freed - empty) / static_cast<double>(points);
        state.counters["baseline_list_bytes_per_aggregate"] = listBytesPerPoint<ThreeRecords>(points);
        state.ResumeTiming();
    }
}
BENCHMARK(AggregatesAfterADay)->Iterations(1)->Unit(benchmark::kMillisecond);

// One message of 90 channels into full 4-hour windows (each add also trims one point).
void AddMessageOf90Channels(benchmark::State& state) {
    kestortest::FakeSession session;
    session.now = START;
    OpenBand band;
    std::vector<Channel> channels;
    for (int b = 0; b < BANDS; ++b)
        for (const Channel& c : channelsOfBand(b))
            channels.push_back(c);
    SmcAqRequestImpl request(&session, 0, &band, channels, INTERVAL, nullptr);
    kestor::time32 t = START;
    for (int i = 0; i < 14400 / INTERVAL; ++i) {
        t += INTERVAL;
        session.now = t;
        SmcAqData message = messageFor(channels, t);
        request.writeStreamMsg(&message);
    }
    SmcAqData message = messageFor(channels, t);
    for (auto _ : state) {
        t += INTERVAL;
        session.now = t;
        message.timestamp = t;
        benchmark::DoNotOptimize(request.writeStreamMsg(&message));
    }
}
BENCHMARK(AddMessageOf90Channels)->Unit(benchmark::kMicrosecond);

// Baseline: copying the same message (its 90 channel entries) once.
void CopyMessageOf90Channels(benchmark::State& state) {
    std::vector<Channel> channels;
    for (int b = 0; b < BANDS; ++b)
        for (const Channel& c : channelsOfBand(b))
            channels.push_back(c);
    const SmcAqData message = messageFor(channels, START);
    for (auto _ : state) {
        SmcAqData copy = message;
        benchmark::DoNotOptimize(copy.channels.data());
    }
}
BENCHMARK(CopyMessageOf90Channels)->Unit(benchmark::kMicrosecond);

// Targets as stated above: the windows and the aggregates in no more memory per point than the
// same points as a list of heap objects. The time per message has no stated goal: set here, the
// add (which also trims one point of each of the 90 windows) within ten copies of the message.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintCounterVerdict(reporter, "RequestWindowsAfterFourHours/iterations:1", "bytes_per_point",
                        "baseline_list_bytes_per_point", 1.0, FigureUnit::Bytes);
    PrintCounterVerdict(reporter, "AggregatesAfterADay/iterations:1", "bytes_per_aggregate",
                        "baseline_list_bytes_per_aggregate", 1.0, FigureUnit::Bytes);
    PrintTimeVerdict(reporter, "AddMessageOf90Channels", "CopyMessageOf90Channels", 10.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
