#pragma once
// The duty cycle vs channel chart: for every selected channel how much of the time it is
// occupied, on a 0-100 % axis, stacked by device category (the remainder included or left
// out) or as one total bar, from the session's channel summaries. On a Wi-Fi sensor with
// spectrum alerts on, the alert thresholds show as colour bands behind the bars. The view
// makes it through MakeWindow (row 32798 of the graph-type table).

#include "charts/CategoryTable.h"
#include "charts/DutyCycleData.h"
#include "charts/SummaryBuffer.h"
#include "charts/ui/CChannelChartWnd.h"

#include <memory>
#include <vector>

class CChartSettingsDCvCh;

class CChartWndDCvCh : public CChannelChartWnd {
    Q_OBJECT

public:
    static constexpr int kTopMargin = 6;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CChartWndDCvCh(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndDCvCh() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    CChartSettingsDCvCh& DutySettings() const;

    // --- CGraphWnd.
    GraphControlPanel* CreateControlPanel() override;
    void ApplyAlertSettings() override;
    bool HasData() const override;
    int ApplySettingChange(unsigned id, int value) override;
    double GetYMin() const override { return 0.0; }
    double GetYMax() const override { return 100.0; }
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    QString GetScaleText() const override;
    // The scale pair only.
    void CreateAxisLabels() override;
    void ExportAxisText(ExportFile& file) override;
    void ExportDataText(ExportFile& file) override;
    void OpenBuffers() override;
    void CloseBuffers() override;

    // --- CGraphWndCfx.
    void InitChart() override;
    void RefreshFromData() override;

    const std::vector<channelcharts::DutySeries>& Series() const { return m_series; }
    // The shares of the last refresh, by category (or the total's key).
    const channelcharts::CategoryMap& Data() const { return m_data; }

protected:
    bool BuffersOpen() const override { return m_buffer.IsOpen(); }
    void PullData() override;
    QString GetHoverText(int code, int series, int point) const override;

private:
    // The type as the sensor lets it be.
    int Type() const;

    channelcharts::SummaryBuffer m_buffer;
    channelcharts::CategoryMap m_data;
    channelcharts::CategoryTable m_table;
    std::vector<channelcharts::DutySeries> m_series;
};
