// The power-vs-frequency window's texts: trace names, the trigger label and its rows of the text
// export, whose point tables Python's csv module reads back at the bins' centres.
#include "SpectrumTestSupport.h"

#include "format/ValueText.h"
#include "plots/PvfTexts.h"
#include "settings/PlotTrigger.h"
#include "window/SweepTraceSource.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using spectrumtest::kMHz;

// Checks the texts that pvf builds from plot settings and trace sources, first as strings and then
// as a whole CSV file read by Python. The helper here packs levels into a sweep and hands it to a
// trace source, which owns it from then on. The export takes plain pointers to such sources, so a
// test must keep the owners alive until the text is built.
std::unique_ptr<SweepTraceSource<SoftSweep>> SourceOf(const std::vector<float>& points)
{
    auto sweep = std::make_unique<SoftSweep>(static_cast<unsigned>(points.size()));
    for (unsigned i = 0; i < points.size(); ++i)
        sweep->setPoint(i, points[i]);
    return std::make_unique<SweepTraceSource<SoftSweep>>(std::move(sweep));
}

using PvfTextsTest = spectrumtest::SpectrumTest;

TEST_F(PvfTextsTest, TraceNamesJoinTriggerTypeAndTraceKind)
{
    auto settings = WifiSettings();
    struct Case {
        std::uint32_t type;
        std::int16_t kind;
        const char* name;
    };
    // Either half can be missing while the separator stays: type 3 has no name and gives ",
    // Average", and kinds 3 and -1 have none and give "Free Run, ".
    for (const Case& c : {Case{0, 1, "Free Run, Live"}, Case{1, 2, "Single Shot, Max Hold"},
                          Case{2, 0, "Continuous, Average"}, Case{3, 0, ", Average"}, Case{0, 3, "Free Run, "},
                          Case{0, -1, "Free Run, "}}) {
        settings->SetTriggerType(c.type);
        settings->GetTrace(1)->SetTraceType(c.kind);
        EXPECT_EQ(pvf::TraceName(*settings, 1), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(pvf::TraceName(*settings, 7), QStringLiteral("Free Run, ")) << "no such trace";
}

TEST_F(PvfTextsTest, TriggerLabelAndInformationRow)
{
    EXPECT_EQ(pvf::TriggerLabel(-60.0F), QStringLiteral("Trigger ") + FormatValueKind4(-60.0));
    auto settings = WifiSettings();
    settings->SetTriggerValue(-62.5F);
    settings->SetTriggerType(PlotTrigger::kFreeRun);
    EXPECT_TRUE(pvf::ExportInfoText(*settings).isEmpty()) << "no trigger, no row";
    settings->SetTriggerType(PlotTrigger::kSingleShot);
    // The second newline leaves an empty line between this row and what follows it.
    EXPECT_EQ(pvf::ExportInfoText(*settings), QStringLiteral("Trigger Level,") + FormatValueKind4(-62.5) + "\n\n");
}

TEST_F(PvfTextsTest, ExportRowsSitAtTheBinCentresAndPythonReadsThem)
{
    auto settings = WifiSettings();
    settings->SetCenterFreq(2'401'500'000);
    // The span starts at 2401.5 - 1.5 = 2400 MHz. Three points make bins of 1 MHz, so the first
    // centre is 2400.50.
    settings->SetFreqSpan(3 * kMHz);
    settings->GetTrace(0)->SetPointCount(3);
    settings->GetTrace(2)->SetPointCount(3);
    const auto live = SourceOf({-50.04F, -60.0F, -71.26F});
    // The middle point has no value; a fourth point lies past the traces' largest count.
    const auto average = SourceOf({-80.0F, 255.0F, -82.0F, -83.0F});
    chartwnd::TraceSources sources{};
    // Slot 1 stays null and gets no table. Titles count from 1, so slot 2 appears as Trace 3.
    sources[0] = live.get();
    sources[2] = average.get();

    const QString text = pvf::ExportDataText(*settings, sources, QStringLiteral("Frequency, MHz"),
                                             QStringLiteral("Amplitude (dBm)"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the text to disk before Python opens the file by its path.
    file.close();

    const testcommon::ProgramRun run = spectrumtest::CsvRowsByPython(path);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Four points over 3 MHz have their centres at 2400.375, 2401.125, 2401.875 and 2402.625. The
    // second is dropped for its 255 and the fourth for the point count of 3; the others round to
    // 2400.38 and 2401.88.
    EXPECT_EQ(run.output, "Trace 1\n"
                          "Frequency, MHz|Amplitude (dBm)\n"
                          "2400.50|-50.0\n"
                          "2401.50|-60.0\n"
                          "2402.50|-71.3\n"
                          "\n"
                          "Trace 3\n"
                          "Frequency, MHz|Amplitude (dBm)\n"
                          "2400.38|-80.0\n"
                          "2401.88|-82.0\n"
                          "\n")
        << "the average's 4 points step 0.75 MHz; rows stop at 3";

    EXPECT_TRUE(pvf::ExportDataText(*settings, chartwnd::TraceSources{}, "x", "y").isEmpty());
}

}  // namespace
