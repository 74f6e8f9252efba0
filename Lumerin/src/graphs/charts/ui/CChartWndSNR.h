#pragma once
// The SNR chart: for each selected channel the ratio in dB between the strongest in-network
// access point's signal and the strongest interference there, as one bar; channels without an
// in-network access point show none. The amplitude axis follows the bars in ten divisions of
// 10, 15 or 20 dB (more only for powers above 0 dBm), with a 0 dB line; on a Wi-Fi sensor with
// spectrum alerts on, the ratio's alert thresholds show as colour bands behind the bars. The
// view makes it through MakeWindow (row 32801 of the graph-type table).

#include "charts/SnrData.h"
#include "charts/ui/CChartWndDvCh.h"

#include <memory>

class CChartWndSNR : public CChartWndDvCh {
    Q_OBJECT

public:
    // Settings of another kind (or none) give the kind's defaults.
    explicit CChartWndSNR(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndSNR() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    void ApplyAlertSettings() override;
    // A channel has a signal.
    bool HasData() const override { return m_powers.signal.has_value(); }
    void ExportDataText(ExportFile& file) override;
    // The scale pair.
    void ExportAxisText(ExportFile& file) override;
    // "n dB/div" of the settings' VScale.
    QString GetScaleText() const override;
    double GetYMin() const override { return m_axis.bottom; }
    double GetYMax() const override { return m_axis.top; }
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    void ApplyYAxisLabels() override;
    void CreateAxisLabels() override;

    // --- CGraphWndCfx.
    void InitChart() override;
    void RefreshFromData() override;

    const channelcharts::SnrPowers& Powers() const { return m_powers; }
    const channelcharts::SnrAxis& Axis() const { return m_axis; }

protected:
    QString GetHoverText(int code, int series, int point) const override;

private:
    // The settings' VScale and the scale text from the axis, then the axis' range and labels.
    void ApplyScale();

    channelcharts::SnrAxis m_axis;
    channelcharts::SnrPowers m_powers;
};
