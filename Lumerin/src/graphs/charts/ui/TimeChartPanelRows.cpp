/*
 * Fills the shared panel rows from the settings and turns chosen texts back into values. Choices
 * are matched by their displayed text, so filling and applying must use the same string table
 * texts. The monitored names are offered by one function and resolved to ids by another.
 */
#include "charts/ui/TimeChartPanelRows.h"

#include "charts/CTimeChartSettings.h"
#include "charts/TimeChartTexts.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "support/StringTable.h"
#include "ui/propgrid/CPropGridItem.h"

namespace timecharts {

CPropGridItem* NewChoiceRow(int captionId, unsigned id)
{
    auto* row = new CPropGridItem(captionId);
    row->SetDropDown(true);
    row->SetID(id);
    return row;
}

void FillRangeRow(CPropGridItem& row, CTimeChartSettings& settings)
{
    QStringList texts;
    for (const RangeChoice& choice : kRangeChoices)
        texts.append(StringTable::Instance().Text(choice.textId));
    row.SetConstraints(texts);
    const int index = RangeChoiceIndex(settings.GetRange());
    // A range outside the table still gets the list of choices, but the row's value and the
    // settings' caption stay untouched.
    if (index < 0)
        return;
    row.SetValue(texts[index]);
    settings.SetRangeCaption(texts[index]);
}

bool ApplyRangeChoice(const CPropGridItem& row, CTimeChartSettings& settings)
{
    // The position in the row's list serves as the index into kRangeChoices, which holds only
    // because FillRangeRow adds the texts in table order.
    const auto index = row.GetConstraints().indexOf(row.GetValue());
    if (index < 0 || index >= static_cast<qsizetype>(kRangeChoices.size()))
        return false;
    settings.SetRange(kRangeChoices[static_cast<std::size_t>(index)].seconds);
    settings.SetRangeCaption(row.GetValue());
    return true;
}

void FillStatisticRow(CPropGridItem& row, bool longRange, int traceType)
{
    // Drops the old choices first, so a row that turns read-only keeps no list from a longer
    // range.
    row.SetConstraints({});
    if (!longRange) {
        row.SetValueFromId(timetext::kAverage);
        row.SetReadOnly(true);
        return;
    }
    QStringList texts;
    for (const int id : timetext::kStatisticChoices)
        texts.append(StringTable::Instance().Text(id));
    row.SetConstraints(texts);
    row.SetReadOnly(false);
    row.SetValueFromId(timetext::PanelStatistic(traceType));
}

std::int16_t StatisticOfText(const QString& text)
{
    if (text == StringTable::Instance().Text(timetext::kMinimum))
        return kMinimum;
    if (text == StringTable::Instance().Text(timetext::kMaximum))
        return kMaximum;
    // Unknown or empty text also ends here as the average.
    return kAverage;
}

QStringList MonitoredChoices(const BBCManager& manager)
{
    QStringList names = manager.AddMonitoredBandConstraints();
    for (const BBCChannel* channel : manager.GetMonitoredChannels())
        names.append(channel->GetName());
    return names;
}

std::optional<BBCChannelizationID> MonitoredIdByName(const BBCManager& manager, const QString& name)
{
    // Channels are asked first, so a channel wins when a band has the same name.
    if (const BBCChannel* channel = manager.GetMonitoredChannelByName(name))
        return channel->GetId();
    if (const BBCBand* band = manager.GetMonitoredBandByName(name))
        return band->GetId();
    return std::nullopt;
}

}  // namespace timecharts
