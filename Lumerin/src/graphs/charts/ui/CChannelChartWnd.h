#pragma once
// The common part of the channel charts (devices vs channel, active devices, duty cycle vs
// channel): their settings with the channel set, the category legend (a grid of 3 columns, at
// most 4 rows, laid out where other windows show their axis labels), the chart sinks of their
// session buffers, the pull timer armed once per burst of notices, the channel axis with its
// thinned labels and 40-pixel bars, and the chart's status text.
//
// A kind opens its buffers with the sinks made here (MakeSink), pulls on timer 988 (PullData)
// and refreshes from what it pulled; the base keeps the labels of the channel axis current
// when the chart's size changes. Each kind's destructor calls DestroyWindow first, since the
// buffers are the kind's.

#include "chartwnd/ui/CChartWndCfx.h"

#include "chart/ui/LegendBlock.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class CChannelChartSettings;
class Kestor;
namespace channelcharts {
class DeviceBuffers;
struct AlertBand;
}

class CChannelChartWnd : public CChartWndCfx {
    Q_OBJECT

public:
    // The bar charts' right margin.
    static constexpr int kBarsRightMargin = 20;

    ~CChannelChartWnd() override;

    CChannelChartSettings& ChartSettings() const;

    // --- CGraphWnd.
    void ShowHelp() override;
    QString GetTitle() const override;
    // Streaming starts: buffers the window opened at its creation stay open.
    int ApplySettingChange(unsigned id, int value) override;
    // The labels and the chart, then the buffers opened and the channel axis laid out.
    void OnGraphInit() override;
    void UpdateControlPanel() override;
    void CreateAxisLabels() override {}
    // The scale pair when the kind made it, then the category legend.
    void LayoutAxisLabels(QBoxLayout& column) override;
    void ExportAxisText(ExportFile&) override {}
    // The channel axis (once the buffers were opened).
    void ApplyXAxisRange() override;
    // The channel labels along the X axis (once the buffers were opened).
    void UpdateStatusTexts() override;
    // The context menu concerns the selected channel under the point.
    const BBCChannel* GetChannelAt(const QPoint& screen) const override;
    // A legend entry shows.
    bool HasData() const override { return LegendShown() > 0; }

    // --- The category legend.
    // The entries in grid order; the window lays itself out anew when their number changed.
    void ShowLegendEntries(std::vector<chart::LegendEntry> entries);
    int LegendShown() const;
    chart::LegendBlock* CategoryLegend() const { return m_legend; }

    // The chart's status text (a string id, 0 for none).
    void ShowStatusText(int textId);
    QString StatusText() const;

    // The sink that posts `message` (0x80C8 or 0x80C9); null before MakeSink.
    ChartWndCallback* ChartSink(int message) const;

protected:
    // The kind's settings, title string and help topic.
    CChannelChartWnd(std::unique_ptr<CChannelChartSettings> settings, int titleId, int helpTopic);

    const CChannelSetSettings* ChannelSet() const override;

    // The kind's buffers are open.
    virtual bool BuffersOpen() const = 0;
    // The first steps of opening the buffers, after the kind emptied its chart: without a
    // monitored channel the chart says so (574) and there is no session to open them on; else
    // the chart's top margin, and the session unless the sensor is idle. Sets the window's
    // have-data flag.
    Kestor* SessionToOpen(int topMargin);
    // A change of the panel resumes a paused window, reopening its buffers.
    void ResumeIfPaused();
    // After a change of the channel set: without a selected channel the chart says so (576),
    // else the top margin. True when channels are selected.
    bool ShowSelection(int topMargin);
    // A new sink for the message, replacing an older one (which must no longer be in use).
    ChartWndCallback* MakeSink(int message);
    // The buffers closed: their sinks go and the pull timer stops.
    void DropSinks();
    // Opens the interferer and network buffers with new sinks; their first notice arms the
    // pull timer at once.
    void OpenDeviceBuffers(channelcharts::DeviceBuffers& buffers, Kestor& session);
    // The first notice of a burst arms timer 988 once, until the pull.
    void OnChartBufferNotify();
    // Kills timer 988 and clears the armed flag (the first step of every pull).
    void DisarmPullTimer();

    // X from 0 to the channel count, a tick each, bars at most 40 pixels wide; the channel
    // groups are rebuilt on the next paint.
    void ApplyChannelAxis();
    // The channel labels along the X axis for the chart's width.
    void UpdateChannelLabels();
    // Stacked bars with room on the right, and under the plot for two text rows: the channel
    // labels and the channel groups' names (the bar charts' set-up).
    void SetUpStackedBars();
    // The chart's top margin (bar charts 6, the pie 20).
    void SetTopMargin(int pixels);
    // The alert bands behind the bars (none removes them).
    void ShowAlertBands(const std::vector<channelcharts::AlertBand>& bands);
    // The scale pair: its caption in bold and the kind's scale text.
    void CreateScalePair();
    // The caption/value pairs among `ids` that exist, in one row; the values share the room left.
    void LayoutLabelRow(QBoxLayout& column, std::initializer_list<int> ids);
    // The category legend under the labels when it has entries.
    void LayoutLegend(QBoxLayout& column);
    // The display name of the channel group (hover over the plot's background).
    QString GroupName(int group) const;

    // A new point count empties the legend first.
    void OnPointCountChanging(int count) override;
    bool event(QEvent* event) override;
    // The legend on the frame's colour, which follows the selection.
    void paintEvent(QPaintEvent* event) override;
    // Bar widths and label thinning follow the chart's size.
    void OnChartResized() override;

private:
    const int m_titleId;
    const int m_helpTopic;
    std::array<std::unique_ptr<ChartWndCallback>, 2> m_sinks;
    chart::LegendBlock* m_legend = nullptr;
    QColor m_legendBackground;
};
