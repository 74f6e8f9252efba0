#pragma once
// Real chart-drawn windows for the window tests: a plot kind on CGraphWndCfx and a chart kind on
// CChartWndCfx (its channel groups and hover texts), both of the test kind's settings, hosted on
// a plain canvas with the graph window tests' selecting view.

#include "FakeChartWindow.h"

#include "chart/ChartTypes.h"
#include "chartwnd/ui/CChartWndCfx.h"
#include "chartwnd/ui/CGraphWndCfx.h"
#include "common/ProgramBbcManager.h"
#include "graphs-window/WindowTestKind.h"
#include "settings/CChannelSetSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace chartwnd_test {

// The test settings over 2400 - 2483.5 MHz (RBW 500 kHz, 167 points), -110 to -20 dBm.
void SetUpTestKind(CGraphSettings& settings);

class TestPlotWindow : public CGraphWndCfx {
public:
    TestPlotWindow();
    ~TestPlotWindow() override { DestroyWindow(); }
    void ShowHelp() override {}

    // The trace's points into its slot, then the refresh timer's work.
    void Feed(int trace, std::vector<double> levels);
    using CGraphWndCfx::RefreshTimer;
    using CGraphWndCfx::RunRefresh;
};

class TestChartWindow : public CChartWndCfx {
public:
    TestChartWindow();
    ~TestChartWindow() override { DestroyWindow(); }
    void ShowHelp() override {}

    void Feed(int trace, std::vector<double> levels);
    using CGraphWndCfx::RefreshTimer;

    CChannelSetSettings channels;

protected:
    const CChannelSetSettings* ChannelSet() const override { return &channels; }
    // Over the plot the group's name, over a point its trace and index.
    QString GetHoverText(int code, int series, int point) const override;
};

// Windows on a canvas of 1000 x 700 with the selecting view; the band/channel manager of the
// shipped definitions.
class ChartWindowHost : public ::testing::Test {
protected:
    ChartWindowHost();
    ~ChartWindowHost() override;

    // Made, created on the canvas at `geometry` and shown.
    template <class Kind>
    Kind& Add(const QRect& geometry)
    {
        auto window = std::make_unique<Kind>();
        Kind& made = *window;
        Place(std::move(window), geometry);
        return made;
    }

    // The chart's pixel of a frequency, halfway down the plot.
    static QPoint PixelOf(const CGraphWndCfx& window, std::int64_t frequency);

    testcommon::ProgramBbcManager bbc;
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view{log, canvas};
    std::vector<std::unique_ptr<CGraphWndCfx>> windows;

private:
    void Place(std::unique_ptr<CGraphWndCfx> window, const QRect& geometry);
};

}  // namespace chartwnd_test
