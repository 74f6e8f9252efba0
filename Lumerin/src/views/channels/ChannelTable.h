#pragma once
// The channels view's data without widgets: the monitored channels by runtime id, the last
// copy of the session's channel summaries, the rows of the monitored ones in sort order, the
// monitored channels without a summary, and what each cell of the table shows. GUI thread.

#include "channels/ChannelCells.h"
#include "channels/ChannelColumns.h"

#include <Kestor/KestorDataSets.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class BBCManager;
class ChannelSummaryBuffer;

class ChannelTable {
public:
    // The table's rows while no channel is monitored: the second carries the hint.
    static constexpr int kRowsWithoutChannels = 2;

    // Whether the session still monitors the channel of a runtime id.
    using MonitoredTest = std::function<bool(std::int32_t runtimeId)>;

    // The runtime ids of the manager's monitored channels that have one.
    static std::vector<std::int32_t> MonitoredRuntimeIds(const BBCManager& manager);
    // Whether the manager monitors the channel of a runtime id.
    static bool IsMonitored(const BBCManager& manager, std::int32_t runtimeId);

    // Starts over on the monitored channels' runtime ids (sorted here, each once); the item count becomes
    // their number, or 2 with none. Summaries are dropped.
    void Start(std::vector<std::int32_t> monitoredIds);
    // Drops the summaries and rows; the item count becomes 0.
    void Stop();

    // Copies the buffer's summaries out (as many as it copied, never more than it counted),
    // keeps the monitored ones as rows in sort order and lists the monitored channels without
    // one. The item count stays.
    void Refresh(ChannelSummaryBuffer& buffer, const MonitoredTest& isMonitored);
    // Re-sorts the rows by a checked key.
    void Sort(const channelcolumn::SortKey& key);
    const channelcolumn::SortKey& SortKeyInUse() const { return m_sort; }

    int ItemCount() const { return m_itemCount; }
    int SummaryRowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<std::int32_t>& MonitoredIds() const { return m_monitored; }
    const std::vector<std::int32_t>& ChannelsWithoutSummary() const { return m_withoutSummary; }

    // What a cell shows: `columnIndex` is its display position, `columnId` the column there.
    ChannelCellInfo GetCellInfo(int row, int columnIndex, int columnId, const ChannelCellSources& sources) const;
    // The row shows a summary.
    bool RowHasData(int row) const;
    // The runtime id of a row's channel; 0 for a row without one.
    std::int32_t RowRuntimeId(int row) const;
    // The row of a channel's runtime id, or -1.
    int RowOf(std::int32_t runtimeId) const;
    // The channel has a row with a summary that counts an in-network AP, an interferer or an
    // overlapping network.
    bool HasChannel(std::int32_t runtimeId) const;
    // The summary shown for a channel; null when it has none.
    const ChannelSummary* FindSummary(std::int32_t runtimeId) const;

    // The table as comma-separated text: the title, a blank line, the headers, then every item's
    // cells in display order; fields holding a comma, a quote or a line end are quoted.
    QString ExportText(const QString& title, const QStringList& headers, const std::vector<int>& columnIds,
                       const ChannelCellSources& sources) const;

private:
    struct RowSource {
        const ChannelSummary* summary = nullptr;
        std::int32_t runtimeId = 0;
        // False for a row beyond the summaries and the channels without one.
        bool valid = false;
    };
    RowSource sourceOf(int row) const;
    // Entry of the monitored list a row shows while sorted by channel or without summaries.
    int monitoredEntry(int row) const;
    void rebuildRowMap();

    std::vector<std::int32_t> m_monitored;
    std::vector<ChannelSummary> m_summaries;
    std::vector<const ChannelSummary*> m_rows;
    std::unordered_map<std::int32_t, int> m_rowMap;
    std::vector<std::int32_t> m_withoutSummary;
    channelcolumn::SortKey m_sort;
    int m_itemCount = 0;
};
