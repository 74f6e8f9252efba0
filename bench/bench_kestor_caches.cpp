// The channel and device caches: the cost of one 802.11 event's channel-summary update as
// retired networks pile up in the request's table, and the memory of a day of device tallies.
//
// Time: one BSS update through the real 802.11 request with 20 active networks and 20 or 2000
// retired ones (target: 2000 within 20 % of 20). Memory: the heap bytes of the device
// statistics cache after 24 hours of 15-s tallies for 40 ids with 3 categories and a total
// each, per point, beside the same points kept as a list of heap objects.

#include "caches/ChannelSummaryCache.h"
#include "caches/DeviceStatsCache.h"
#include "events/Wifi802RequestImpl.h"

#include "tests/kestor-events/EventFakes.h"
#include "tests/kestor-support/FakeSession.h"

#include "bench/HeapBytes.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <list>
#include <malloc.h>
#include <new>

using heapbytes::liveBytes;

namespace {

Wifi802EventData bssEvent(std::uint32_t kind, int index) {
    Wifi802EventData e;
    e.kind = kind;
    e.macValid = 1;
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x6B, static_cast<std::uint8_t>(index >> 16),
                                 static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    std::memcpy(e.mac, mac, 6);
    e.channelId = static_cast<std::uint32_t>(1 + index % 11);
    e.channelMHz = 2412 + 5 * (e.channelId - 1);
    e.rssi = -60.0f;
    return e;
}

// A session whose BSS buffer is the real request's.
class WifiSession : public kestortest::FakeSession {
public:
    BssBuffer* openBssBuffer(NotificationCallback* callback) override {
        return new kestor::BssBufferImpl(request, callback);
    }
    kestor::Wifi802RequestImpl* request = nullptr;
};

void ChannelSummaryUpdate(benchmark::State& state) {
    const int retired = static_cast<int>(state.range(0));
    eventstest::FakeLinks links;
    links.addWifiChannels();
    eventstest::FakeSarn sarn;
    auto* request = new kestor::Wifi802RequestImpl(links, &sarn, nullptr, {});
    for (int i = 0; i < retired; ++i) {
        Wifi802EventData up = bssEvent(kestor::Wifi802RequestImpl::KIND_UP, 1000 + i);
        request->writeStreamMsg(&up);
        Wifi802EventData down = bssEvent(kestor::Wifi802RequestImpl::KIND_DOWN, 1000 + i);
        request->writeStreamMsg(&down);
    }
    for (int i = 0; i < 20; ++i) {
        Wifi802EventData up = bssEvent(kestor::Wifi802RequestImpl::KIND_UP, i);
        request->writeStreamMsg(&up);
    }
    WifiSession session;
    session.request = request;
    kestor::ChannelSummaryCache::SmcBufferMap smc;
    auto* cache = new kestor::ChannelSummaryCache(&smc, &session);
    Wifi802EventData update = bssEvent(kestor::Wifi802RequestImpl::KIND_UPDATE, 3);
    for (auto _ : state)
        request->writeStreamMsg(&update);
    state.counters["entries"] = cache->size();
    cache->close();
    delete request;
}
BENCHMARK(ChannelSummaryUpdate)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

template <typename Point>
double listBytesPerPoint(std::size_t points) {
    const std::int64_t before = liveBytes;
    {
        std::list<Point*> list;
        for (std::size_t i = 0; i < points; ++i)
            list.push_back(new Point());
        const double bytes = static_cast<double>(liveBytes - before) / static_cast<double>(points);
        for (Point* p : list)
            delete p;
        return bytes;
    }
}

void DeviceStatsDay(benchmark::State& state) {
    constexpr int START = 1700000000;
    constexpr int RUNS = 86400 / 15;
    for (auto _ : state) {
        kestortest::FakeSession session;
        session.now = START;
        const std::int64_t before = liveBytes;
        auto* cache = new kestor::DeviceStatsCache(&session, kestor::DeviceStatsCache::DAY_SECONDS);
        for (int run = 0; run < RUNS; ++run) {
            const int t = START + run * 15;
            session.now = t;
            // Two posts a run, as the BSS and interferer tallies make them.
            for (int post = 0; post < 2; ++post) {
                kestor::TallyMap tally;
                for (int id = 1; id <= 40; ++id) {
                    if (post == 1)
                        for (int category : {-6, -7, 1})
                            tally.add(t, id, category, 1);
                    tally.add(t, id, kestor::ALL_CATEGORIES, 2);
                }
                cache->addTally(tally);
            }
        }
        const std::size_t points = cache->pointCount();
        state.counters["points"] = static_cast<double>(points);
        state.counters["bytes_per_point"] = static_cast<double>(liveBytes - before) / static_cast<double>(points);
        state.counters["baseline_list_bytes_per_point"] = listBytesPerPoint<kestor::DeviceStatsImpl>(points);
        delete cache;
    }
}
BENCHMARK(DeviceStatsDay)->Iterations(1)->Unit(benchmark::kMillisecond);

// Targets as stated above: with 2000 retired networks an update within 20 % of one with 20; a
// day of device tallies in no more memory per point than the same points as a list of objects.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "ChannelSummaryUpdate/2000", "ChannelSummaryUpdate/20", 1.2);
    PrintCounterVerdict(reporter, "DeviceStatsDay/iterations:1", "bytes_per_point", "baseline_list_bytes_per_point", 1.0,
                        FigureUnit::Bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
