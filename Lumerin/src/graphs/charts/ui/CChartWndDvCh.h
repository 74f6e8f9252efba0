#pragma once
// The devices vs channel chart: for each selected channel, the devices the sensor reports on it
// now, stacked by category (interferers by device category, Wi-Fi networks by network
// category), with the category legend above the chart. The amplitude axis runs from 0 to the
// next ten above the highest channel total. The view makes it through MakeWindow (row 32796
// of the graph-type table, which RegisterChartWindowKinds fills).
//
// The interference power and SNR charts derive from it: they keep its buffers, the pull on
// timer 988, the channel axis, the bar set-up, the legend grid and the panel, and replace the
// refresh, the export and the hover text.

#include "charts/CategoryTable.h"
#include "charts/DeviceBuffers.h"
#include "charts/DeviceCounting.h"
#include "charts/ui/CChannelChartWnd.h"

#include <QString>

#include <memory>
#include <vector>

class CChartSettingsDvCh;

class CChartWndDvCh : public CChannelChartWnd {
    Q_OBJECT

public:
    // The chart's top margin over its bars.
    static constexpr int kTopMargin = 6;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CChartWndDvCh(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndDvCh() override;

    // The graph-type table's factory: a created window inside the view, or null.
    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    int ApplySettingChange(unsigned id, int value) override;
    GraphControlPanel* CreateControlPanel() override;
    void ExportDataText(ExportFile& file) override;
    double GetYMin() const override;
    double GetYMax() const override;
    // "%d" on the amplitude axis' eleven ticks.
    void ApplyYAxisLabels() override;
    void OpenBuffers() override;
    void CloseBuffers() override;

    // --- CGraphWndCfx.
    void InitChart() override;
    void RefreshFromData() override;

    double MaxTotal() const { return m_maxTotal; }
    // The counts of the last refresh, by category and position.
    const channelcharts::CountsByChannel& Counts() const { return m_counts; }

protected:
    const channelcharts::DeviceBuffers& Buffers() const { return m_buffers; }
    bool BuffersOpen() const override { return m_buffers.IsOpen(); }
    // The derived charts' settings (of their own section), title string and help topic.
    CChartWndDvCh(std::unique_ptr<CChartSettingsDvCh> settings, int titleId, int helpTopic);

    // Timer 988: copies both buffers' records.
    void PullData() override;
    QString GetHoverText(int code, int series, int point) const override;

    // Refreshing is allowed: not paused, both buffers open, records pulled.
    bool CanRefresh() const;
    // The first step of a refresh: the number of selected channels, or 0 when refreshing is not
    // allowed or no channel is selected (the chart then shows one hidden point).
    int ChannelsToRefresh();
    // After a channel-set change: the chart's bars and texts for the new selection.
    void ApplyChannelSetChange();

private:
    channelcharts::DeviceBuffers m_buffers;
    bool m_pulledData = false;
    double m_maxTotal = 0.0;
    channelcharts::CountsByChannel m_counts;
    channelcharts::CategoryTable m_table;
    std::vector<QString> m_seriesNames;
};
