/*
 * Puts an AlertThresholdTable before a Qt view: texts, colours and editability come from the
 * table, and the model adds alignment and captions. Editing makes a detour: setData only emits
 * CellEdited, the receiver changes the table through Table(), and Refresh then has the view read
 * it again. The alert switch is the model's own state and affects nothing but the background.
 */
#include "settings/AlertThresholdModel.h"

#include "support/StringTable.h"

AlertThresholdModel::AlertThresholdModel(AlertThresholdList list, QObject* parent)
    : QAbstractTableModel(parent), m_table(list)
{
}

void AlertThresholdModel::SetAlertSwitch(bool on)
{
    if (m_switchOn != on) {
        m_switchOn = on;
        Refresh();
    }
}

void AlertThresholdModel::Refresh()
{
    // An empty table has no last cell, so there is no range to announce.
    if (m_table.RowCount() > 0) {
        emit dataChanged(index(0, 0), index(m_table.RowCount() - 1, AlertThresholdTable::kColumnCount - 1));
    }
}

int AlertThresholdModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_table.RowCount();
}

int AlertThresholdModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AlertThresholdTable::kColumnCount;
}

QVariant AlertThresholdModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.CellText(index.row(), index.column());
    case Qt::BackgroundRole:
        if (const auto color = m_table.Background(index.row(), index.column(), m_switchOn)) {
            return *color;
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == AlertThresholdTable::kLabelColumn ? static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter)
                                                                   : static_cast<int>(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant AlertThresholdModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no caption, where the base class would number them.
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case AlertThresholdTable::kHighColumn:
        return StringTable::Instance().Text(kHighCaption);
    case AlertThresholdTable::kLowColumn:
        return StringTable::Instance().Text(kLowCaption);
    default:
        return QString();
    }
}

Qt::ItemFlags AlertThresholdModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_table.IsEditable(index.row(), index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool AlertThresholdModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && role == Qt::EditRole && m_table.IsEditable(index.row(), index.column())) {
        emit CellEdited(index.row(), index.column(), value.toString());
    }
    // False tells the view that the model took no value; the cell shows the old text until the
    // table changes and Refresh is called.
    return false;
}
