/*
 * Presents the row list to Qt's views and translates the list's change notices into model signals.
 * The list calls a Begin method before it changes and the matching End method afterwards, and
 * outside a batch these pass straight through. Inside a batch the first structural change opens a
 * model reset that stays open until EndBatch, while changes to row contents merely widen a range.
 * Cells are read from the list on demand, so the model holds no copy of the rows.
 */
#include "devices/ui/DevicesTableModel.h"

#include "devices/DevicesColumns.h"
#include "format/ValueText.h"
#include "support/StringTable.h"

#include <algorithm>

DevicesTableModel::DevicesTableModel(DeviceRowList& list, QString placeholder, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_placeholder(std::move(placeholder))
{
    m_list.SetListener(this);
}

DevicesTableModel::~DevicesTableModel()
{
    // The list outlives the model, so it must not keep a pointer to it.
    m_list.SetListener(nullptr);
}

void DevicesTableModel::SetColumns(std::vector<int> columnIds)
{
    beginResetModel();
    m_columns = std::move(columnIds);
    endResetModel();
}

int DevicesTableModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat even in tree mode: groups and devices are rows of one table, and no row
    // has children.
    if (parent.isValid())
        return 0;
    return m_list.IsPlaceholderShown() ? 1 : m_list.Count();
}

int DevicesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DevicesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    // The placeholder row has no list row behind it, so it is answered before the list is
    // accessed. It has text in column 0 and nothing for the other roles.
    if (m_list.IsPlaceholderShown()) {
        if (role == Qt::DisplayRole && index.column() == 0)
            return m_placeholder;
        return {};
    }
    if (index.row() >= m_list.Count())
        return {};
    const DeviceRow& row = m_list.At(index.row());
    const int id = m_columns[static_cast<std::size_t>(index.column())];
    // The pointer refers to the list's own row, so it must be used at once and not kept across a
    // change of the list.
    if (role == kRowRole)
        return QVariant::fromValue(static_cast<const void*>(&row));
    if (role == kColumnIdRole)
        return id;
    if (role == Qt::TextAlignmentRole) {
        const devicescolumns::Align align = devicescolumns::kColumns[static_cast<std::size_t>(id)].align;
        const Qt::Alignment horizontal = align == devicescolumns::Align::Left    ? Qt::AlignLeft
                                         : align == devicescolumns::Align::Right ? Qt::AlignRight
                                                                                 : Qt::AlignHCenter;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    // A group has text in its name column alone: the last part of its path and the count, such as
    // "Phones [3]".
    if (DeviceRowList::IsGroup(row))
        return id == devicecolumn::kName ? QStringLiteral("%1 [%2]").arg(row.groupPath.back()).arg(row.deviceCount) : QString();
    // List mode shows the name with its spaces normalised; tree mode's delegate draws it.
    return id == devicecolumn::kName && !m_list.IsTreeMode() ? NormalizeSpaces(row.texts[id]) : row.texts[id];
}

QVariant DevicesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    // The section gives a column id, and the id gives the entry in the column table; sections and
    // ids need not be the same numbers.
    const devicescolumns::Column& column = devicescolumns::kColumns[static_cast<std::size_t>(m_columns[static_cast<std::size_t>(section)])];
    if (role == Qt::DisplayRole)
        return StringTable::Instance().Text(column.headerString);
    if (role == Qt::ToolTipRole)
        return StringTable::Instance().Text(column.tooltipString);
    return {};
}

void DevicesTableModel::BeginBatch()
{
    m_batch = true;
    m_batchReset = false;
    // -1 means that no row has been touched yet.
    m_firstChanged = m_lastChanged = -1;
}

bool DevicesTableModel::EndBatch()
{
    m_batch = false;
    // A reset makes the view read everything again, so the collected range is not reported as
    // well.
    if (m_batchReset) {
        endResetModel();
        return true;
    }
    // The single notice spans everything between the outermost changes: rows 2 and 7 report 2 to
    // 7. Without columns there is no valid index to report.
    if (m_firstChanged >= 0 && columnCount() > 0)
        emit dataChanged(index(m_firstChanged, 0), index(m_lastChanged, columnCount() - 1));
    return false;
}

void DevicesTableModel::BatchStructureChanging()
{
    // Several structural changes in a batch share one reset, because each beginResetModel needs
    // exactly one endResetModel.
    if (!m_batchReset) {
        m_batchReset = true;
        beginResetModel();
    }
}

void DevicesTableModel::BeginInsertRows(int first, int count)
{
    // Qt takes the last row inclusively: 3 rows from row 4 are reported as 4 to 6.
    if (m_batch)
        BatchStructureChanging();
    else
        beginInsertRows(QModelIndex(), first, first + count - 1);
}

void DevicesTableModel::EndInsertRows()
{
    // In a batch the reset is still open, and EndBatch closes it.
    if (!m_batch)
        endInsertRows();
}

void DevicesTableModel::BeginRemoveRows(int first, int count)
{
    // The removed rows are still in the list at this point; Qt needs the notice before they go.
    if (m_batch)
        BatchStructureChanging();
    else
        beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void DevicesTableModel::EndRemoveRows()
{
    if (!m_batch)
        endRemoveRows();
}

void DevicesTableModel::BeginReset()
{
    // A reset by the list joins the batch's own reset instead of nesting a second one.
    if (m_batch)
        BatchStructureChanging();
    else
        beginResetModel();
}

void DevicesTableModel::EndReset()
{
    if (!m_batch)
        endResetModel();
}

void DevicesTableModel::RowChanged(int index)
{
    if (!m_batch) {
        emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
        return;
    }
    // Once a reset is open, the rows are read again anyway and earlier indexes may no longer fit.
    if (m_batchReset)
        return;
    // The first change replaces the -1, which min would otherwise keep. Changes to rows 5, 2 and 9
    // end as the range 2 to 9.
    m_firstChanged = m_firstChanged < 0 ? index : std::min(m_firstChanged, index);
    m_lastChanged = std::max(m_lastChanged, index);
}
