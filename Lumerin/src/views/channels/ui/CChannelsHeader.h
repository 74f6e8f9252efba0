#pragma once
// The channels list's header: each section's title word-wrapped and bottom-aligned so titles
// of different heights share their last line, the header as high as the tallest title plus 4,
// the sort arrow (bitmap 134) at the sort column's right, each section's tooltip from the model,
// and the right button's menu request. Section ids come from the model (kColumnIdRole).

#include <QHeaderView>
#include <QList>
#include <QPixmap>

class CChannelsHeader : public QHeaderView {
    Q_OBJECT

public:
    static constexpr int kSortBitmap = 134;
    static constexpr int kArrowWidth = 10;
    // Images of the bitmap's strip.
    static constexpr int kArrowDescending = 0;
    static constexpr int kArrowAscending = 1;

    explicit CChannelsHeader(QWidget* parent = nullptr);

    int GetColumnId(int index) const;
    // The arrow moves to the section and shows the direction.
    void SetSortIndicator(int index, bool ascending);
    int SortIndex() const { return m_sortIndex; }
    bool SortAscending() const { return m_sortAscending; }

    // The tallest title's height plus 4.
    QSize sizeHint() const override;

signals:
    // Right button on the header: the section under it, or -1 outside the sections.
    void headerMenuRequested(int index, const QPoint& globalPosition);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString title(int logicalIndex) const;
    // The height of a title word-wrapped into the section's text width.
    int titleHeight(const QString& text, int sectionWidth) const;

    QList<QPixmap> m_arrows;
    int m_sortIndex = 0;
    bool m_sortAscending = true;
};
