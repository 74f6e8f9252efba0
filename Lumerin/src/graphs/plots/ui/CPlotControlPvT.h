#pragma once
// The power-vs-time window's panel: the frequency category without its span, the sweep time
// (207), the amplitude, a resolution-bandwidth category without automatic coupling (214), the
// trigger category with its re-arm button (215), type (216), level (217) and delay (218), the
// trace and the marker read as a time. What the rows show and what their edits do is
// pvtpanel's. It also answers the sweep-time bounds of the open session, which the
// snapshot-buffer capture uses for its own sweep time.

#include "panels/ui/CGraphControl.h"

#include <cstdint>

class CPlotSettingsPvT;
class CPropGridItemButton;
class CPropGridItemEditSpin;

class CPlotControlPvT : public CGraphControl {
    Q_OBJECT

public:
    CPlotControlPvT(GraphPanelTarget& window, CPlotSettingsPvT& settings, QWidget* parent = nullptr);
    ~CPlotControlPvT() override;

    // The sweep-time bounds in µs for the open session; 0 without one or without a radio rate.
    static std::int64_t GetMinSweepTime();
    static std::int64_t GetMaxSweepTime();
    // Hz.
    static std::int64_t GetMinRBW();

    void Build() override;
    bool RefreshAllItems(bool notifyWindow) override;
    bool FillGrid(unsigned id, bool repaint) override;
    bool ApplyItemChange(int code, CPropGridItem* item) override;

protected:
    void BuildResolutionCategory() override;

private:
    void FillTrigger();
    void SetTriggerReadOnly(bool readOnly);

    CPlotSettingsPvT& m_pvt;
    CPropGridItem* m_sweep = nullptr;
    CPropGridItemEditSpin* m_sweepTime = nullptr;
    CPropGridItemEditSpin* m_resolutionBandwidth = nullptr;
    CPropGridItemButton* m_trigger = nullptr;
    CPropGridItem* m_triggerType = nullptr;
    CPropGridItemEditSpin* m_triggerLevel = nullptr;
    CPropGridItemEditSpin* m_triggerDelay = nullptr;
};
