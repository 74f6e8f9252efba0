// A settings file's channel ids freed of repeats: 140,000 ids, every one twice, in one pass.
// Baselines in the same run: the same ids only appended (the pass's floor), and the search per
// id of AddUnique on a tenth of them (the way the file was read before; it grows with the square).
// Then start-up's part of it: the settings group read from a file whose custom plan lists the
// 140,000 ids, with the trace log on, beside parsing that file alone.

#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCChannelizationID.h"
#include "bbc/BBCSettings.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"

#include "bench/ScratchFolder.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <QByteArray>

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

// A settings file as a user's large custom plan leaves it: one plan listing the ids.
QByteArray SettingsWithPlan(const std::vector<BBCChannelizationID>& ids)
{
    QByteArray xml = "<LocalSettings><ChannelSettings><WIFI><CustomChannelPlans><Plan><PlanID>" +
                     ids.front().GetString().toUtf8() + "</PlanID><ChannelIDs>";
    for (const BBCChannelizationID& id : ids)
        xml += "<ID>" + id.GetString().toUtf8() + "</ID>";
    return xml + "</ChannelIDs></Plan></CustomChannelPlans></WIFI></ChannelSettings></LocalSettings>";
}

void ReadPlanWithTraceLog(benchmark::State& state)
{
    const QByteArray xml = SettingsWithPlan(Ids(kIds));
    ScratchFolder folder;
    BTraceLogSingleton::GetInstance(folder.Path() / "logs");
    for (auto _ : state) {
        BXmlDocument document;
        BBCSettings settings;
        benchmark::DoNotOptimize(settings.Read(document.LoadFromMemory(xml, QStringLiteral("LocalSettings.xml"))));
    }
    BTraceLogSingleton::ReleaseInstance();
}
BENCHMARK(ReadPlanWithTraceLog)->Unit(benchmark::kMillisecond)->UseRealTime();

void ParseOnlyBaseline(benchmark::State& state)
{
    const QByteArray xml = SettingsWithPlan(Ids(kIds));
    for (auto _ : state) {
        BXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFromMemory(xml, QStringLiteral("LocalSettings.xml")));
    }
}
BENCHMARK(ParseOnlyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// No stated goal for the pass: one sort-and-sweep may cost three appends. Start-up with such a
// plan must take under 5 s, about 1 s of which goes to the rest of it: reading the plan may take
// half of the 5 s.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "RemoveDuplicates", "AppendOnlyBaseline", 3.0);
    PrintBudgetVerdict(reporter, "ReadPlanWithTraceLog/real_time", "ParseOnlyBaseline/real_time", 5.0,
                       "the 5 s start-up", 0.5);
}

}  // namespace

int main(int argc, char** argv)
{
    xercesc::XMLPlatformUtils::Initialize();
    const int status = RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
    xercesc::XMLPlatformUtils::Terminate();
    return status;
}
