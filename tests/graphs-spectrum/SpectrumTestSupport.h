#pragma once
// Shared pieces of the spectrum tests: the program's band/channel manager over the shipped
// definitions on the fake session (2.4 and 5 GHz monitored), and power-vs-frequency settings on
// its 2.4 GHz band.
#include "graphs-settings/GraphSettingsTestSupport.h"  // also QString's printer

#include "common/ProgramBbcManager.h"
#include "common/ProgramRun.h"
#include "settings/CPlotSettingsPvF.h"
#include "ui/ExportFile.h"
#include "window/ui/CGraphWnd.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace spectrumtest {

inline constexpr std::int64_t kMHz = 1'000'000;

// The rows of a CSV file as Python's csv module reads them: the fields joined by '|', a line
// each.
inline testcommon::ProgramRun CsvRowsByPython(const QString& path)
{
    return testcommon::RunProgram({"python3", "-c",
                                   "import csv, sys\n"
                                   "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')): "
                                   "print('|'.join(row))\n",
                                   path.toStdString()});
}

// What `write` writes into an export file of a temporary folder, as Python's csv module reads it
// back; a run with status -1 and the reason when it could not be written.
inline testcommon::ProgramRun ExportReadByPython(const std::function<bool(ExportFile&)>& write)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    auto file = std::make_unique<QFile>(path);
    testcommon::ProgramRun failed;
    if (!file->open(QIODevice::WriteOnly)) {
        failed.errors = "cannot write " + path.toStdString();
        return failed;
    }
    {
        ExportFile exported(std::move(file));
        if (!write(exported)) {
            failed.errors = "the export failed";
            return failed;
        }
    }
    return CsvRowsByPython(path);
}

// The window's text export so.
inline testcommon::ProgramRun ExportReadByPython(CGraphWnd& window)
{
    return ExportReadByPython([&window](ExportFile& file) { return window.ExportText(file); });
}

class SpectrumTest : public ::testing::Test {
protected:
    const BBCBand& MonitoredBand(const char* name) const
    {
        static const BBCBand none;
        const BBCBand* band = bbc.Manager().GetMonitoredBandByName(QString::fromUtf8(name));
        EXPECT_NE(band, nullptr) << name << " is not monitored";
        return band != nullptr ? *band : none;
    }

    // Settings over 2400 .. 2420 MHz of the monitored 2.4 GHz band.
    std::unique_ptr<CPlotSettingsPvF> WifiSettings() const
    {
        auto settings = std::make_unique<CPlotSettingsPvF>();
        settings->SetBandId(MonitoredBand("2.4 GHz").GetId());
        settings->SetCenterFreq(2410 * kMHz);
        settings->SetFreqSpan(20 * kMHz);
        return settings;
    }

    testcommon::ProgramBbcManager bbc;
};

}  // namespace spectrumtest
