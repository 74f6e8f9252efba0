// The data rows of a chart-drawn window's text export, written into export files and read back
// by python3's csv module (one run for all): the point table with traces of different lengths
// (fields stay under their headings), no data, the power-vs-frequency plot's frequencies, and
// the channel-power block with a channel without points.

#include "ChartWindowFixture.h"

#include "chartwnd/ui/ChartExport.h"
#include "common/ProgramRun.h"
#include "ui/ExportFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace chartwnd_test;
using Rows = std::vector<std::string>;

Rows Repeat(const std::string& row, int count)
{
    return Rows(static_cast<std::size_t>(count), row);
}

Rows Join(std::initializer_list<Rows> parts)
{
    Rows all;
    for (const Rows& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class Export : public ChartWindowTest {
protected:
    // Writes the window's export into a new file; answers its bytes.
    std::string Write(const QString& path)
    {
        auto file = std::make_unique<QFile>(path);
        EXPECT_TRUE(file->open(QIODevice::WriteOnly | QIODevice::Truncate));
        ExportFile exportFile(std::move(file));
        EXPECT_TRUE(chartwnd::ExportDataText(exportFile, *core));
        EXPECT_TRUE(exportFile.Close());
        QFile written(path);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        return written.readAll().toStdString();
    }

    // The rows of each file as the csv module reads them.
    static std::vector<Rows> ReadBack(const std::vector<std::string>& paths)
    {
        std::vector<std::string> arguments = {"python3", TEST_SOURCE_DIR "/graphs-chartwnd/check_export.py"};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        const testcommon::ProgramRun run = testcommon::RunProgram(arguments);
        EXPECT_EQ(run.status, 0) << "python3 could not read the exports";
        std::vector<Rows> files;
        std::size_t begin = 0;
        for (std::size_t end = run.output.find('\n'); end != std::string::npos; end = run.output.find('\n', begin)) {
            const std::string line = run.output.substr(begin, end - begin);
            begin = end + 1;
            if (line.rfind("file ", 0) == 0)
                files.emplace_back();
            else if (!files.empty())
                files.back().push_back(line);
        }
        return files;
    }

    void Reset()
    {
        for (auto& slot : window.data)
            slot.reset();
        for (int trace = 0; trace < 3; ++trace)
            Settings().GetTrace(trace)->SetPointCount(0);
        window.powerVsFrequency = false;
        Settings().SetChannelIdentifierOn(false);
    }

    QTemporaryDir folder;
};

TEST_F(Export, TablesReadBackWithEveryLevelUnderItsHeading)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Rows rows;
        std::vector<std::string> parts;  // pieces the file holds, CR LF line ends included
    };
    const std::vector<Case> cases = {
        {"100 and 80 points: rows 80 to 99 have one level field",
         [&] {
             SetTrace(0, std::vector<double>(100, -61.25));
             SetTrace(2, std::vector<double>(80, 12.0));
         },
         Join({{"3 t t t"}, Repeat("3 n n n", 80), Repeat("2 n n", 20)}),
         // Levels as delivered (12 lies above the axis); frequencies from the start in RBW steps.
         {"Frequency (MHz),Trace 1 (dBm),Trace 3 (dBm)\r\n2400.00,-61.2,12.0\r\n", "\r\n2449.50,-61.2\r\n"}},
        {"the short trace first leaves an empty field, so the next level stays in its column",
         [&] {
             SetTrace(0, std::vector<double>(80, -61.25));
             SetTrace(2, std::vector<double>(100, 12.0));
         },
         Join({{"3 t t t"}, Repeat("3 n n n", 80), Repeat("3 n e n", 20)}),
         {"\r\n2449.50,,12.0\r\n"}},
        {"no data writes nothing", [] {}, {}, {}},
        {"the power-vs-frequency plot writes frequencies without its half bin",
         [&] {
             window.powerVsFrequency = true;
             SetTrace(0, {-50, -51});
         },
         {"2 t t", "2 n n", "2 n n"},
         {"Frequency (MHz),Trace 1 (dBm)\r\n2400.00,-50.0\r\n2400.50,-51.0\r\n"}},
        // 100 points end at 2449.5 MHz: channel 11 (2451 - 2473 MHz) holds none. 44 points of
        // -80 dBm in channels 1 and 4 give -80 + 10 log10(44) = -63.6; 38 in channel 7.
        {"the channel-power block first, no value for a channel without points",
         [&] {
             SetTrace(0, std::vector<double>(100, -80.0));
             Settings().SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
             Settings().SetChannelIdentifierOn(true);
         },
         Join({{"2 t t"}, Repeat("2 t t", 3), {"2 t e"}, {"0"}, {"2 t t"}, Repeat("2 n n", 100)}),
         {"Channel Power,Trace 1\r\nWiFi Ch. 1,-63 dBm\r\nWiFi Ch. 4,-63 dBm\r\nWiFi Ch. 7,-64 dBm\r\n"
          "WiFi Ch. 11,\r\n\r\nFrequency (MHz),Trace 1 (dBm)\r\n"}},
        // The span the user met: 2431 - 2453 MHz leaves channel 1 (2401 - 2423 MHz) out, holds
        // channel 7 (2431 - 2453 MHz) whole and only parts of channels 4 (2416 - 2438 MHz) and 11
        // (2451 - 2473 MHz), which the plot marks no more than channel 1.
        {"a channel not wholly inside the span has no value, as one entirely outside it",
         [&] {
             Settings().SetStartStop(2'431'000'000, 2'453'000'000);
             SetTrace(0, std::vector<double>(44, -80.0));
             Settings().SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
             Settings().SetChannelIdentifierOn(true);
         },
         Join({{"2 t t"}, {"2 t e"}, {"2 t e"}, {"2 t t"}, {"2 t e"}, {"0"}, {"2 t t"}, Repeat("2 n n", 44)}),
         {"Channel Power,Trace 1\r\nWiFi Ch. 1,\r\nWiFi Ch. 4,\r\nWiFi Ch. 7,-63 dBm\r\nWiFi Ch. 11,\r\n"}},
    };
    std::vector<std::string> paths;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].what);
        Reset();
        cases[c].setUp();
        core->RefreshFromData();
        paths.push_back(folder.filePath(QStringLiteral("export%1.csv").arg(c)).toStdString());
        const std::string text = Write(QString::fromStdString(paths.back()));
        if (cases[c].parts.empty()) {
            EXPECT_EQ(text, "");
        }
        for (const std::string& part : cases[c].parts)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text.substr(0, 400);
    }
    const std::vector<Rows> files = ReadBack(paths);
    ASSERT_EQ(files.size(), cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c)
        EXPECT_EQ(files[c], cases[c].rows) << cases[c].what;
}

}  // namespace
