#pragma once
// One threshold list of the alert page as a table model: the labels and thresholds, the header
// captions 790 and 791, which cells edit, and the cell colours while the list's alert switch is
// on. An edited text is not stored here: the model hands it on (CellEdited), and the page checks
// it once the editor has closed.
#include "settings/AlertThresholdTable.h"

#include <QAbstractTableModel>

class AlertThresholdModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kHighCaption = 790;
    static constexpr int kLowCaption = 791;

    explicit AlertThresholdModel(AlertThresholdList list, QObject* parent = nullptr);

    AlertThresholdTable& Table() { return m_table; }
    const AlertThresholdTable& Table() const { return m_table; }
    // The list's alert switch: its cells are coloured while it is on.
    void SetAlertSwitch(bool on);
    bool AlertSwitch() const { return m_switchOn; }
    // Every cell shows the table again.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Hands the text on; stores nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void CellEdited(int row, int column, const QString& text);

private:
    AlertThresholdTable m_table;
    bool m_switchOn = false;
};
