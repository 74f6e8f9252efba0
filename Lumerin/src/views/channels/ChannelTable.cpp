/*
 * Decides what each row of the channels table shows. Start fixes the monitored channels and the
 * row count, Refresh copies the summaries from the buffer and sorts them, and sourceOf then maps a
 * row number to a summary, or to a channel that has none. Cell, lookup and export calls build on
 * that mapping. The rows are pointers into the copied summaries, and the row map holds positions
 * in the sorted rows, so copying, sorting and mapping must happen in that order.
 */
#include "channels/ChannelTable.h"

#include "channels/ChannelRowOrder.h"
#include "channels/ChannelStringIds.h"

#include "bbc/BBCManager.h"
#include "format/CsvText.h"
#include "support/StringTable.h"
#include "texts/DeviceTextSources.h"

#include <Kestor/KestorBuffers.h>

#include <algorithm>

std::vector<std::int32_t> ChannelTable::MonitoredRuntimeIds(const BBCManager& manager)
{
    std::vector<std::int32_t> ids;
    for (const BBCChannel* channel : manager.GetMonitoredChannels()) {
        std::int32_t id = 0;
        // A channel that yields no runtime id is left out, since rows are found by that id.
        if (channel->GetRuntimeId(id))
            ids.push_back(id);
    }
    return ids;
}

bool ChannelTable::IsMonitored(const BBCManager& manager, std::int32_t runtimeId)
{
    const DeviceTextSources sources{nullptr, &manager};
    return runtimeId >= 0 && sources.MonitoredChannel(static_cast<std::uint32_t>(runtimeId)) != nullptr;
}

void ChannelTable::Start(std::vector<std::int32_t> monitoredIds)
{
    Stop();
    m_monitored = std::move(monitoredIds);
    // A channel of two selected plans is monitored once.
    std::sort(m_monitored.begin(), m_monitored.end());
    // std::unique only drops neighbours, so it needs the sort above; the ascending order is also
    // what monitoredEntry relies on.
    m_monitored.erase(std::unique(m_monitored.begin(), m_monitored.end()), m_monitored.end());
    m_itemCount = m_monitored.empty() ? kRowsWithoutChannels : static_cast<int>(m_monitored.size());
}

// The sort key is left alone, so the next Refresh orders its rows as before.
void ChannelTable::Stop()
{
    m_summaries.clear();
    m_rows.clear();
    m_rowMap.clear();
    m_withoutSummary.clear();
    m_itemCount = 0;
}

void ChannelTable::Refresh(ChannelSummaryBuffer& buffer, const MonitoredTest& isMonitored)
{
    m_rows.clear();
    m_rowMap.clear();
    m_withoutSummary.clear();
    m_summaries.clear();
    const int counted = buffer.getChannelSummaryCount();
    if (counted > 0) {
        m_summaries.resize(static_cast<std::size_t>(counted));
        const int copied = buffer.cpyChannelSummaries(m_summaries.data(), counted);
        // The buffer may hand over another number than it counted, or a negative one; the clamp
        // keeps only entries that were filled.
        m_summaries.resize(static_cast<std::size_t>(std::clamp(copied, 0, counted)));
    }
    for (const ChannelSummary& summary : m_summaries) {
        // Pointers are taken only now, after the last resize, because a resize could move the
        // summaries and leave them dangling.
        if (isMonitored(summary.channelNumber))
            m_rows.push_back(&summary);
    }
    if (m_rows.empty()) {
        m_summaries.clear();
        return;
    }
    Sort(m_sort);
}

// Only the pointers move, but the map stores row positions, so it has to be rebuilt after each
// sort.
void ChannelTable::Sort(const channelcolumn::SortKey& key)
{
    m_sort = key;
    std::sort(m_rows.begin(), m_rows.end(), channelorder::ComparatorFor(key));
    rebuildRowMap();
}

void ChannelTable::rebuildRowMap()
{
    m_rowMap.clear();
    m_withoutSummary.clear();
    if (m_rows.empty())
        return;
    // If two summaries name the same channel, emplace keeps the first, the one sorted higher up.
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowMap.emplace(m_rows[row]->channelNumber, static_cast<int>(row));
    for (const std::int32_t id : m_monitored) {
        if (m_rowMap.find(id) == m_rowMap.end())
            m_withoutSummary.push_back(id);
    }
}

