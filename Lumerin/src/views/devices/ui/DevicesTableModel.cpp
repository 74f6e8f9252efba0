#include "devices/ui/DevicesTableModel.h"

#include "format/ValueText.h"

DevicesTableModel::DevicesTableModel(DeviceRowList& list, QString placeholder, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_placeholder(std::move(placeholder))
{
    m_list.SetListener(this);
}

DevicesTableModel::~DevicesTableModel()
{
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
    if (m_list.IsPlaceholderShown()) {
        if (role == Qt::DisplayRole && index.column() == 0)
            return m_placeholder;
        return {};
    }
    if (index.row() >= m_list.Count())
        return {};
    const DeviceRow& row = m_list.At(index.row());
    if (role == kRowRole)
        return QVariant::fromValue(static_cast<const void*>(&row));
    if (role != Qt::DisplayRole)
        return {};
    const int id = m_columns[static_cast<std::size_t>(index.column())];
    if (DeviceRowList::IsGroup(row))
        return id == devicecolumn::kName ? QStringLiteral("%1 [%2]").arg(row.groupPath.back()).arg(row.deviceCount) : QString();
    // List mode shows the name with its spaces normalised; tree mode's delegate draws it.
    return id == devicecolumn::kName && !m_list.IsTreeMode() ? NormalizeSpaces(row.texts[id]) : row.texts[id];
}

void DevicesTableModel::RowChanged(int index)
{
    emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}
