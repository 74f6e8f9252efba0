#pragma once
// Draws a PropGrid's cells and runs its in-place editors: Enter takes the text, Escape restores
// the value, both giving the keys back to the grid on the same row; losing the focus takes the
// text while the row stays selected.
#include <QStyledItemDelegate>

class PropGrid;

class PropGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit PropGridDelegate(PropGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void PaintCaption(QPainter& painter, const QRect& cell, const class CPropGridItem& item) const;
    void PaintValue(QPainter& painter, const QRect& cell, const class CPropGridItem& item) const;

    PropGrid& m_grid;
};
