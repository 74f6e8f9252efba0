// A settings file's channel ids freed of repeats: 140,000 ids, every one twice, in one pass.
// Baselines in the same run: the same ids only appended (the pass's floor), and the search per
// id of AddUnique on a tenth of them (the way the file was read before; it grows with the square).

#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCChannelizationID.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kIds = 140000;

std::vector<BBCChannelizationID> Ids(std::uint32_t count)
{
    std::vector<BBCChannelizationID> ids;
    ids.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        BBCGuid value;
        value.data1 = i % (count / 2);
        value.data4[7] = static_cast<std::uint8_t>(value.data1);
        ids.push_back(BBCChannelizationID(value));
    }
    return ids;
}

void RemoveDuplicates(benchmark::State& state)
{
    const std::vector<BBCChannelizationID> ids = Ids(kIds);
    for (auto _ : state) {
        BBCChannelIDList list;
        for (const BBCChannelizationID& id : ids)
            list.Append(id);
        list.RemoveDuplicates();
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * kIds);
}
BENCHMARK(RemoveDuplicates)->Unit(benchmark::kMillisecond);

void AppendOnlyBaseline(benchmark::State& state)
{
    const std::vector<BBCChannelizationID> ids = Ids(kIds);
    for (auto _ : state) {
        BBCChannelIDList list;
        for (const BBCChannelizationID& id : ids)
            list.Append(id);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * kIds);
}
BENCHMARK(AppendOnlyBaseline)->Unit(benchmark::kMillisecond);

void AddUniqueTenthBaseline(benchmark::State& state)
{
    const std::vector<BBCChannelizationID> ids = Ids(kIds / 10);
    for (auto _ : state) {
        BBCChannelIDList list;
        for (const BBCChannelizationID& id : ids)
            list.AddUnique(id);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * (kIds / 10));
}
BENCHMARK(AddUniqueTenthBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
