// Reading a nine-window spectrum view (the five plot kinds, every trace on) into settings,
// beside the bare parse of the same bytes by the XML helper in the same run: reading costs the
// parse plus building and loading the settings, which should stay below the parse itself
// (ReadView within twice BareParse).

#include "bbc/BBCManager.h"
#include "ports/GraphTypeTable.h"
#include "settings/BLocalSettings.h"
#include "settings/CGraphSettings.h"
#include "settings/PlotSettingsKinds.h"
#include "support/AppPaths.h"
#include "viewfile/SavedViewFormat.h"
#include "viewfile/SavedViewReader.h"
#include "viewfile/SavedViewWriter.h"
#include "xml/BXmlDocument.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Xerces, the plot kinds and the band/channel manager (over an empty folder: the fallback band)
// for the whole program.
class Setup {
public:
    Setup()
    {
        xercesc::XMLPlatformUtils::Initialize();
        std::string name = (fs::temp_directory_path() / "bench-graphs-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr)
            m_folder = name;
        const AppPaths paths = AppPaths::ForFolders(m_folder, m_folder);
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
        RegisterPlotSettingsKinds();
        m_view = nineWindowView();
    }
    ~Setup()
    {
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        xercesc::XMLPlatformUtils::Terminate();
    }
    const QByteArray& View() const { return m_view; }

private:
    static QByteArray nineWindowView()
    {
        using namespace graphcommand;
        SavedViewWriter writer;
        for (const std::uint32_t command : {kRealTimeFft, kFftDutyCycle, kSweptSpectrogram, kPowerVsTime,
                                            kPowerVsFrequency, kPowerVsFrequency, kRealTimeFft, kFftDutyCycle,
                                            kSweptSpectrogram}) {
            const std::unique_ptr<CGraphSettings> settings = FindGraphType(command)->makeSettings();
            for (int i = 0; i < settings->GetTraceCapacity(); ++i)
                settings->GetTrace(i)->SetOn(true);
            writer.Add(*settings);
        }
        return writer.SaveToMemory();
    }

    fs::path m_folder;
    QByteArray m_view;
};

const Setup& setup()
{
    static const Setup once;
    return once;
}

void BareParse(benchmark::State& state)
{
    const QByteArray& view = setup().View();
    for (auto _ : state) {
        BXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFromMemory(view, QStringLiteral("bench")));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * view.size());
}
BENCHMARK(BareParse);

void ReadView(benchmark::State& state)
{
    const QByteArray& view = setup().View();
    for (auto _ : state) {
        SavedViewContents contents = SavedViewReader(savedview::kMaxWindows).ReadMemory(view, QStringLiteral("bench"));
        if (contents.windows.size() != 9)
            state.SkipWithError("the view did not give nine windows");
        benchmark::DoNotOptimize(contents);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * view.size());
}
BENCHMARK(ReadView);

// Target as stated above: reading within twice the bare parse.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "ReadView", "BareParse", 2.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
