#pragma once
// The channels table as a model for the list: one row per item of the table, one column per
// shown column id in display order. Each cell gives its text, its alert colour as background
// and its alert text as tooltip; each header section its title, tooltip and column id. Cells
// are formatted when the list asks for them.

#include "channels/ChannelCells.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

class ChannelTable;

class ChannelsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The row shows a summary (bool).
    static constexpr int kHasDataRole = Qt::UserRole + 1;
    // The cell's column id (int), in data and headerData.
    static constexpr int kColumnIdRole = Qt::UserRole + 2;
    static constexpr QColor kAlarmColour{252, 188, 188};
    static constexpr QColor kWarningColour{255, 255, 159};

    // The table is borrowed and must outlive the model.
    explicit ChannelsTableModel(const ChannelTable& table, QObject* parent = nullptr);

    void SetSources(const ChannelCellSources& sources) { m_sources = sources; }
    const ChannelCellSources& Sources() const { return m_sources; }

    // The shown column ids in display order.
    void SetColumns(std::vector<int> columnIds);
    const std::vector<int>& Columns() const { return m_columns; }
    int ColumnId(int column) const;

    // The table changed under the model: every row and cell anew.
    void Reset();
    // The rows' contents or order changed, not their number: the list keeps its scroll position.
    void Update();

    ChannelCellInfo CellInfo(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ChannelTable& m_table;
    ChannelCellSources m_sources;
    std::vector<int> m_columns;
    // The table's item count as the list last learnt it.
    int m_rows = 0;
};
