/*
 * Connects the channel-set editor to a property grid: building hands it the grid's rows, and
 * changes go to it before the general panel code gets them.
 */
#include "charts/ui/CChartControlDvCh.h"

#include "charts/CChannelChartSettings.h"

#include "panels/CChannelSetEditor.h"
#include "panels/GraphPanelTarget.h"
#include "panels/ui/PropGridChannelSetRows.h"
#include "window/SettingChange.h"

CChartControlDvCh::CChartControlDvCh(GraphPanelTarget& window, CChannelChartSettings& settings, QWidget* parent)
    : CGraphControl(window, settings, parent),
      m_editor(std::make_unique<CChannelSetEditor>(window, settings.ChannelSet()))
{
}

CChartControlDvCh::~CChartControlDvCh() = default;

void CChartControlDvCh::Build()
{
    BuildChannelSet();
}

void CChartControlDvCh::BuildChannelSet()
{
    // The adapter lives for this call alone, so the rows must not be reached through it later.
    PropGridChannelSetRows rows(Grid());
    m_editor->Build(rows);
}

bool CChartControlDvCh::RefreshAllItems(bool notifyWindow)
{
    if (notifyWindow)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
    return false;
}

bool CChartControlDvCh::FillGrid(unsigned id, bool)
{
    if (id != CChannelSetEditor::kFirstRowId || !IsInitialised())
        return false;
    // Emptied first, or the categories would appear twice. Build is virtual, so rows that a
    // derived panel adds, such as the duty cycle type row, come back too.
    ResetGrid();
    Build();
    FitCaptions();
    return true;
}

bool CChartControlDvCh::ApplyChannelSetChange(int code, CPropGridItem* item)
{
    return m_editor->ApplyItemChange(code, PropGridChannelSetRows::RowOf(item));
}

bool CChartControlDvCh::ApplyItemChange(int code, CPropGridItem* item)
{
    MarkViewModified(code, item);
    return ApplyChannelSetChange(code, item) || CGraphControl::ApplyItemChange(code, item);
}

// Passes over CChartControlDvCh's version, which would restart the window when notifyWindow is
// set.
bool CChartControlDevices::RefreshAllItems(bool notifyWindow)
{
    return CGraphControl::RefreshAllItems(notifyWindow);
}
