#pragma once
// The devices list's header: titles wrapped to their section, the sort mark ("'" primary,
// "\"" secondary) joined to the last word, the sort arrow of bitmap 134 at the right, and the
// column's tooltip. In tree mode column 0 draws the tree, so it neither leaves nor is pushed
// from the first place; a drop that breaks that is undone.

#include "devices/DevicesColumns.h"
#include "devices/HeaderTitleLayout.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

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

    // Where a title goes in its room, worked out at its first paint and kept while the title,
    // mark, room and font stay: the header is painted again after every change of the rows.
    struct TitlePlan {
        HeaderTitleLayout layout;
        // With a mark: the last line's top below the room's top, and the line as cut to fit.
        int lastLineTop = 0;
        QString lastLine;
    };
    struct TitleKey {
        QString title;
        QString mark;
        QSize room;
        bool operator==(const TitleKey& other) const = default;
    };
    friend size_t qHash(const TitleKey& key, size_t seed) noexcept;
    const TitlePlan& PlanOf(QPainter& painter, const QString& title, const QString& mark, const QRect& room) const;

    QList<QPixmap> m_arrows;
    mutable QHash<TitleKey, TitlePlan> m_titlePlans;
    mutable QFont m_titlePlanFont;
    DevicesSortKeys m_keys;
    bool m_treeMode = true;
    bool m_undoingMove = false;
};
