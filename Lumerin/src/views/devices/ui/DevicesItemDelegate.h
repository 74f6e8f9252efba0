#pragma once
// Draws the devices list's cells with the light grid of the list (a line right of every cell
// and below every row) and, in tree mode, column 0 as the tree: each row indented 12 px per
// level, a group row with its expanded or collapsed glyph of bitmap 184 and its device count.

#include "devices/ui/PlainCellText.h"

#include <QCache>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

class DevicesItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kGlyphBitmap = 184;
    static constexpr int kGlyphWidth = 12;
    static constexpr int kCollapsedGlyph = 1;
    static constexpr int kExpandedGlyph = 2;
    static constexpr int kDeviceIndent = 6;
    static constexpr int kTextGap = 14;
    static constexpr QRgb kGridColor = 0xD8D8D8;

    explicit DevicesItemDelegate(QObject* parent = nullptr);

    void SetTreeMode(bool treeMode) { m_treeMode = treeMode; }
    // The x range of a group row's glyph in column 0, from the cell's left: depth is the
    // group's path length.
    static int GlyphLeft(int depth) { return (depth - 1) * kGlyphWidth; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A cell of any column but the tree's: its text as the style draws it, laid out once.
    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintTreeCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The tree cell's name as shown in the width: normalised and elided, kept like the plain
    // cells' texts.
    const QString& TreeText(const QString& name, int width, const QFont& font) const;

    QList<QPixmap> m_glyphs;
    mutable PlainCellText m_plainText;
    using TreeTextKey = QPair<QString, int>;
    mutable QCache<TreeTextKey, QString> m_treeTexts{PlainCellText::kKeptTexts};
    mutable QFont m_treeTextFont;
    bool m_treeMode = true;
};
