#pragma once
// The devices list as a table model: one row per shown row of the list, one column per shown
// column id; while the list holds nothing after a start, a single row carries the placeholder
// text. Texts come ready made from the rows, so an update only tells the view. Between
// BeginBatch and EndBatch the list's changes reach the view as one notice: a reset when rows
// came or went, else one change over the rows touched.

#include "devices/DeviceRowList.h"

#include <QAbstractTableModel>

#include <vector>

class DevicesTableModel : public QAbstractTableModel, public DeviceListListener {
    Q_OBJECT

public:
    // The row of a list item; null for the placeholder.
    static constexpr int kRowRole = Qt::UserRole + 1;
    // The column id of a cell.
    static constexpr int kColumnIdRole = Qt::UserRole + 2;

    // The list is borrowed and must outlive the model; the model becomes its listener.
    DevicesTableModel(DeviceRowList& list, QString placeholder, QObject* parent = nullptr);
    ~DevicesTableModel() override;

    // The shown column ids in model column order.
    void SetColumns(std::vector<int> columnIds);
    const std::vector<int>& Columns() const { return m_columns; }

    void BeginBatch();
    // True when the batch reset the model (the view's selection is gone).
    bool EndBatch();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The header string of the column's id; its tooltip string for the tooltip role.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void BeginInsertRows(int first, int count) override;
    void EndInsertRows() override;
    void BeginRemoveRows(int first, int count) override;
    void EndRemoveRows() override;
    void RowChanged(int index) override;
    void BeginReset() override;
    void EndReset() override;

private:
    // A structural change inside a batch: the reset begins before the list changes.
    void BatchStructureChanging();

    bool m_batch = false;
    bool m_batchReset = false;
    int m_firstChanged = -1;
    int m_lastChanged = -1;
    DeviceRowList& m_list;
    QString m_placeholder;
    std::vector<int> m_columns;
};
