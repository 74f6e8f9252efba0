#pragma once
// The devices vs time chart: up to four traces, each a statistic (average, maximum, minimum) of
// the number of devices of one category (or of all) seen in the chart's band or channel, per
// 20 s bucket up to 14400 s of range and per 900 s bucket above, read from the session's
// device-statistics buffers. The value axis reaches from 0 to the next ten above the largest
// count. The view makes it through MakeWindow (row 32797 of the graph-type table).

#include "charts/ui/CTimeChartBuffers.h"

#include <Kestor/KestorBuffers.h>

class CChartSettingsDvT;

class CChartWndDvT : public CTimeChartBuffers<DeviceStatsBuffer> {
    Q_OBJECT

public:
    explicit CChartWndDvT(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndDvT() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    CChartSettingsDvT& DeviceSettings() const;
    // The largest shown count of the last redraw.
    double MaximumValue() const { return m_maximum; }

    // --- CGraphWnd.
    GraphControlPanel* CreateControlPanel() override;
    void UpdateControlPanel() override;
    double GetYMin() const override { return 0.0; }
    // ceil((maximum + 1) / 10) x 10.
    double GetYMax() const override;
    QString GetExportYHeading() const override;
    // "%d" at every tick.
    void ApplyYAxisLabels() override;

protected:
    bool OpenTraceBuffer(int n, Kestor& session, NotificationCallback* sink) override;
    void AddNewRecords(int n, timecharts::PointList& list, std::int64_t sessionStart) override;
    QString GetTraceSubject(int n) const override;
    timecharts::ValueStyle Style() const override { return timecharts::ValueStyle::Count; }
    bool ClampsValues() const override { return false; }
    void OnRefreshed(double largest) override;
    std::pair<int, int> FirstLabelPair() const override { return {kChannelCaption, kChannelValue}; }
    QString FirstPairCaption() const override;
    QString FirstPairValue() const override;

private:
    double m_maximum = 0.0;
};
