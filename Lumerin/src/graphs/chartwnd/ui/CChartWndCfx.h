#pragma once
// The base of the chart windows (duty cycle, devices, interference power, SNR): a chart-drawn
// window on white with black texts whose colours stay as set up, with a hover tip, whose X axis
// is laid out by the kind (labels under the plot) and whose kinds arm their own update timers:
// starting a stream never arms the refresh timer. The mouse over the chart only updates the
// hover tip.
//
// A kind arms RefreshTimer() (time charts, 20 ms when data arrive) or PullTimer() (channel
// charts, kPullPeriodMs on their first data) and notes it in m_timerArmed; it sets
// Core().MarkGroupsChanged() when its channel set changes, so the group boundaries are rebuilt.

#include "chartwnd/ui/CGraphWndCfx.h"

class CChartWndCfx : public CGraphWndCfx {
    Q_OBJECT

public:
    // The chart's outer background (a colour reference, not white-plot mapped).
    static constexpr std::uint32_t kOuterBackground = 0xBBC1C6;

    explicit CChartWndCfx(QWidget* parent = nullptr);

    void InitChart() override;
    QColor GetPlotBackColour() const override;
    QColor GetAxisTextColour() const override;
    // A theme or white-plot change leaves a chart's colours as they were set up.
    void ApplyColorScheme() override {}

protected:
    void OnChartMouseMove(int x, int y) override;

    // The kind armed its update timer.
    bool m_timerArmed = false;
};
