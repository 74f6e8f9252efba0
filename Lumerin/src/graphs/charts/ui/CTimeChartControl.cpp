/*
 * Runs the settings panel shared by the time charts: a range row, the derived panel's general
 * rows, and a subject and a statistic row for each trace. Build creates the rows, FillGrid copies
 * the settings into them, and ApplyItemChange writes a user's choice back and tells the window
 * which traces to restart. Per-trace rows are found by a base id plus the trace index.
 */
#include "charts/ui/CTimeChartControl.h"

#include "charts/CTimeChartSettings.h"
#include "charts/TimeChartTexts.h"
#include "charts/ui/TimeChartPanelRows.h"

#include "panels/GraphPanelTarget.h"
#include "propgrid/PropGridCodes.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"
#include "window/SettingChange.h"

CTimeChartControl::CTimeChartControl(GraphPanelTarget& window, CTimeChartSettings& settings, int subjectCaption,
                                     unsigned firstSubjectItem, QWidget* parent)
    : CGraphControl(window, settings, parent), m_time(settings), m_subjectCaption(subjectCaption),
      m_firstSubjectItem(firstSubjectItem)
{
}

void CTimeChartControl::Build()
{
    auto* general = new CPropGridItem(timetext::kGeneralCategory);
    Grid().AddCategory(general);
    general->AddChildItem(timecharts::NewChoiceRow(timetext::kRange, kRangeItem));
    BuildGeneralRows(*general);
    general->setExpanded(true);
    // Has to run before the loop, which looks the trace categories up by id and skips those not
    // found.
    BuildTraceCategories(false, false);
    for (unsigned i = 0; i < CGraphSettings::kMaxTraces; ++i) {
        CPropGridItem* trace = RowById(kTraceItems + i);
        if (trace == nullptr)
            continue;
        trace->AddChildItem(timecharts::NewChoiceRow(m_subjectCaption, m_firstSubjectItem + i));
        trace->AddChildItem(timecharts::NewChoiceRow(timetext::kStatistic, kStatisticItems + i));
        trace->setExpanded(true);
    }
}

bool CTimeChartControl::PanelExists() const
{
    // The range row is made by Build, so its presence shows that the grid can be filled.
    return RowById(kRangeItem) != nullptr;
}

int CTimeChartControl::SubjectTrace(const CPropGridItem& item) const
{
    const unsigned id = item.GetID();
    // Maps a row back to its trace: with a first id of 500, id 502 gives 2, and ids outside the
    // block give -1.
    return id >= m_firstSubjectItem && id < m_firstSubjectItem + CGraphSettings::kMaxTraces
             ? static_cast<int>(id - m_firstSubjectItem)
             : -1;
}

bool CTimeChartControl::FillGrid(unsigned id, bool repaint)
{
    if (!PanelExists())
        return false;
    if (id == kRangeItem) {
        timecharts::FillRangeRow(*RowById(kRangeItem), m_time);
        return true;
    }
    // A block's first id stands for the whole block and refills the rows of all traces.
    if (id == kStatisticItems) {
        FillStatistics();
        return true;
    }
    if (id == m_firstSubjectItem) {
        FillSubjects();
        return true;
    }
    if (id == kTraceItems) {
        FillSubjects();
        FillStatistics();
        for (unsigned i = 0; i < CGraphSettings::kMaxTraces; ++i)
            CGraphControl::FillGrid(kTraceItems + i, repaint);
        return true;
    }
    return false;
}

void CTimeChartControl::FillStatistics()
{
    for (int i = 0; i < CGraphSettings::kMaxTraces; ++i) {
        // The range length goes into each row, so these rows need refilling after the range
        // changes.
        if (CPropGridItem* row = RowById(kStatisticItems + static_cast<unsigned>(i)))
            timecharts::FillStatisticRow(*row, m_time.IsLongRange(), m_time.GetTrace(i)->GetTraceType());
    }
}

bool CTimeChartControl::ApplyItemChange(int code, CPropGridItem* item)
{
    // Comes before any filtering, so other codes and a null item are passed on as well.
    MarkViewModified(code, item);
    if (code != propgrid::kValueChanged || item == nullptr)
        return CGraphControl::ApplyItemChange(code, item);
    const unsigned id = item->GetID();
    if (id >= kStatisticItems && id < kStatisticItems + CGraphSettings::kMaxTraces) {
        const int trace = static_cast<int>(id - kStatisticItems);
        // The type is stored before the restart, because a window opening the trace's buffer reads
        // it from the settings.
        m_time.GetTrace(trace)->SetTraceType(timecharts::StatisticOfText(item->GetValue()));
        Window().ApplySettingChange(settingchange::RestartTrace, trace);
        return true;
    }
    if (id == kRangeItem) {
        // Only an applied choice refills the statistics and restarts all traces; the event counts
        // as handled either way.
        if (timecharts::ApplyRangeChoice(*item, m_time)) {
            FillGrid(kStatisticItems, true);
            Window().ApplySettingChange(settingchange::RestartAll, 0);
        }
        return true;
    }
    // The derived panel's own rows get the first chance; the base sees the change only if they
    // decline it.
    return ApplyOwnChange(*item) || CGraphControl::ApplyItemChange(code, item);
}
