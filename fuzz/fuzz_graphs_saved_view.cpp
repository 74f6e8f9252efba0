// Arbitrary bytes as a saved spectrum view (a shared view file, the clipboard transfer file, a
// recording's view): the reader over every kind of the graph-type table, each loaded window's
// settings saved and read once more, its derived values, and every section as a channel set.
// The band/channel manager holds one band, so the band check runs.
//
// Seeds: the view files the graph settings tests write (build folder,
// fuzz/seeds/fuzz_graphs_saved_view/), copied into fuzz/seeds/fuzz_graphs_saved_view/.

#include "FuzzScratchFolder.h"
#include "RecyclingXercesMemory.h"
#include "bbc/BBCManager.h"
#include "ports/BMessageNotifier.h"
#include "settings/BLocalSettings.h"
#include "settings/CChannelSetSettings.h"
#include "settings/CGraphSettings.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/PlotSettingsKinds.h"
#include "support/AppPaths.h"
#include "viewfile/SavedViewFormat.h"
#include "viewfile/SavedViewReader.h"
#include "viewfile/SavedViewWriter.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

// The XML helper's messages would flood the fuzzer's output.
class SilentNotifier : public BMessageNotifier {
public:
    void ShowMessage(const QString&, Icon) override {}
};

constexpr const char* kDefinitions =
    "<Definitions><BandDefinitions><Band><BandID>12345678-1234-5678-9012-123456789014</BandID>"
    "<BandName>2.4 GHz</BandName><StartFreqHz>2400000000</StartFreqHz><EndFreqHz>2483500000</EndFreqHz>"
    "</Band></BandDefinitions><ChannelDefinitions/></Definitions>\n";

volatile std::uint64_t sink = 0;

// Keeps a value alive; unsigned, so that adding values read from the input cannot overflow.
void keep(std::int64_t value)
{
    sink = sink + static_cast<std::uint64_t>(value);
}

void touch(CGraphSettings& settings)
{
    // A point count from the file, as the window sets one from its data.
    if (CPlotTraceSettings* trace = settings.GetTrace(0))
        trace->SetPointCount(static_cast<std::int32_t>(settings.GetVScale()));
    for (const std::int64_t value : {settings.GetStartFreq(), settings.GetStopFreq(), settings.GetEffectiveResolution(),
                                     std::int64_t{settings.CountActiveTraces()}, std::int64_t{settings.GetMaxTracePoints()}})
        keep(value);
    if (auto* pvt = dynamic_cast<CPlotSettingsPvT*>(&settings)) {
        keep(pvt->GetWindowStart());
        keep(pvt->GetWindowEnd());
        keep(pvt->GetTimePerPoint());
    }
    settings.SetStartStop(settings.GetCenterFreq(), settings.GetMarkerValue());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Once per process: initialising Xerces for every input slows the target a hundredfold, and
    // mapping the reader's buffers afresh for every document some sixfold.
    RecyclingXercesMemory::install();
    static SilentNotifier notifier;
    BMessageNotifier::Install(&notifier);
    const std::filesystem::path folder = FuzzScratchFolder("fuzz_graphs_saved_view-").path();
    std::filesystem::create_directories(folder / "rfDefinitions");
    std::ofstream(folder / "rfDefinitions" / BBCManager::kDefinitionsFileName) << kDefinitions;
    const AppPaths paths = AppPaths::ForFolders(folder, folder);
    BLocalSettings::UsePaths(paths);
    BBCManager::UsePaths(paths);
    BBCManager::GetInstance()->Init();
    // libFuzzer ends with exit(): the manager goes before the settings store it reads, as at the
    // console's exit (a handler registered now runs before both statics end).
    std::atexit([] {
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
    });
    RegisterPlotSettingsKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    BXmlDocument document;
    const BXmlElement root = document.LoadFromMemory(bytes, QStringLiteral("fuzz"));
    SavedViewContents contents = SavedViewReader(savedview::kMaxWindows).Read(root);
    SavedViewWriter writer;
    for (SavedViewWindow& window : contents.windows) {
        touch(*window.settings);
        writer.Add(*window.settings);
    }
    // What was written reads again, whatever the input held.
    SavedViewReader(savedview::kMaxWindows).ReadMemory(writer.SaveToMemory(), QStringLiteral("fuzz again"));

    const BXmlNodeList sections = root.GetChildren(savedview::kListElement);
    BXmlDocument channelSets("ChannelSets");
    for (int i = 0; i < sections.GetCount(); ++i) {
        CChannelSetSettings channels;
        channels.Load(sections.GetItem(i));
        channels.Save(channelSets);
    }
    keep(channelSets.SaveToMemory().size());
    return 0;
}
