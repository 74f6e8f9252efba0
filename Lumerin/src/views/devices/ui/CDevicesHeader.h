#pragma once
// The devices list's header: titles wrapped to their section, the sort mark ("'" primary,
// "\"" secondary) joined to the last word, the sort arrow of bitmap 134 at the right, and the
// column's tooltip. In tree mode column 0 draws the tree, so it neither leaves nor is pushed
// from the first place; a drop that breaks that is undone.

#include "devices/DevicesColumns.h"

#include <QHeaderView>
#include <QList>
#include <QPixmap>

class CDevicesHeader : public QHeaderView {
    Q_OBJECT

public:
    static constexpr int kArrowBitmap = 134;
    static constexpr int kArrowWidth = 10;
    static constexpr int kArrowAscending = 1;
    static constexpr int kArrowDescending = 0;

    explicit CDevicesHeader(QWidget* parent = nullptr);

    void SetTreeMode(bool treeMode) { m_treeMode = treeMode; }
    // The keys' positions are model columns.
    void SetSortKeys(const DevicesSortKeys& keys);
    const DevicesSortKeys& SortKeys() const { return m_keys; }
    // The title's text as drawn with the mark of its key, for the header's own tests.
    QString MarkOf(int logicalIndex) const;

    QSize sizeHint() const override;

signals:
    // A right-button release over the header: the model column under the mouse, or -1.
    void ColumnMenuRequested(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    int TitleHeight(int logicalIndex) const;

    QList<QPixmap> m_arrows;
    DevicesSortKeys m_keys;
    bool m_treeMode = true;
    bool m_undoingMove = false;
};