// Monitored ids are held ascending, so a descending channel sort reads them from the end: of five,
// row 0 gives entry 4. Row 5 gives -1, which the caller has to reject.
int ChannelTable::monitoredEntry(int row) const
{
    const int count = static_cast<int>(m_monitored.size());
    const bool reversed = m_sort.columnId == channelcolumn::kChannel && !m_sort.ascending;
    return reversed ? count - 1 - row : row;
}

ChannelTable::RowSource ChannelTable::sourceOf(int row) const
{
    if (row < 0)
        return {};
    const int summaryRows = SummaryRowCount();
    // In channel order, or with no summaries at all, rows follow the monitored list, so a channel
    // without a summary keeps its place among the others.
    if (summaryRows == 0 || m_sort.columnId == channelcolumn::kChannel) {
        const int entry = monitoredEntry(row);
        if (entry < 0 || entry >= static_cast<int>(m_monitored.size()))
            return {};
        const std::int32_t id = m_monitored[static_cast<std::size_t>(entry)];
        const auto found = m_rowMap.find(id);
        return {found != m_rowMap.end() ? m_rows[static_cast<std::size_t>(found->second)] : nullptr, id, true};
    }
    if (row < summaryRows) {
        const ChannelSummary* summary = m_rows[static_cast<std::size_t>(row)];
        return {summary, summary->channelNumber, true};
    }
    // Under any other sort the channels without a summary come last, in id order. With three
    // summaries and five monitored channels, rows 3 and 4 take entries 0 and 1.
    const std::size_t entry = static_cast<std::size_t>(row - summaryRows);
    return entry < m_withoutSummary.size() ? RowSource{nullptr, m_withoutSummary[entry], true} : RowSource{};
}

ChannelCellInfo ChannelTable::GetCellInfo(int row, int columnIndex, int columnId,
                                          const ChannelCellSources& sources) const
{
    ChannelCellInfo info;
    if (m_monitored.empty()) {
        // The hint row: its first three columns, whichever they are.
        if (row == 1 && columnIndex >= 0 && columnIndex < 3)
            info.text = StringText(channeltext::kNoMonitoredChannels + columnIndex);
        return info;
    }
    const RowSource source = sourceOf(row);
    if (!source.valid)
        return info;
    if (source.summary != nullptr)
        return channelcells::FormatCell(*source.summary, columnId, sources);
    info.runtimeId = source.runtimeId;
    // The name goes into whichever column is displayed first, even if that is not the channel
    // column; the rest stay blank.
    if (columnIndex == 0)
        info.text = sources.ChannelName(source.runtimeId);
    return info;
}

bool ChannelTable::RowHasData(int row) const
{
    return !m_monitored.empty() && sourceOf(row).summary != nullptr;
}

std::int32_t ChannelTable::RowRuntimeId(int row) const
{
    return m_monitored.empty() ? 0 : sourceOf(row).runtimeId;
}

// Searches the displayed rows through sourceOf, so it also finds channels without a summary, which
// the row map does not hold.
int ChannelTable::RowOf(std::int32_t runtimeId) const
{
    for (int row = 0; row < m_itemCount; ++row) {
        const RowSource source = sourceOf(row);
        if (source.valid && source.runtimeId == runtimeId)
            return row;
    }
    return -1;
}

bool ChannelTable::HasChannel(std::int32_t runtimeId) const
{
    const ChannelSummary* summary = FindSummary(runtimeId);
    return summary != nullptr && channelcells::SummaryHasData(*summary);
}

// The pointer is good only until the next Refresh, Start or Stop, each of which clears the
// summaries.
const ChannelSummary* ChannelTable::FindSummary(std::int32_t runtimeId) const
{
    const auto found = m_rowMap.find(runtimeId);
    return found != m_rowMap.end() ? m_rows[static_cast<std::size_t>(found->second)] : nullptr;
}

QString ChannelTable::ExportText(const QString& title, const QStringList& headers, const std::vector<int>& columnIds,
                                 const ChannelCellSources& sources) const
{
    QString text = title + QStringLiteral("\n\n") + format::CsvRow(headers) + QLatin1Char('\n');
    for (int row = 0; row < m_itemCount; ++row) {
        QStringList fields;
        // Taking the text from GetCellInfo keeps the export in step with the table's current sort
        // and column order; alerts are not written.
        for (std::size_t index = 0; index < columnIds.size(); ++index)
            fields << GetCellInfo(row, static_cast<int>(index), columnIds[index], sources).text;
        text += format::CsvRow(fields) + QLatin1Char('\n');
    }
    return text;
}
