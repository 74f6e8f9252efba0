/*
 * Fills and applies the panel of the devices over time chart, where one channel or band serves the
 * whole chart and each trace has its own category. A change of channel therefore restarts the
 * whole window, a change of category just its trace. The category list built by
 * ReadCategoryChoices is kept in m_categories, because a pick comes back as text and has to be
 * matched to an id.
 */
#include "charts/ui/CChartControlDvT.h"

#include "charts/CChartSettingsDvT.h"
#include "charts/CategoryTable.h"
#include "charts/TimeChartTexts.h"
#include "charts/ui/TimeChartPanelRows.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "panels/GraphPanelTarget.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/propgrid/CPropGridItem.h"
#include "window/SettingChange.h"

#include <algorithm>

namespace timecharts {

std::vector<CategoryChoice> ReadCategoryChoices()
{
    channelcharts::CategoryTable table = channelcharts::ReadCategoryTable(BKestorPtr().Get());
    // Sorting by name puts equal names side by side, which the neighbour test below depends on;
    // being stable, it keeps them in table order.
    std::stable_sort(table.begin(), table.end(),
                     [](const channelcharts::Category& a, const channelcharts::Category& b) { return a.name < b.name; });
    // Added outside the sort, so the choice for all categories stays on top.
    std::vector<CategoryChoice> choices{
        {CChartTraceSettingsDvT::kAllCategories, StringTable::Instance().Text(timetext::kAllCategories)}};
    for (std::size_t k = 0; k < table.size(); ++k) {
        // A name is shared when the entry before or after it has the same one. The id is then
        // appended to keep the texts distinct: "Phone" with ids 4 and 9 and "TV" with id 2 become
        // "Phone (4)", "Phone (9)" and "TV".
        const bool shared = (k > 0 && table[k - 1].name == table[k].name)
                         || (k + 1 < table.size() && table[k + 1].name == table[k].name);
        choices.push_back({table[k].id, shared ? QStringLiteral("%1 (%2)").arg(table[k].name).arg(table[k].id)
                                               : table[k].name});
    }
    return choices;
}

}  // namespace timecharts

CChartControlDvT::CChartControlDvT(GraphPanelTarget& window, CChartSettingsDvT& settings, QWidget* parent)
    : CTimeChartControl(window, settings, timetext::kCategory, kCategoryItems, parent), m_devices(settings),
      m_categories(timecharts::ReadCategoryChoices())
{
}

void CChartControlDvT::BuildGeneralRows(CPropGridItem& general)
{
    // The row starts without choices; FillChannel supplies them together with the value.
    general.AddChildItem(timecharts::NewChoiceRow(timetext::kChannel, kChannelItem));
}

bool CChartControlDvT::RefreshAllItems(bool notifyWindow)
{
    FillGrid(kRangeItem, false);
    FillGrid(kChannelItem, false);
    FillGrid(kTraceItems, false);
    if (notifyWindow)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
    return true;
}

bool CChartControlDvT::FillGrid(unsigned id, bool repaint)
{
    // The channel row is this panel's own addition; other ids belong to the base class.
    if (id != kChannelItem)
        return CTimeChartControl::FillGrid(id, repaint);
    if (!PanelExists())
        return false;
    FillChannel();
    return true;
}

void CChartControlDvT::FillChannel()
{
    CPropGridItem* row = RowById(kChannelItem);
    if (row == nullptr)
        return;
    const BBCManager& manager = *BBCManager::GetInstance();
    row->SetConstraints(timecharts::MonitoredChoices(manager));
    // A channel that is no longer monitored gives way to the fallback band before the name is
    // looked up, so row and settings show the band in use.
    const bool replaced = !manager.IsMonitored(m_devices.GetChannelId());
    if (replaced) {
        m_devices.SetChannelId(manager.GetFallbackBand().GetId());
        Window().ShowBandWarning();
    }
    m_devices.SetChannelName(timecharts::ChannelOrBandName(manager, m_devices.GetChannelId()));
    row->SetValue(m_devices.GetChannelName());
    // Sent last, once the settings hold the new band, and for the whole window because the traces
    // share this channel.
    if (replaced)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
}

void CChartControlDvT::FillSubjects()
{
    // Read afresh on each fill and kept, so the texts in the rows and those searched by
    // ApplyOwnChange are the same list.
    m_categories = timecharts::ReadCategoryChoices();
    QStringList texts;
    for (const timecharts::CategoryChoice& choice : m_categories)
        texts.append(choice.text);
    for (int i = 0; i < CGraphSettings::kMaxTraces; ++i) {
        CPropGridItem* row = RowById(kCategoryItems + static_cast<unsigned>(i));
        if (row == nullptr)
            continue;
        row->SetConstraints(texts);
        CChartTraceSettingsDvT& trace = m_devices.Trace(i);
        const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                        [&](const timecharts::CategoryChoice& c) { return c.id == trace.GetCategoryId(); });
        // A category the session does not know leaves the row as it was; the trace keeps its id.
        if (found == m_categories.end())
            continue;
        row->SetValue(found->text);
        trace.SetCategoryName(found->text);
    }
}

bool CChartControlDvT::ApplyOwnChange(CPropGridItem& item)
{
    if (const int trace = SubjectTrace(item); trace >= 0) {
        // Matched on the full text, including an appended id, which is how two categories of the
        // same name are told apart. A text that is not in the list stores id 0.
        const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                        [&](const timecharts::CategoryChoice& c) { return c.text == item.GetValue(); });
        m_devices.Trace(trace).SetCategoryId(found != m_categories.end() ? found->id : 0);
        m_devices.Trace(trace).SetCategoryName(item.GetValue());
        Window().ApplySettingChange(settingchange::RestartTrace, trace);
        return true;
    }
    if (item.GetID() != kChannelItem)
        return false;
    // When the text names nothing monitored, the channel's id and name stay, but the window still
    // restarts.
    if (const auto chosen = timecharts::MonitoredIdByName(*BBCManager::GetInstance(), item.GetValue())) {
        m_devices.SetChannelId(*chosen);
        m_devices.SetChannelName(item.GetValue());
    }
    Window().ApplySettingChange(settingchange::RestartAll, 0);
    return true;
}
