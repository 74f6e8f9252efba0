#pragma once
// The duty cycle vs time chart's panel: the range, then per trace its on/off category with the
// channel or band (240 + i) and the statistic. A trace whose channel is no longer monitored
// takes the fallback band, with the view's deferred warning, and restarts.

#include "charts/ui/CTimeChartControl.h"

class CChartSettingsDCvT;

class CChartControlDCvT : public CTimeChartControl {
    Q_OBJECT

public:
    static constexpr unsigned kChannelItems = 240;

    CChartControlDCvT(GraphPanelTarget& window, CChartSettingsDCvT& settings, QWidget* parent = nullptr);

    bool RefreshAllItems(bool notifyWindow) override;

protected:
    void FillSubjects() override;
    bool ApplyOwnChange(CPropGridItem& item) override;

private:
    CChartSettingsDCvT& m_dutyCycle;
};
