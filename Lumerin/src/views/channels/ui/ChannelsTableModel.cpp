/*
 * Answers the list's requests by translating a view column to a column id and asking the borrowed
 * table for that cell with the current sources. No cell text is stored, so what the list shows
 * follows the table at the moment of the request. The row count, by contrast, is cached, and
 * SetColumns and Reset read it anew inside a model reset.
 */
#include "channels/ui/ChannelsTableModel.h"

#include "channels/ChannelColumns.h"
#include "channels/ChannelTable.h"

#include "alerts/CAlertSettings.h"
#include "support/StringTable.h"

ChannelsTableModel::ChannelsTableModel(const ChannelTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

void ChannelsTableModel::SetColumns(std::vector<int> columnIds)
{
    beginResetModel();
    // Columns and row count change together between begin and end of the reset, so the list never
    // sees new columns with an old count.
    m_columns = std::move(columnIds);
    m_rows = m_table.ItemCount();
    endResetModel();
}

// Turns a display position into a column id: with columns {4, 0, 7}, position 2 gives 7, and
// position 3 or -1 gives -1.
int ChannelsTableModel::ColumnId(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<std::size_t>(column)]
                                                                        : -1;
}

void ChannelsTableModel::Reset()
{
    beginResetModel();
    m_rows = m_table.ItemCount();
    endResetModel();
}

void ChannelsTableModel::Update()
{
    if (rowCount() != m_rows || columnCount() == 0) {
        Reset();
        return;
    }
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

ChannelCellInfo ChannelsTableModel::CellInfo(const QModelIndex& index) const
{
    return m_table.GetCellInfo(index.row(), index.column(), ColumnId(index.column()), m_sources);
}

int ChannelsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ChannelsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ChannelsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return CellInfo(index).text;
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole: {
        // Levels other than high and low return an empty variant, which leaves the cell's normal
        // background.
        const int level = CellInfo(index).alertLevel;
        if (level == CAlertSettings::kLevelHigh)
            return kAlarmColour;
        if (level == CAlertSettings::kLevelLow)
            return kWarningColour;
        return {};
    }
    case Qt::ToolTipRole: {
        const QString text = CellInfo(index).alertText;
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case kHasDataRole: return m_table.RowHasData(index.row());
    case kColumnIdRole: return ColumnId(index.column());
    default: return {};
    }
}

QVariant ChannelsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // For a vertical header the section is a row number; ColumnId checks the range, so looking it
    // up before the orientation test is harmless. The validity test must come before the id
    // indexes kStrings.
    const int id = ColumnId(section);
    if (orientation != Qt::Horizontal || !channelcolumn::IsValid(id))
        return {};
    const channelcolumn::Strings& strings = channelcolumn::kStrings[static_cast<std::size_t>(id)];
    switch (role) {
    case Qt::DisplayRole: return StringText(strings.header);
    case Qt::ToolTipRole: return StringText(strings.tooltip);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case kColumnIdRole: return id;
    default: return {};
    }
}
