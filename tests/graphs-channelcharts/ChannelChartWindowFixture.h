#pragma once
// The fixture of the channel chart windows' tests: the program's band/channel manager on the
// fake session with the fake device and summary buffers, a canvas and a recording view to
// show a chart kind in, its legend and values, and its text export read back by Python's csv
// module. Probe puts a kind's protected parts in reach and runs timer 988's work on demand.
#include "ChannelChartsTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "graphs-spectrum/SpectrumTestSupport.h"
#include "graphs-panels/StandardPanel.h"
#include "graphs-window/WindowTestKind.h"

#include "alerts/CAlertSettings.h"
#include "ui/chart/ChartWidget.h"
#include "charts/CChannelChartSettings.h"
#include "charts/CChartSettingsDCvCh.h"
#include "charts/ChartSettingsKinds.h"
#include "charts/ui/CChartControlDCvCh.h"
#include "charts/ui/CChartWndDCvCh.h"
#include "charts/ui/CChartWndDevices.h"
#include "charts/ui/CChartWndDvCh.h"
#include "charts/ui/ChartWindowKinds.h"
#include "panels/ui/CGraphControl.h"
#include "ports/GraphTypeTable.h"
#include "propgrid/PropGridCodes.h"
#include "session/BSensorStateMachine.h"
#include "ui/ExportFile.h"
#include "ui/controls/CLabel.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"
#include "window/GraphWindowMessages.h"
#include "window/SettingChange.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

namespace charttest {

inline constexpr double kGap = chart::kHidden;

// The kinds with their protected parts in reach, and timer 988's work on demand.
template <class Kind>
class Probe : public Kind {
public:
    using Kind::Kind;
    using Kind::GetHoverText;
    using Kind::HitTest;
    using Kind::PullTimer;

    // What timer 988 does when it expires.
    void RunPull()
    {
        this->PullData();
        this->RefreshFromData();
        this->RedrawIfVisible();
        this->UpdateHoverTipAtCursor();
    }
};

class ChannelChartWindow : public charttest::ChannelChartTest {
protected:
    ChannelChartWindow() : view(log, canvas)
    {
        RegisterChartSettingsKinds();
        RegisterChartWindowKinds();
        canvas.resize(900, 560);
        ON_CALL(bbc.session, openInterfererBuffer(::testing::_)).WillByDefault([this](NotificationCallback*) {
            auto* buffer = new charttest::FakeInterfererBuffer;
            buffer->records = &interferers;
            buffer->pulls = &pulls;
            ++opens;
            return buffer;
        });
        ON_CALL(bbc.session, openBssBuffer(::testing::_)).WillByDefault([this](NotificationCallback*) {
            auto* buffer = new charttest::FakeBssBuffer;
            buffer->records = &networks;
            return buffer;
        });
        ON_CALL(bbc.session, openChannelSummaryBuffer(::testing::_)).WillByDefault([this](NotificationCallback*) {
            auto* buffer = new charttest::FakeSummaryBuffer;
            buffer->records = &summaries;
            buffer->pulls = &pulls;
            ++opens;
            return buffer;
        });
    }

    ~ChannelChartWindow() override
    {
        delete window;
        BSensorStateMachine::ReleaseInstance();
    }

    void GoLive(bool wifi = true)
    {
        bbc.session.canned.wifiSupported = wifi;
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    }

    // A window of the kind on channels 1, 6 and 11 (or what `select` chooses), shown in the
    // canvas. The panel's editor numbers whole bands when it is made: the channels are chosen
    // afterwards, as the panel's rows would send them (0x806B).
    template <class Kind>
    Kind* Show(const std::function<void(CChannelSetSettings&)>& select = {}, QSize size = QSize(900, 560),
               std::unique_ptr<CGraphSettings> settings = nullptr)
    {
        auto* shown = new Kind(std::move(settings));
        shown->setObjectName(QStringLiteral("chart"));
        shown->SetViewPort(&view);
        EXPECT_TRUE(shown->Create(&canvas));
        shown->setGeometry(QRect(QPoint(0, 0), size));
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        window = shown;
        if (select)
            select(shown->ChartSettings().ChannelSet());
        else
            Select(shown->ChartSettings().ChannelSet(), {1, 6, 11});
        shown->ApplySettingChange(settingchange::RestartAll, 0);
        return shown;
    }

    chart::ChartModel& Model() const { return dynamic_cast<CGraphWndCfx&>(*window).Chart()->model(); }

    std::vector<chart::LegendEntry> Legend() const
    {
        return dynamic_cast<CChannelChartWnd&>(*window).CategoryLegend()->entries();
    }

    std::vector<QString> LegendTexts() const
    {
        std::vector<QString> texts;
        for (const chart::LegendEntry& entry : Legend())
            texts.push_back(entry.text);
        return texts;
    }

    std::vector<double> Values(int series) const
    {
        std::vector<double> values;
        for (int p = 0; p < Model().pointCount(); ++p)
            values.push_back(Model().value(series, p));
        return values;
    }

    // How a data row's fields compare with the header's.
    enum class Fields { Same, AtMost };

    // The window's text export read back by Python's csv module: the rows from the data
    // header on, each as its fields joined by '|'.
    std::vector<std::string> ExportedRows(const QString& header, Fields fields = Fields::Same)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chart.csv"));
        auto file = std::make_unique<QFile>(path);
        EXPECT_TRUE(file->open(QIODevice::WriteOnly));
        {
            ExportFile exported(std::move(file));
            EXPECT_TRUE(window->ExportText(exported));
        }
        const testcommon::ProgramRun run = spectrumtest::CsvRowsByPython(path);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> rows;
        bool inData = false;
        std::size_t start = 0;
        const std::string& out = run.output;
        while (start < out.size()) {
            const std::size_t end = out.find('\n', start);
            const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? out.size() : end + 1;
            if (line == header.toStdString())
                inData = true;
            if (inData && !line.empty())
                rows.push_back(line);
        }
        EXPECT_FALSE(rows.empty()) << "no data header in\n" << out;
        // Every row has the header's fields (or, where a kind leaves cells out, no more).
        const auto count = [](const std::string& row) { return std::count(row.begin(), row.end(), '|'); };
        for (const std::string& row : rows) {
            if (fields == Fields::Same)
                EXPECT_EQ(count(row), count(header.toStdString())) << row;
            else
                EXPECT_LE(count(row), count(header.toStdString())) << row;
        }
        return rows;
    }

    Interferer Device(int category, std::initializer_list<int> channels, int transmitters, bool active = true) const
    {
        Interferer record = MakeInterferer(category, {}, transmitters, active);
        record.channelCount = 0;
        for (const int number : channels)
            record.channelIds[record.channelCount++] = RuntimeId(number);
        return record;
    }

    EnglishLanguageTree language;
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view;
    CGraphWnd* window = nullptr;
    std::vector<Interferer> interferers;
    std::vector<Bss> networks;
    std::vector<ChannelCatagorySummary> summaries;
    int opens = 0;
    int pulls = 0;
};

}  // namespace charttest
