/*
 * Keeps the duty cycle traces on channels or bands that are still monitored, and passes a pick in
 * a trace's row on to its settings and then to the window as a restart of that trace.
 */
#include "charts/ui/CChartControlDCvT.h"

#include "charts/CChartSettingsDCvT.h"
#include "charts/TimeChartTexts.h"
#include "charts/ui/TimeChartPanelRows.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "panels/GraphPanelTarget.h"
#include "ui/propgrid/CPropGridItem.h"
#include "window/SettingChange.h"

CChartControlDCvT::CChartControlDCvT(GraphPanelTarget& window, CChartSettingsDCvT& settings, QWidget* parent)
    : CTimeChartControl(window, settings, timetext::kChannel, kChannelItems, parent), m_dutyCycle(settings)
{
}

bool CChartControlDCvT::RefreshAllItems(bool notifyWindow)
{
    FillGrid(kRangeItem, false);
    FillGrid(kTraceItems, false);
    if (notifyWindow)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
    return true;
}

void CChartControlDCvT::FillSubjects()
{
    const BBCManager& manager = *BBCManager::GetInstance();
    const QStringList choices = timecharts::MonitoredChoices(manager);
    for (int i = 0; i < CGraphSettings::kMaxTraces; ++i) {
        CPropGridItem* row = RowById(kChannelItems + static_cast<unsigned>(i));
        if (row == nullptr)
            continue;
        CChartTraceSettingsDCvT& trace = m_dutyCycle.Trace(i);
        row->SetConstraints(choices);
        // Tested before the name is looked up, so that the name and the row's value below come
        // from the final id.
        const bool replaced = !manager.IsMonitored(trace.GetChannelId());
        if (replaced) {
            trace.SetChannelId(manager.GetFallbackBand().GetId());
            Window().ShowBandWarning();
        }
        trace.SetChannelName(timecharts::ChannelOrBandName(manager, trace.GetChannelId()));
        row->SetValue(trace.GetChannelName());
        // The restart waits until id, name and row agree, and traces that kept their channel are
        // not disturbed.
        if (replaced)
            Window().ApplySettingChange(settingchange::RestartTrace, i);
    }
}

bool CChartControlDCvT::ApplyOwnChange(CPropGridItem& item)
{
    const int trace = SubjectTrace(item);
    // A negative index means the row is not one of the channel rows, and the change is left to
    // other handlers.
    if (trace < 0)
        return false;
    // A text matching no monitored channel or band leaves the id and name as they were; the trace
    // restarts either way.
    if (const auto chosen = timecharts::MonitoredIdByName(*BBCManager::GetInstance(), item.GetValue())) {
        m_dutyCycle.Trace(trace).SetChannelId(*chosen);
        m_dutyCycle.Trace(trace).SetChannelName(item.GetValue());
    }
    Window().ApplySettingChange(settingchange::RestartTrace, trace);
    return true;
}
