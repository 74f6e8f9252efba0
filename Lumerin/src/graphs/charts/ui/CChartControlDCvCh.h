#pragma once
// The duty cycle vs channel chart's panel: on a Wi-Fi sensor a "Type" row (310) choosing every
// category, the interferers only or the total; then the channel-set editor's band categories.
// Asked for row 251 it rebuilds everything, so the type row follows a change of sensor.

#include "charts/ui/CChartControlDvCh.h"

class CChartSettingsDCvCh;

class CChartControlDCvCh : public CChartControlDvCh {
    Q_OBJECT

public:
    static constexpr unsigned kTypeItem = 310;

    CChartControlDCvCh(GraphPanelTarget& window, CChartSettingsDCvCh& settings, QWidget* parent = nullptr);

    void Build() override;
    bool ApplyItemChange(int code, CPropGridItem* item) override;

private:
    CChartSettingsDCvCh& m_dutyCycle;
};
