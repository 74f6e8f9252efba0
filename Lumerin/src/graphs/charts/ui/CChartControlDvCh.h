#pragma once
// The control panel of the device charts (devices vs channel, and the interference power and
// SNR charts built on it): the channel-set editor's band categories only. Asked for row 251 it
// rebuilds them from the monitored bands and the chart's channel set. The active-devices chart
// uses the same panel, without restarting its window when all rows are refilled.

#include "panels/ui/CGraphControl.h"

#include <memory>

class CChannelChartSettings;
class CChannelSetEditor;

class CChartControlDvCh : public CGraphControl {
    Q_OBJECT

public:
    // All borrowed: the window owns the panel and the settings.
    CChartControlDvCh(GraphPanelTarget& window, CChannelChartSettings& settings, QWidget* parent = nullptr);
    ~CChartControlDvCh() override;

    void Build() override;
    // Restarts the window when asked; fills nothing (the rows are built filled).
    bool RefreshAllItems(bool notifyWindow) override;
    bool FillGrid(unsigned id, bool repaint) override;
    bool ApplyItemChange(int code, CPropGridItem* item) override;

protected:
    // The editor's categories into the grid.
    void BuildChannelSet();
    // The editor's part of a change; false when the row is not the editor's.
    bool ApplyChannelSetChange(int code, CPropGridItem* item);

private:
    std::unique_ptr<CChannelSetEditor> m_editor;
};

// The active-devices chart's panel.
class CChartControlDevices : public CChartControlDvCh {
    Q_OBJECT

public:
    using CChartControlDvCh::CChartControlDvCh;

    bool RefreshAllItems(bool notifyWindow) override;
};
