#pragma once
// The devices list as a table model: one row per shown row of the list, one column per shown
// column id; while the list holds nothing after a start, a single row carries the placeholder
// text. Texts come ready made from the rows, so an update only tells the view.

#include "devices/DeviceRowList.h"

#include <QAbstractTableModel>

#include <vector>

class DevicesTableModel : public QAbstractTableModel, public DeviceListListener {
    Q_OBJECT

public:
    // The row of a list item; null for the placeholder.
    static constexpr int kRowRole = Qt::UserRole + 1;

    // The list is borrowed and must outlive the model; the model becomes its listener.
    DevicesTableModel(DeviceRowList& list, QString placeholder, QObject* parent = nullptr);
    ~DevicesTableModel() override;

    // The shown column ids in model column order.
    void SetColumns(std::vector<int> columnIds);
    const std::vector<int>& Columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void BeginInsertRows(int first, int count) override { beginInsertRows(QModelIndex(), first, first + count - 1); }
    void EndInsertRows() override { endInsertRows(); }
    void BeginRemoveRows(int first, int count) override { beginRemoveRows(QModelIndex(), first, first + count - 1); }
    void EndRemoveRows() override { endRemoveRows(); }
    void RowChanged(int index) override;
    void BeginReset() override { beginResetModel(); }
    void EndReset() override { endResetModel(); }

private:
    DeviceRowList& m_list;
    QString m_placeholder;
    std::vector<int> m_columns;
};
