#pragma once
// The power-vs-frequency window's panel: the common categories, the reference level within the
// band's amplitudes (209), the resolution bandwidth (214), the trigger category with its re-arm
// button (215), type (216) and level (217), and each trace's kind (230 + trace) with the
// maximum hold's colour button. What the rows show and what their edits do is pvfpanel's.

#include "panels/ui/CGraphControl.h"

class CPlotSettingsPvF;
class CPropGridItemButton;
class CPropGridItemEditSpin;

class CPlotControlPvF : public CGraphControl {
    Q_OBJECT

public:
    CPlotControlPvF(GraphPanelTarget& window, CPlotSettingsPvF& settings, QWidget* parent = nullptr);
    ~CPlotControlPvF() override;

    void Build() override;
    bool RefreshAllItems(bool notifyWindow) override;
    bool FillGrid(unsigned id, bool repaint) override;
    bool ApplyItemChange(int code, CPropGridItem* item) override;

private:
    void FillTrigger(bool repaint);
    void FillTraceKind(int trace);

    CPlotSettingsPvF& m_pvf;
    CPropGridItemButton* m_trigger = nullptr;
    CPropGridItem* m_triggerType = nullptr;
    CPropGridItemEditSpin* m_triggerLevel = nullptr;
};
