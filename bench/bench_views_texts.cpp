// What the plots' hover over a channel costs: the devices-on-a-channel text from the devices
// view's buffers, with 5,000 current and 500 history interferers (the history's limit) and 1,000
// networks. An uncached text against the band's 1000 ms update (target 0.02 of it), a cached one
// against an uncached one (target 1/1000), and, as the baseline of the same run, copying the same
// records once with memcpy.
//
// The text runs over the test areas' band/channel manager on the fake session and their fake
// device buffers.

#include "bbc/BBCChannel.h"
#include "common/DeviceRecordBuilders.h"
#include "common/FakeDeviceBuffers.h"
#include "common/ProgramBbcManager.h"
#include "texts/ChannelDevicesText.h"

#include "bench/TargetVerdict.h"
#include "bench/XercesWorldRun.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kBandUpdateSeconds = 1.0;
constexpr int kCurrentInterferers = 5000;
constexpr int kHistoryInterferers = 500;
constexpr int kNetworks = 1000;
constexpr std::int64_t kNow = 1'700'000'000;

class BufferSource : public ChannelDeviceSource {
public:
    InterfererBuffer* Interferers() override { return &interferers; }
    BssBuffer* Networks() override { return &networks; }

    testcommon::FakeInterfererBuffer interferers;
    testcommon::FakeBssBuffer networks;
};

// Devices spread over the monitored 2.4 GHz channels, about one in eleven on each.
struct DeviceWorld {
    DeviceWorld()
    {
        for (const BBCChannel* channel : bbc.Manager().GetMonitoredChannels()) {
            std::int32_t id = 0;
            if (channel->GetRFRange().GetStartFreq() < 3'000'000'000 && channel->GetRuntimeId(id))
                channelIds.push_back(static_cast<std::uint32_t>(id));
        }
        target = bbc.Manager().GetChannelByRuntimeId(static_cast<std::uint16_t>(channelIds[5]))->GetId();
        const auto channelAt = [this](int i) { return channelIds[static_cast<std::size_t>(i) % channelIds.size()]; };
        for (int i = 0; i < kCurrentInterferers + kHistoryInterferers; ++i) {
            Interferer record = testcommon::MakeInterferer(static_cast<std::uint64_t>(i + 1), {channelAt(i), channelAt(i + 1)});
            record.level16 = static_cast<float>(i % 97);
            record.transmitters[0].power = -40.0f - static_cast<float>(i % 53);
            (i < kCurrentInterferers ? source.interferers.ownRecords : source.interferers.history).push_back(record);
        }
        for (int i = 0; i < kNetworks; ++i) {
            Bss record = testcommon::MakeBss("network-" + std::to_string(i), static_cast<std::uint8_t>(i), {channelAt(i)});
            record.rssi = -30.0f - static_cast<float>(i % 61);
            source.networks.ownRecords.push_back(record);
        }
    }

    testcommon::ProgramBbcManager bbc;
    std::vector<std::uint32_t> channelIds;
    BBCChannelizationID target;
    BufferSource source;
};

DeviceWorld* g_world = nullptr;

void BM_CopyRecordsWithMemcpy(benchmark::State& state)
{
    const BufferSource& source = g_world->source;
    std::vector<Interferer> interferers(source.interferers.ownRecords.size() + source.interferers.history.size());
    std::vector<Bss> networks(source.networks.ownRecords.size());
    for (auto _ : state) {
        // The records' bytes as a plain block, the cheapest copy there is (their vtable pointers too).
        std::memcpy(static_cast<void*>(interferers.data()), static_cast<const void*>(source.interferers.ownRecords.data()),
                    source.interferers.ownRecords.size() * sizeof(Interferer));
        std::memcpy(static_cast<void*>(interferers.data() + source.interferers.ownRecords.size()),
                    static_cast<const void*>(source.interferers.history.data()),
                    source.interferers.history.size() * sizeof(Interferer));
        std::memcpy(static_cast<void*>(networks.data()), static_cast<const void*>(source.networks.ownRecords.data()),
                    networks.size() * sizeof(Bss));
        benchmark::DoNotOptimize(interferers.data());
        benchmark::DoNotOptimize(networks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyRecordsWithMemcpy)->Unit(benchmark::kMicrosecond);

void BM_UncachedChannelDevicesText(benchmark::State& state)
{
    std::int64_t dataTime = kNow;
    ChannelDevicesText text(g_world->source, [&dataTime] { return dataTime; });
    const DeviceTextSources sources{&g_world->bbc.session, &g_world->bbc.Manager()};
    for (auto _ : state) {
        ++dataTime;  // a new second: the cache misses
        benchmark::DoNotOptimize(text.Text(g_world->target, 0, ChannelDevicesText::ByPower, sources));
    }
}
BENCHMARK(BM_UncachedChannelDevicesText)->Unit(benchmark::kMillisecond);

void BM_CachedChannelDevicesText(benchmark::State& state)
{
    ChannelDevicesText text(g_world->source, [] { return kNow; });
    const DeviceTextSources sources{&g_world->bbc.session, &g_world->bbc.Manager()};
    text.Text(g_world->target, 0, ChannelDevicesText::ByPower, sources);
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Text(g_world->target, 0, ChannelDevicesText::ByPower, sources));
}
BENCHMARK(BM_CachedChannelDevicesText)->Unit(benchmark::kNanosecond);

// Targets as stated above: an uncached text at most 0.02 of the band update, a cached one at
// most 1/1000 of an uncached one.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n");
    PrintBudgetVerdict(reporter, "BM_UncachedChannelDevicesText", "BM_CopyRecordsWithMemcpy", kBandUpdateSeconds,
                       "the 1000 ms band update", 0.02);
    PrintTimeVerdict(reporter, "BM_CachedChannelDevicesText", "BM_UncachedChannelDevicesText", 0.001);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication application(argc, argv);
    RatioReporter reporter;
    RunBenchmarksInWorld(g_world, reporter);
    benchmark::Shutdown();
    PrintRatios(reporter);
    return 0;
}
