#pragma once
// The duty cycle vs time chart: up to four traces, each the duty cycle (0-100 %) of one
// channel or band over the last Range seconds, read from the session's duty-cycle buffers
// (the band's aggregates above 14400 s). On a Wi-Fi sensor with spectrum alerts on, the
// channel-utilisation thresholds show as colour bands. The view makes it through MakeWindow
// (row 32799 of the graph-type table).

#include "charts/ui/CTimeChartBuffers.h"

#include <Kestor/KestorBuffers.h>

class CChartSettingsDCvT;

class CChartWndDCvT : public CTimeChartBuffers<SmcPlotBuffer> {
    Q_OBJECT

public:
    // Alert band colours (colour references).
    static constexpr std::uint32_t kHighBandColour = 0xBCBCFC;
    static constexpr std::uint32_t kLowBandColour = 0x9FFFFF;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CChartWndDCvT(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndDCvT() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    CChartSettingsDCvT& DutySettings() const;

    // --- CGraphWnd.
    GraphControlPanel* CreateControlPanel() override;
    void UpdateControlPanel() override;
    void ApplyAlertSettings() override;
    double GetYMin() const override { return 0.0; }
    double GetYMax() const override { return 100.0; }
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    QString GetScaleText() const override;
    QString GetExportYHeading() const override;

protected:
    bool OpenTraceBuffer(int n, Kestor& session, NotificationCallback* sink) override;
    void AddNewRecords(int n, timecharts::PointList& list, std::int64_t sessionStart) override;
    QString GetTraceSubject(int n) const override;
    timecharts::ValueStyle Style() const override { return timecharts::ValueStyle::Percent; }
    bool ClampsValues() const override { return true; }
    std::pair<int, int> FirstLabelPair() const override { return {kScaleCaption, kScaleValue}; }
    QString FirstPairCaption() const override { return GetScaleCaption(); }
    QString FirstPairValue() const override { return GetScaleText(); }
};
